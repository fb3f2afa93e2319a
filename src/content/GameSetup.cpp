#include "content/GameSetup.h"

#include "content/EngineComponents.h"
#include "platform/core/Runtime.h"

namespace content {

bool InstallGame(qb::Runtime& rt, const qb::LaunchOptions& /*options*/, qb::Report& /*report*/,
                 qb::AppHooks& /*hooks*/, std::string& /*error*/) {
    RegisterEngineComponents();
    rt.scenes().Register("Sandbox", [](qb::Runtime& r) { r.CreateObject("Ground"); });
    return true;
}

std::string LaunchScene(const qb::LaunchOptions& options) {
    return options.scene.empty() ? "Sandbox" : options.scene;
}

}  // namespace content
