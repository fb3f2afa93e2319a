// Quellbrook: command line, then a window or a headless run.
#include <cstdio>
#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputScript.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Runtime.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        qb::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "quellbrook: %s\n%s", error.c_str(), qb::LaunchUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(qb::LaunchUsage(), stdout);
        return 0;
    }
    std::optional<qb::InputScript> script;
    if (!options->inputFile.empty()) {
        script = qb::InputScript::Load(options->inputFile, error);
        if (!script) {
            std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
            return 2;
        }
    }

    qb::Runtime rt(options->seed);
    rt.headless = options->headless;
    rt.log().SetEcho(!options->headless);
    qb::Report report;
    qb::AppHooks hooks;
    if (!content::InstallGame(rt, *options, report, hooks, error)) {
        std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
        return 1;
    }
    const std::string scene = content::LaunchScene(*options);
    if (!rt.scenes().Has(scene)) {
        std::fprintf(stderr, "quellbrook: --scene: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    rt.scenes().LoadScene(rt, scene);
    if (options->headless) {
        return qb::RunHeadless(rt, *options, script ? &*script : nullptr, report, hooks);
    }
    std::fprintf(stderr, "quellbrook: the window is not available in this build yet\n");
    return 1;
}
