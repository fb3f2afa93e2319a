// The window's place between runs: size and position while windowed, and whether it was
// fullscreen, kept as a small JSON file in the user data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qb {

struct WindowState {
    int x = 0, y = 0;  // window position in desktop points
    int width = 540, height = 960;
    bool fullscreen = false;

    /// Reads the file; nullopt when it is missing or damaged (a damaged file names itself
    /// in `error`, a missing one leaves it empty), so the window opens at its defaults.
    static std::optional<WindowState> Load(const std::filesystem::path& file, std::string& error);
    /// Writes the file (and its folder); false with the reason in `error`.
    bool Save(const std::filesystem::path& file, std::string& error) const;
    /// window.json in the given data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);
};

}  // namespace qb
