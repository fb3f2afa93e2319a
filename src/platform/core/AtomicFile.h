// Writing a whole file so that a crash or a full disk never leaves half of it: the bytes
// go to a file beside it, which then replaces it by a rename.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qb {

/// Writes `bytes` to `file` (making its folder); false with "file: could not write ..."
/// in `error` when it fails, and the old file, if any, is left as it was.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error);
/// The same for a file written in parts, one after the other (a header and its data).
bool WriteFileAtomically(const std::filesystem::path& file,
                         std::initializer_list<std::string_view> parts, std::string& error);

}  // namespace qb
