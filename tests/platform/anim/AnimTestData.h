// Paths of the animation tests' own data files, and a scratch folder for files that the
// tests write themselves.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace animtest {

inline std::string DataPath(const std::string& file) {
    return std::string(QB_SOURCE_DIR) + "/tests/platform/anim/data/" + file;
}

/// A fresh, empty folder under the system's temporary folder.
inline std::filesystem::path ScratchFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("qb_anim_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace animtest
