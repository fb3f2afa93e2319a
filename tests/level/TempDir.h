// A fresh folder under the system's temporary folder, unique to this process, so test runs
// from several build trees at once never share files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

inline std::filesystem::path MakeTempDir(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}
