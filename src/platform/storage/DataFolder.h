// Where the player's data lives when the command line names no folder, and where the
// program keeps what it can always rebuild.
#pragma once

#include <filesystem>

namespace qb {

/// The per-user data folder SDL picks for this game (on Linux
/// ~/.local/share/Quellbrook/Quellbrook/), created if needed. Empty when the platform
/// offers none (no home folder, say); the caller must then ask for an explicit folder.
std::filesystem::path DefaultDataFolder();

/// The per-user cache folder ($XDG_CACHE_HOME/quellbrook, else ~/.cache/quellbrook), not
/// created here. It holds only notes the program can do without (deleting it loses
/// nothing), so runs that must leave the player's data alone may still write there.
/// Empty when the environment names neither.
std::filesystem::path CacheFolder();

}  // namespace qb
