// Checks the designer files the game draws and animates with before anything starts, so
// a broken picture, rig or animator stops the game with a message naming the file
// instead of showing a half-built scene.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

/// Every SVG under sprites (well-formed, with a size), every rig under rigs (loads, and
/// each sprite it names exists) and every animator under animators. Returns the errors.
std::vector<std::string> CheckAssets(const std::filesystem::path& assetsDir);

}  // namespace content
