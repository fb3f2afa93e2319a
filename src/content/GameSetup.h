// Puts the game together for one run: engine systems, scenes, report sections.
#pragma once

#include <string>

#include "platform/app/AppHooks.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"

namespace qb {
class Runtime;
}

namespace content {

/// Registers every component the game's files may name (engine and game folders).
void RegisterGameComponents();
/// Installs systems and registers scenes; returns false with an error (a designer file
/// that does not load) when the game must not start.
bool InstallGame(qb::Runtime& rt, const qb::LaunchOptions& options, qb::Report& report,
                 qb::AppHooks& hooks, std::string& error);
/// The scene to load at launch for these options.
std::string LaunchScene(const qb::LaunchOptions& options);

}  // namespace content
