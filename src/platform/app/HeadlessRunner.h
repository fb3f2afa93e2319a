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

}  // namespace qb
