/*
 * Converts the window's place to and from a five-field JSON file, with Load turning a JsonError
 * into an error text and nullopt.
 */
#include "platform/app/WindowState.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Json.h"

namespace qb {

namespace fs = std::filesystem;

std::optional<WindowState> WindowState::Load(const fs::path& file, std::string& error) {
    error.clear();
    std::error_code ec;
    // With the error code overload a failed lookup does not throw; it counts as a missing file.
    if (!fs::exists(file, ec)) return std::nullopt;
    try {
        const Json doc = LoadJsonFile(file);
        const JsonContext ctx(file.string());
        AsObject(doc, ctx);
        WindowState s;
        s.x = ReadInt(doc, "x", ctx);
        s.y = ReadInt(doc, "y", ctx);
        s.width = ReadInt(doc, "width", ctx);
        s.height = ReadInt(doc, "height", ctx);
        s.fullscreen = ReadBool(doc, "fullscreen", ctx);
        // One bad size rejects the whole file. Positions pass unchecked, since a negative x is
        // normal on a monitor left of the main one.
        if (s.width < 1 || s.height < 1 || s.width > 16384 || s.height > 16384) {
            error = file.string() + ": /width: expected a size from 1 to 16384";
            return std::nullopt;
        }
        return s;
    } catch (const JsonError& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool WindowState::Save(const fs::path& file, std::string& error) const {
    const Json doc = {
        {"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    return WriteFileAtomically(file, doc.dump(2) + "\n", error);
}

fs::path WindowState::FileIn(const fs::path& dataFolder) {
    return dataFolder / "window.json";
}

}  // namespace qb
