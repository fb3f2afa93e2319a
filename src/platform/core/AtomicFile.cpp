/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, so a
 * failed write leaves the old contents in place. The single-buffer overload forwards to the one
 * that joins several parts.
 */
#include "platform/core/AtomicFile.h"

#include <fstream>

namespace qb {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error) {
    return WriteFileAtomically(file, {bytes}, error);
}

bool WriteFileAtomically(const std::filesystem::path& file,
                         std::initializer_list<std::string_view> parts, std::string& error) {
    std::error_code ec;
    // An error here is not checked, since opening the temporary file then fails and is reported
    // below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (std::string_view bytes : parts)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            error = file.string() + ": could not write";
            return false;
        }
    }
    // The block above has closed the stream by now, which Windows needs before a rename.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = file.string() + ": could not write: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace qb
