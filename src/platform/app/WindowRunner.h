// The interactive loop: SDL events to input (mouse as finger, first touch finger), one
// runtime frame per display frame at up to 60 per second, drawing through the hooks.
#pragma once

#include "platform/app/AppHooks.h"
#include "platform/app/InputScript.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"

namespace qb {

class Runtime;

/// Runs until the window closes (or --frames N frames), feeding the input script's events
/// beside the player's, then writes the report when one was asked for; returns the exit
/// code. SDL video must already be initialised by the renderer behind the hooks.
int RunWindow(Runtime& rt, const LaunchOptions& options, const InputScript* script,
              const Report& report, const AppHooks& hooks);

/// Engine key name for an SDL key name: "Left Shift" -> "LeftShift".
std::string KeyNameFromSdl(const char* sdlName);

}  // namespace qb
