/*
 * Drives a windowed run: each pass drains SDL's events into the runtime's Input, adds the script's
 * events for that frame, steps the runtime, draws through the hooks and sleeps off the time left.
 * Pointer positions from SDL go through the windowToScreen hook, when set, before they reach
 * Input. The frame counter starts at 1 and names the frame in progress, so reports are given frame
 * - 1 as the number completed. Window close, stop signal, runtime quit and frame limit all end in
 * the same report call, while a failed screenshot returns 1 without it.
 */
#include "platform/app/WindowRunner.h"

#include "platform/core/SdlLibrary.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/app/DisplayLoss.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/StopSignals.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace qb {

std::string KeyNameFromSdl(const char* sdlName) {
    std::string out;
    // A null pointer ends the loop at once and gives an empty string.
    for (const char* c = sdlName; c && *c; ++c) {
        if (*c != ' ') out.push_back(*c);
    }
    return out;
}

namespace {

Vec2 ToScreen(const AppHooks& hooks, float x, float y) {
    return hooks.windowToScreen ? hooks.windowToScreen({x, y}) : Vec2{x, y};
}

// Returns false when the window asks to close.
bool PumpEvents(Runtime& rt, const AppHooks& hooks, SDL_FingerID& finger, bool& fingerDown) {
    Input& input = rt.input();
    SDL_Event e;
    // The whole queue is drained in one call, except that a quit returns at once and leaves later
    // events unread.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && hooks.windowResized) {
                    hooks.windowResized(e.window.data1, e.window.data2);
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED && hooks.windowExposed) {
                    hooks.windowExposed();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can synthesise mouse events from touches. They are skipped because the
                // finger cases below already deliver the same touch.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    input.PointerDown(ToScreen(hooks, float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    input.PointerUp(ToScreen(hooks, float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    input.PointerMove(ToScreen(hooks, float(e.motion.x), float(e.motion.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch positions are normalised to the window; only the first finger counts.
                int w = 0, h = 0;
                // The window size turns the position into window coordinates: 0.5 across a window
                // 540 wide is x = 270.
                SDL_GetWindowSize(SDL_GetWindowFromID(e.tfinger.windowID), &w, &h);
                const Vec2 p = ToScreen(hooks, e.tfinger.x * float(w), e.tfinger.y * float(h));
                // While one finger is held, another finger's down event matches neither branch and
                // is dropped. The caller owns fingerDown and finger, so a drag can last over many
                // frames.
                if (e.type == SDL_FINGERDOWN && !fingerDown) {
                    fingerDown = true;
                    finger = e.tfinger.fingerId;
                    input.PointerDown(p);
                } else if (fingerDown && e.tfinger.fingerId == finger) {
                    if (e.type == SDL_FINGERUP) {
                        fingerDown = false;
                        input.PointerUp(p);
                    } else {
                        input.PointerMove(p);
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
                if (IsFullscreenKey(e) && hooks.toggleFullscreen) {
                    hooks.toggleFullscreen();
                }
                // The fullscreen key reaches the game as a key press too, because the branch above
                // does not leave the case.
                input.KeyDown(KeyNameFromSdl(SDL_GetKeyName(e.key.keysym.sym)));
                break;
            case SDL_MOUSEWHEEL: {
                const float notches = e.wheel.preciseY;
                // SDL reports the opposite sign for a flipped wheel, so negating it gives both
                // settings the same sense.
                input.Scroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
                break;
            }
            case SDL_KEYUP:
                input.KeyUp(KeyNameFromSdl(SDL_GetKeyName(e.key.keysym.sym)));
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace

int RunWindow(Runtime& rt, const LaunchOptions& options, const InputScript* script,
              const Report& report, const AppHooks& hooks) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    int frame = 1;
    // A display that goes away ends the run as a closed window does, report included.
    DisplayLoss::SetHandler([&] { WriteRequestedReport(rt, options, report, frame - 1); });
    // The handler above captures this function's locals by reference, so it has to be removed on
    // each return, the early one for a failed screenshot included.
    struct ClearOnReturn {
        ~ClearOnReturn() { DisplayLoss::SetHandler({}); }
    } clearOnReturn;
    // In place of SDL's handlers, which only turn SIGINT and SIGTERM into a quit event:
    // SIGHUP too ends the run at the next frame, report included.
    StopSignals::Install();
    // A limit of 0 or less means none. With a limit of 3, frames 1 to 3 run and the loop ends with
    // frame at 4, so the report says 3.
    for (; options.frames <= 0 || frame <= options.frames; ++frame) {
        // Comes before PumpEvents and the script, so that what they feed belongs to the frame just
        // opened.
        rt.input().BeginFrame();
        if (StopSignals::Received() || !PumpEvents(rt, hooks, finger, fingerDown)) break;
        if (script) FeedScriptFrame(rt, *script, frame, hooks);
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall counts as a quarter of a second at most: a 2 s gap gives dt = 0.25.
        const float dt = std::clamp(float(double(now - last) / double(frequency)), 0.0f, 0.25f);
        last = now;
        const int repeat = hooks.framesPerShownFrame ? hooks.framesPerShownFrame() : 1;
        for (int i = 0; i < repeat; ++i) {
            // The first step uses the input frame opened above, with this pass's events. Extra
            // steps open their own, and all of them count as one frame towards the limit.
            if (i > 0) rt.input().BeginFrame();
            rt.Frame(hooks.frameSeconds ? hooks.frameSeconds(dt) : dt);
        }
        if (rt.quitRequested()) {
            ++frame;  // this frame ran: the report covers it
            break;
        }
        if (hooks.render) hooks.render();
        // Holds only on the last frame of a limited run, so a run that ends sooner or has no limit
        // saves no picture.
        if (frame == options.frames && !options.screenshotFile.empty() && hooks.saveScreenshot) {
            std::string error;
            if (!hooks.saveScreenshot(options.screenshotFile, error)) {
                std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
                return 1;
            }
        }
        // Hold the target rate when the renderer does not wait for the display.
        const int rate = std::max(1, rt.clock().targetFrameRate);
        const double budget = 1.0 / rate;
        const double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
        // At 60 frames per second the budget is 16.67 ms; after 10 ms of work the remaining 6.67
        // is cut to a delay of 6.
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    return WriteRequestedReport(rt, options, report, frame - 1);
}

}  // namespace qb
