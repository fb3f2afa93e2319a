/*
 * Plays one level in this process without a window, from launch options to a report. Start parses
 * the options and the script, creates the runtime, fills the hooks, installs the game and loads
 * the launch scene; each Step then feeds one frame of script input and advances the game, and
 * BuildReport sums up the frames so far. The order inside Start matters, since the install reads
 * the headless flag and wraps hooks that are already set.
 */
#include "content/HeadlessAttempt.h"

#include <chrono>

#include "content/GameSetup.h"
#include "level/CustomLevel.h"
#include "level/LevelLayouts.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/LaunchOptions.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "progress/PrefServices.h"

namespace content {

namespace {
constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kFrameSeconds = 1.0f / 60.0f;
}  // namespace

std::unique_ptr<HeadlessAttempt> HeadlessAttempt::Start(int level, uint64_t seed,
                                                        const std::string& scriptJson,
                                                        std::string& error,
                                                        const qb::Json* levelFile) {
    // The options go through the same parser as a command line: level 12 with seed 7 becomes
    // "--headless --level 12 --seed 7". With no data folder among them, progress stays in memory
    // and the player's own store is left alone.
    const auto options = qb::ParseLaunchOptions(
        {"--headless", "--level", std::to_string(level), "--seed", std::to_string(seed)}, error);
    if (!options) return nullptr;
    std::unique_ptr<HeadlessAttempt> attempt(new HeadlessAttempt());
    attempt->script_ = qb::InputScript::Parse(scriptJson, "stroke", error);
    if (!attempt->script_) return nullptr;
    attempt->rt_ = std::make_unique<qb::Runtime>(seed);
    qb::Runtime& rt = *attempt->rt_;
    qb::AppHooks& hooks = attempt->hooks_;
    // Set before InstallGame, which checks it to choose the recording audio device, the in-memory
    // store and clipboard, and a fixed date.
    rt.headless = true;
    rt.log().SetEcho(false);
    rt.AddSystem(std::make_unique<qb::UiSystem>(rt))->ConnectHooks(hooks);
    qb::Screen::SetSize(kWidth, kHeight);
    hooks.screenSize = [] { return qb::Vec2{float(kWidth), float(kHeight)}; };
    // InstallGame wraps this hook to convert level units to world units, but only if it finds one
    // set.
    hooks.worldToScreen = [](qb::Vec2 world) {
        qb::Camera* cam = qb::Camera::main();
        return cam ? cam->WorldToScreenPoint(qb::Vec3(world)).xy() : world;
    };
    if (!InstallGame(rt, *options, attempt->report_, hooks, error)) return nullptr;
    // This sits between the install, which creates the PrefServices holding the level templates,
    // and LoadScene, so the custom level is in place before the scene is loaded.
    if (levelFile) {
        const PrefServices* services = PrefServices::Of(rt);
        CustomLevel::Play play;
        play.layout = LevelLayouts::FromDocument(*levelFile, "level file", "Level",
                                                 services ? services->levelTemplates : nullptr);
        play.rulesLevel = level;
        play.title = "Level " + std::to_string(level);
        play.eventName = "LEVEL_" + std::to_string(level);
        CustomLevel::Of(rt).Set(std::move(play));
    }
    rt.scenes().LoadScene(rt, LaunchScene(*options));
    return attempt;
}

double HeadlessAttempt::Step() {
    // Counting first makes the first frame fed to the script number 1.
    ++frame_;
    rt_->input().BeginFrame();
    qb::FeedScriptFrame(*rt_, *script_, frame_, hooks_);
    // The clock starts after the input is fed, so the result covers the game's frame alone. Game
    // time is separate: without a frameSeconds hook, 60 steps advance it by one second however
    // long they take.
    const auto start = std::chrono::steady_clock::now();
    rt_->Frame(hooks_.frameSeconds ? hooks_.frameSeconds(kFrameSeconds) : kFrameSeconds);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

qb::Report::Json HeadlessAttempt::BuildReport() const {
    return report_.Build(*rt_, frame_, {});
}

}  // namespace content
