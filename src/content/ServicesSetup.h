// Puts the services into a run: the desktop SDKs (ad network, consent, app services,
// attribution, review) configured from the services settings, the network state, the
// event tables and crash reports in the data folder, and the report's "ads" and
// "consent" fields.
#pragma once

#include <filesystem>
#include <string>

#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"

namespace qb {
class Runtime;
}

namespace content {

/// The folder of the player's data for this run; empty when the run keeps its store in
/// memory (a headless run without --data-dir).
std::filesystem::path RunDataFolder(const qb::Runtime& rt, const qb::LaunchOptions& options);

/// Installs the services; needs the progress store's services (the key/value store) and
/// the analytics sink installed first. Problems with the settings files are logged and
/// leave the defaults in place.
void InstallServices(qb::Runtime& rt, const qb::LaunchOptions& options, qb::Report& report);

/// Applies the ad mode to the run's ad manager once its scene is built: with ads off,
/// no ad is shown and every reward is granted at once.
void ApplyAdMode(qb::Runtime& rt);

}  // namespace content
