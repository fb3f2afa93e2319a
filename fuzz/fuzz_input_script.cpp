// Any text as an input script: it parses, or says why not, and a script that parses is
// fed to an input state frame by frame.
#include <algorithm>
#include <string>

#include "FuzzSetup.h"
#include "platform/app/InputScript.h"
#include "platform/core/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto script = qb::InputScript::Parse(fuzz::Text(data, size), "fuzz.json", error);
    if (!script) {
        if (error.empty()) __builtin_trap();  // a refusal must say why
        return 0;
    }
    qb::Input input;
    const auto toScreen = [](qb::Vec2 world) { return qb::Vec2{world.x * 150, world.y * -150}; };
    // Frames between events hold nothing; a bounded number keeps each input quick.
    const int last = std::min(script->lastFrame(), 2000);
    for (int frame = 0; frame <= last; ++frame) {
        input.BeginFrame();
        script->Apply(frame, input, {1080, 1920}, toScreen,
                      [](const std::string&) { return true; });
    }
    return 0;
}
