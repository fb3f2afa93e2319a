// Runs the game without window or sound device at a virtual 60 frames per second, fed by
// an input script, and writes the report when it ends.
#pragma once

#include "platform/app/AppHooks.h"
#include "platform/app/InputScript.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"

namespace qb {

class Runtime;

/// Returns the process exit code.
int RunHeadless(Runtime& rt, const LaunchOptions& options, const InputScript* script,
                const Report& report, const AppHooks& hooks);

/// Feeds the script's events of `frame` (and, on the first frame, those of frame 0) to the
/// runtime's input; shared by the headless and the window loops.
void FeedScriptFrame(Runtime& rt, const InputScript& script, int frame, const AppHooks& hooks);

/// Writes the report when --report asked for one; returns the exit code (1 when it fails).
int WriteRequestedReport(Runtime& rt, const LaunchOptions& options, const Report& report,
                         int frames);

}  // namespace qb
