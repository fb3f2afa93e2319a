// Quellbrook: command line, then a window or a headless run.
#include <cstdio>
#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputScript.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/WindowRunner.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace {

// Headless runs use the 1080x1920 reference screen, so their reports do not depend on
// whether a screenshot is taken; --size changes the picture, not the game.
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

// The presentation systems: a window, or offscreen drawing for a headless screenshot.
bool InstallPresentation(qb::Runtime& rt, const qb::LaunchOptions& options, qb::AppHooks& hooks,
                         std::string& error) {
    rt.AddSystem(std::make_unique<qb::UiSystem>(rt))->ConnectHooks(hooks);
    std::unique_ptr<qb::RenderSystem> render;
    if (!options.headless) {
        qb::WindowOptions window;
        window.width = options.width;
        window.height = options.height;
        render = qb::RenderSystem::CreateWindowed(rt, window, &error);
    } else if (!options.screenshotFile.empty()) {
        const int w = options.sizeGiven ? options.width : kHeadlessWidth;
        const int h = options.sizeGiven ? options.height : kHeadlessHeight;
        render = qb::RenderSystem::CreateOffscreen(rt, w, h, &error);
        if (render) render->drawEachFrame = false;
    } else {
        qb::Screen::SetSize(kHeadlessWidth, kHeadlessHeight);
        qb::Screen::SetSafeAreaInsets(options.safeInsets[0], options.safeInsets[1],
                                      options.safeInsets[2], options.safeInsets[3]);
        hooks.screenSize = [] { return qb::Vec2{kHeadlessWidth, kHeadlessHeight}; };
        hooks.worldToScreen = [](qb::Vec2 world) {
            qb::Camera* cam = qb::Camera::main();
            return cam ? cam->WorldToScreenPoint(qb::Vec3(world)).xy() : world;
        };
        return true;
    }
    if (!render) return false;
    // The insets are the device's edges; the game area may sit inside letterbox bars
    // that already cover part of them, so the screen's safe area comes from the renderer.
    qb::Renderer& r = render->renderer();
    r.SetSafeAreaInsets({options.safeInsets[0], options.safeInsets[1], options.safeInsets[2],
                         options.safeInsets[3]});
    const qb::PixelRect safe = r.SafeArea();
    const qb::Vec2 size = r.ScreenSize();
    qb::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    qb::Screen::SetSafeAreaInsets(safe.x, safe.y, size.x - safe.x - safe.w,
                                  size.y - safe.y - safe.h);
    render->ConnectHooks(hooks);
    rt.AddSystem(std::move(render));
    return true;
}

}  // namespace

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
    if (!InstallPresentation(rt, *options, hooks, error)) {
        std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
        return 1;
    }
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
    return qb::RunWindow(rt, *options, hooks);
}
