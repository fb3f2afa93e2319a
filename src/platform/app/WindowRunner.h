// The interactive loop: SDL events to input (mouse as finger, first touch finger), one
// runtime frame per display frame at up to 60 per second, drawing through the hooks.
#pragma once

#include "platform/app/AppHooks.h"
#include "platform/app/LaunchOptions.h"

namespace qb {

class Runtime;

/// Runs until the window closes (or --frames N frames); returns the exit code. SDL video
/// must already be initialised by the renderer behind the hooks.
int RunWindow(Runtime& rt, const LaunchOptions& options, const AppHooks& hooks);

/// Engine key name for an SDL key name: "Left Shift" -> "LeftShift".
std::string KeyNameFromSdl(const char* sdlName);

}  // namespace qb
