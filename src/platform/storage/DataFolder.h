// Where the player's data lives when the command line names no folder.
#pragma once

#include <filesystem>

namespace qb {

/// The per-user data folder SDL picks for this game (on Linux
/// ~/.local/share/Quellbrook/Quellbrook/), created if needed. Empty when the platform
/// offers none (no home folder, say); the caller must then ask for an explicit folder.
std::filesystem::path DefaultDataFolder();

}  // namespace qb
