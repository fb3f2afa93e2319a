/*
 * Steps the runtime frame by frame in a plain loop, feeding it scripted input instead of a
 * player's. Each pass opens the input frame, applies the script's events and then simulates; the
 * last one may also save a screenshot. The exit code is 1 when the screenshot or the report fails,
 * else 0.
 */
#include "platform/app/HeadlessRunner.h"

#include <cstdio>

#include "platform/app/StopSignals.h"
#include "platform/core/Runtime.h"

namespace qb {

namespace {
constexpr int kDefaultFrames = 600;
constexpr float kFrameSeconds = 1.0f / 60.0f;
}  // namespace

int RunHeadless(Runtime& rt, const LaunchOptions& options, const InputScript* script,
                const Report& report, const AppHooks& hooks) {
    // Zero or less means no count was given: 600 frames, ten seconds at 60 per second.
    int frames = options.frames > 0 ? options.frames : kDefaultFrames;
    StopSignals::Install();
    for (int frame = 1; frame <= frames; ++frame) {
        rt.input().BeginFrame();
        // The events must go in between BeginFrame and Frame, so that the frame about to be
        // simulated already sees them.
        if (script) FeedScriptFrame(rt, *script, frame, hooks);
        rt.Frame(hooks.frameSeconds ? hooks.frameSeconds(kFrameSeconds) : kFrameSeconds);
        if (rt.quitRequested() || StopSignals::Received()) {
            frames = frame;  // the player quit or was stopped: the report covers the frames run
            break;
        }
        if (frame == frames && !options.screenshotFile.empty()) {
            if (hooks.render) hooks.render();
            // This text is printed when the hook is unset, as the || then stops before the call
            // that could replace it.
            std::string error = "screenshots need the renderer";
            if (!hooks.saveScreenshot || !hooks.saveScreenshot(options.screenshotFile, error)) {
                std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
                return 1;
            }
        }
    }
    return WriteRequestedReport(rt, options, report, frames);
}

void FeedScriptFrame(Runtime& rt, const InputScript& script, int frame, const AppHooks& hooks) {
    const Vec2 screen = hooks.screenSize ? hooks.screenSize() : Vec2{1080, 1920};
    if (frame == 1) {
        rt.input().PointerMove(InputScript::RestingPointer(screen));
        // Events of frame 0 and earlier are fed before the first frame.
        script.Apply(0, rt.input(), screen, hooks.worldToScreen, hooks.tap, hooks.scriptedWorld);
    }
    script.Apply(frame, rt.input(), screen, hooks.worldToScreen, hooks.tap, hooks.scriptedWorld);
}

int WriteRequestedReport(Runtime& rt, const LaunchOptions& options, const Report& report,
                         int frames) {
    if (options.reportFile.empty()) return 0;
    std::string error;
    // Here `frames` is the number really run, which an early quit makes smaller than the number
    // asked for.
    if (!Report::Write(report.Build(rt, frames, options.watch), options.reportFile, error)) {
        std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace qb
