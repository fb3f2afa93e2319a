// Where the game's data files (assets/) are found at run time: next to the executable
// (a build tree, or a copied folder), in the installed data folder beside it
// (../share/quellbrook/assets), or wherever --assets points.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qb {

/// The assets folder in use. Until one is set, the first of CandidateAssetsDirs() that
/// exists (or, if none does, the first candidate, so errors name a real place).
const std::filesystem::path& AssetsDir();
/// Uses this folder from now on (--assets); stored in absolute form.
void SetAssetsDir(const std::filesystem::path& folder);
/// The folders searched, in order, for the running executable.
std::vector<std::filesystem::path> CandidateAssetsDirs();
/// The folder of the running executable; the working folder when it cannot be told.
std::filesystem::path ExecutableDir();
/// A file's name for messages, relative to the folder holding the assets folder
/// ("assets/levels/level1.json"); the path as given outside it.
std::string AssetDisplayName(const std::filesystem::path& file);
/// What a usable assets folder must hold; empty when `folder` has all of it, otherwise
/// the first thing missing ("scenes/GamePlay.json").
std::string MissingAssetPart(const std::filesystem::path& folder);

}  // namespace qb
