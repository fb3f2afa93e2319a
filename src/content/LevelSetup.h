// Puts level play into a run: the analytics sink, the link opener, the level record and
// its report fields, the level layouts of assets/levels and the level scene's HUD.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"

namespace qb {
class GameObject;
class Runtime;
class TemplateLibrary;
}  // namespace qb

namespace content {

/// Registers the level, character and service components.
void RegisterLevelPlayComponents();
/// Installs the systems and report sections, loads and checks the layouts of
/// assets/levels and hands them to the progress store. False, with the file's message,
/// when the level the command line asked for (--level N) cannot be built.
bool InstallLevelPlay(qb::Runtime& rt, const qb::LaunchOptions& options, qb::Report& report,
                      const qb::TemplateLibrary& templates, std::string& error);
/// What the level scene adds to its designer file: the HUD.
void BuildLevelSceneExtras(qb::Runtime& rt, const std::vector<qb::GameObject*>& roots);

}  // namespace content
