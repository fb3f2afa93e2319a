// A level's reference solution (assets/levels/solutions/levelN.json, an input script that
// wins the level): the points of its line, in the level's own units. The hint shows them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ReferenceSolution {

/// The solution file of `level` in the assets folder in use.
std::filesystem::path FileOf(int level);

/// The points of the script's first stroke, from its pointer going down up to its going
/// up; only points given in level units count. Nullopt, with the reason in `error`
/// (`file: /pointer: expected ...`), when the file is missing, damaged or has no stroke.
std::optional<std::vector<qb::Vec2>> LinePoints(const std::filesystem::path& file,
                                                std::string& error);

}  // namespace ReferenceSolution
