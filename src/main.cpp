// Quellbrook: command line, then a window or a headless run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/DailyPlanner.h"
#include "content/GameSetup.h"
#include "level/Attempt.h"
#include "level/AttemptRecorder.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputScript.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/WindowRunner.h"
#include "platform/app/WindowState.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/UiSystem.h"

namespace {

// Headless runs use the 1080x1920 reference screen unless --size gives another, with or
// without a screenshot, so a report depends on the screen's shape and never on whether
// a picture was taken.
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

// Picks the assets folder and checks that it holds a whole game; false with one message.
bool ChooseAssets(const qb::LaunchOptions& options, std::string& error) {
    if (!options.assetsDir.empty()) qb::SetAssetsDir(options.assetsDir);
    const std::filesystem::path& dir = qb::AssetsDir();
    const std::string missing = qb::MissingAssetPart(dir);
    if (missing.empty()) return true;
    if (!options.assetsDir.empty()) {
        error = "--assets " + options.assetsDir + ": not a complete assets folder (missing " +
                missing + ")";
        return false;
    }
    error = "cannot find the game's assets (missing " + missing + " in " + dir.string() +
            "); looked in";
    for (const std::filesystem::path& c : qb::CandidateAssetsDirs())
        error += " " + c.string();
    error += "; reinstall the game or point --assets at its assets folder";
    return false;
}

// The window remembers its place in the data folder (beside the progress, so --data-dir
// keeps a test's window out of the player's way).
std::filesystem::path WindowStateFile(const qb::LaunchOptions& options) {
    const std::filesystem::path folder =
        options.dataDir.empty() ? qb::DefaultDataFolder() : std::filesystem::path(options.dataDir);
    return folder.empty() ? folder : qb::WindowState::FileIn(folder);
}

// The last run's size, place and fullscreen state; --size overrides the size.
qb::WindowOptions WindowOptionsFor(const qb::LaunchOptions& options) {
    qb::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fitDisplay = true;
    window.icon = "dog/skin1/portrait.svg";
    // The menu's backdrop, shown the moment the window opens while the game loads.
    window.launchPicture = "bg/morning.svg";
    std::string error;
    const std::filesystem::path file = WindowStateFile(options);
    if (!file.empty()) window.rasterCacheDir = file.parent_path() / "raster-cache";
    const auto saved = file.empty() ? std::nullopt : qb::WindowState::Load(file, error);
    if (!error.empty())
        std::fprintf(stderr, "quellbrook: %s (window opens at its defaults)\n", error.c_str());
    if (saved) {
        window.hasPosition = true;
        window.x = saved->x;
        window.y = saved->y;
        window.fullscreen = saved->fullscreen;
        window.fitDisplay = false;
        if (!options.sizeGiven) {
            window.width = saved->width;
            window.height = saved->height;
        }
    }
    return window;
}

void SaveWindowState(const qb::LaunchOptions& options, const qb::RenderSystem& window) {
    const std::filesystem::path file = WindowStateFile(options);
    if (file.empty()) return;
    const qb::WindowPlacement p = window.renderer().Placement();
    const qb::WindowState state{p.x, p.y, p.width, p.height, p.fullscreen};
    std::string error;
    if (!state.Save(file, error)) std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
}

// The presentation systems: a window, or offscreen drawing for a headless screenshot.
bool InstallPresentation(qb::Runtime& rt, const qb::LaunchOptions& options, qb::AppHooks& hooks,
                         qb::RenderSystem*& window, std::string& error) {
    rt.AddSystem(std::make_unique<qb::UiSystem>(rt))->ConnectHooks(hooks);
    std::unique_ptr<qb::RenderSystem> render;
    const int w = options.sizeGiven ? options.width : kHeadlessWidth;
    const int h = options.sizeGiven ? options.height : kHeadlessHeight;
    if (!options.headless) {
        render = qb::RenderSystem::CreateWindowed(rt, WindowOptionsFor(options), &error);
    } else if (!options.screenshotFile.empty()) {
        render = qb::RenderSystem::CreateOffscreen(rt, w, h, &error);
        if (render) render->drawEachFrame = false;
    } else {
        qb::Screen::SetSize(w, h);
        qb::Screen::SetSafeAreaInsets(options.safeInsets[0], options.safeInsets[1],
                                      options.safeInsets[2], options.safeInsets[3]);
        hooks.screenSize = [w, h] { return qb::Vec2{float(w), float(h)}; };
        hooks.worldToScreen = [](qb::Vec2 world) {
            qb::Camera* cam = qb::Camera::main();
            return cam ? cam->WorldToScreenPoint(qb::Vec3(world)).xy() : world;
        };
        return true;
    }
    if (!render) return false;
    render->SetSafeAreaInsets({options.safeInsets[0], options.safeInsets[1], options.safeInsets[2],
                               options.safeInsets[3]});
    render->ConnectHooks(hooks);
    window = rt.AddSystem(std::move(render));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = qb::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "quellbrook: %s\n%s", error.c_str(), qb::LaunchUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(qb::LaunchHelp().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(qb::LaunchVersion().c_str(), stdout);
        return 0;
    }
    if (!ChooseAssets(*options, error)) {
        std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
        return 1;
    }
    // A recorded attempt opens its level with its seed; it runs (headless) to its last
    // frame unless --frames says otherwise.
    std::optional<Attempt> replay;
    if (!options->replayFile.empty()) {
        replay = Attempt::Load(options->replayFile, error);
        if (!replay) {
            std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
            return 2;
        }
        options->level = replay->level;
        options->seed = replay->seed;
        if (options->frames <= 0 && options->headless)
            options->frames = replay->startFrame + replay->frames;
    }
    std::optional<qb::InputScript> script;
    if (!options->inputFile.empty()) {
        script = qb::InputScript::Load(options->inputFile, error);
        if (!script) {
            std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
            return 2;
        }
    }

    // The day's challenge is proved by playing levels in runtimes of their own, so its proof
    // starts before the game's runtime (and its singletons) exist.
    content::DailyPlan daily = content::PlanDaily(*options);

    qb::Runtime rt(options->seed);
    rt.headless = options->headless;
    rt.log().SetEcho(!options->headless);
    qb::Report report;
    qb::AppHooks hooks;
    qb::RenderSystem* window = nullptr;
    if (!InstallPresentation(rt, *options, hooks, window, error)) {
        std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
        return 1;
    }
    if (!content::InstallGame(rt, *options, report, hooks, error)) {
        std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
        return 1;
    }
    content::InstallDaily(rt, *options, std::move(daily));
    const std::string scene = content::LaunchScene(*options);
    if (!rt.scenes().Has(scene)) {
        std::fprintf(stderr, "quellbrook: --scene: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    if (AttemptRecorder* recorder = rt.GetSystem<AttemptRecorder>()) {
        if (replay) recorder->PlayNext(std::move(*replay));
        hooks.frameSeconds = [recorder](float seconds) { return recorder->FrameSeconds(seconds); };
        hooks.framesPerShownFrame = [recorder] { return recorder->FramesPerShownFrame(); };
    }
    rt.scenes().LoadScene(rt, scene);
    if (options->headless) {
        const int code = qb::RunHeadless(rt, *options, script ? &*script : nullptr, report, hooks);
        // Without a data folder nothing of the run outlives it but its report, written by
        // now (the store is in memory; a proof child dies with its parent), so the game is
        // not taken apart object by object: that cost a short attempt a tenth of its time.
        if (options->dataDir.empty()) {
            std::fflush(nullptr);
            std::_Exit(code);
        }
        return code;
    }
    const int code = qb::RunWindow(rt, *options, script ? &*script : nullptr, report, hooks);
    if (window) SaveWindowState(*options, *window);
    return code;
}
