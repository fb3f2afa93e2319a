#include "content/GameSetup.h"
#include "platform/core/AssetPaths.h"

#include <filesystem>
#include <functional>
#include <memory>

#include "audio/AudioComponents.h"
#include "audio/AudioManager.h"
#include "audio/AudioOutput.h"
#include "characters/CharactersComponents.h"
#include "content/AssetCheck.h"
#include "content/LevelSetup.h"
#include "content/MenuScreens.h"
#include "content/ServicesSetup.h"
#include "daily/DailyComponents.h"
#include "dev/SandboxScene.h"
#include "dev/SandboxVisuals.h"
#include "drawing/DrawingComponents.h"
#include "drawing/DrawingReport.h"
#include "editor/EditorComponents.h"
#include "editor/EditorContext.h"
#include "level/LevelContainter.h"
#include "menus/CameraScaler.h"
#include "menus/MenusComponents.h"
#include "menus/UIPanel.h"
#include "platform/anim/TweenSystem.h"
#include "platform/app/Clipboard.h"
#include "platform/app/EngineComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Json.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/sdk/DesktopJavaBridge.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/MemoryStore.h"
#include "platform/storage/SqliteStore.h"
#include "platform/ui/ScreenLibrary.h"
#include "platform/ui/ToastOverlay.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"
#include "progress/ProgressComponents.h"
#include "share/ImportedLevels.h"
#include "share/ShareComponents.h"

namespace content {

namespace {

// A point in the level's own units, in world units (the layout's root may be scaled).
qb::Vec2 LevelPointInWorld(qb::Vec2 point) {
    const LevelContainter* level = LevelContainter::lcon;
    if (level && level->ObjContainter)
        point = level->ObjContainter->transform().TransformPoint(point);
    return point;
}

// Headless runs record their sounds so the same input gives the same report; a window
// plays them, or records them too when the machine has no usable sound device.
bool InstallAudio(qb::Runtime& rt, qb::Report& report, std::string& error) {
    qb::ClipLibrary clips;
    if (!clips.LoadFolder()) {
        error = clips.Errors().front();
        return false;
    }
    std::unique_ptr<qb::AudioDevice> device;
    bool render = false;
    if (rt.headless) {
        auto recorder = std::make_unique<qb::RecordingAudioDevice>();
        recorder->SetClock([&rt] { return rt.clock().time; });
        device = std::move(recorder);
    } else {
        device = qb::AudioDevice::Open([&rt](const std::string& line) { rt.log().Info(line); });
        if (auto* recorder = dynamic_cast<qb::RecordingAudioDevice*>(device.get())) {
            recorder->SetClock([&rt] { return rt.clock().time; });
        } else {
            // A recorder never reads samples; a real device gets them off the main thread.
            render = true;
        }
    }
    AudioOutput* output =
        rt.AddSystem(std::make_unique<AudioOutput>(std::move(device), std::move(clips)));
    if (render) output->RenderClipsAfterFirstFrame();
    report.AddSection("sounds", [](qb::Runtime& r) {
        const AudioOutput* output = AudioOutput::Of(r);
        return output ? output->SoundsJson() : qb::Report::Json::array();
    });
    return true;
}

// What the player is told, once, when the store on disk cannot hold their progress.
constexpr const char* kReadOnlyNotice =
    "Your progress can't be saved on this device: it will be lost when the game closes.";
constexpr const char* kDamagedNotice =
    "Your saved progress was damaged and could not be read. A copy was kept; the game starts "
    "afresh.";

// The player's store: SQLite in the data folder. A headless run without --data-dir keeps
// its progress in memory, so it neither reads nor changes the player's own data and
// reproduces run after run.
std::unique_ptr<qb::KeyValueStore> OpenStore(qb::Runtime& rt, const qb::LaunchOptions& options,
                                             std::string& playerNotice) {
    std::unique_ptr<qb::KeyValueStore> store;
    if (rt.headless && options.dataDir.empty()) {
        store = std::make_unique<qb::MemoryStore>();
    } else {
        const std::filesystem::path folder = RunDataFolder(rt, options);
        qb::SqliteStore::Opened opened = qb::SqliteStore::Open(folder);
        if (!opened.error.empty()) rt.log().Error(opened.error);
        if (opened.store && opened.readOnly) {
            // The run plays on a copy, so gold and stars behave as ever; the file is
            // left exactly as it was.
            auto copy = std::make_unique<qb::MemoryStore>();
            for (const qb::KeyValueStore::Entry& e : opened.store->All()) {
                if (e.kind == qb::KeyValueStore::Kind::Int) {
                    copy->SetInt(e.key, e.intValue);
                } else {
                    copy->SetString(e.key, e.stringValue);
                }
            }
            store = std::move(copy);
            playerNotice = kReadOnlyNotice;
        } else if (opened.store) {
            opened.store->SetErrorHandler([&rt](const std::string& text) { rt.log().Error(text); });
            store = std::move(opened.store);
            if (!opened.movedAside.empty()) playerNotice = kDamagedNotice;
        } else {
            rt.log().Error("progress is kept in memory only for this run");
            store = std::make_unique<qb::MemoryStore>();
            playerNotice = kReadOnlyNotice;
        }
    }
    if (options.resetProgress) {
        store->DeleteAll();
        rt.log().Info("progress reset");
    }
    return store;
}

bool InstallProgress(qb::Runtime& rt, const qb::LaunchOptions& options, qb::Report& report,
                     std::string& error) {
    auto bridge = std::make_unique<qb::DesktopJavaBridge>(rt.dispatcher());
    bridge->SetClock([&rt] { return rt.clock().time; });
    qb::ToastOverlay* overlay = rt.GetSystem<qb::ToastOverlay>();
    if (!overlay) overlay = rt.AddSystem(std::make_unique<qb::ToastOverlay>(rt));
    bridge->SetShow(
        [overlay](const std::string& text, float seconds) { overlay->Show(text, seconds); });
    const qb::DesktopJavaBridge* toasts = bridge.get();
    std::string notice;
    auto services =
        std::make_unique<PrefServices>(OpenStore(rt, options, notice), std::move(bridge));
    services->playerNotice = notice;

    const std::filesystem::path settingsFile = qb::AssetsDir() / "settings" / "settings.json";
    try {
        const qb::Json settings = qb::LoadJsonFile(settingsFile);
        const qb::JsonContext ctx(settingsFile.string());
        qb::AsObject(settings, ctx);
        qb::CheckFields(settings, ctx, {"emailCSKH", "linkIOSStore"});
        services->emailCSKH = qb::ReadString(settings, "emailCSKH", ctx);
        services->linkIOSStore = qb::ReadString(settings, "linkIOSStore", ctx);
    } catch (const qb::JsonError& e) {
        error = e.what();
        return false;
    }
    services->launchLevel = options.level;
    services->developer = options.developer;
    // The first-run date goes into the store; a fixed one keeps headless reports identical.
    if (rt.headless) services->today = [] { return LocalDate{2024, 1, 1}; };
    rt.AddSystem(std::move(services));

    report.AddSection("store", [](qb::Runtime& r) {
        qb::Report::Json out = qb::Report::Json::object();
        if (PrefServices* s = PrefServices::Of(r)) {
            for (const qb::KeyValueStore::Entry& e : s->store().All()) {
                if (e.kind == qb::KeyValueStore::Kind::Int) {
                    out[e.key] = e.intValue;
                } else {
                    out[e.key] = e.stringValue;
                }
            }
        }
        return out;
    });
    report.AddSection("toasts", [toasts](qb::Runtime&) {
        qb::Report::Json out = qb::Report::Json::array();
        for (const auto& t : toasts->toasts())
            out.push_back(
                {{"text", t.text}, {"duration", t.duration}, {"time", qb::ReportNumber(t.time)}});
        return out;
    });
    return true;
}

// A scene described in assets/scenes/<name>.json ({"objects": [...]}). The file is read
// and built once when the game is installed (destroyed before any creation hook runs), so
// a fault stops the start instead of a load later on. Screens and templates are checked on
// their own when they are loaded.
using SceneExtras = std::function<void(qb::Runtime&, const std::vector<qb::GameObject*>& roots)>;

bool RegisterSceneFile(qb::Runtime& rt, const std::string& name,
                       std::shared_ptr<const qb::TemplateLibrary> templates, SceneExtras extras,
                       std::string& error) {
    const std::filesystem::path file = qb::AssetsDir() / "scenes" / (name + ".json");
    auto doc = std::make_shared<qb::Json>();
    const qb::JsonContext ctx(file.string());
    qb::ObjectLoader loader(qb::ComponentRegistry::Global(), templates.get());
    try {
        *doc = qb::LoadJsonFile(file);
        qb::AsObject(*doc, ctx);
        qb::CheckFields(*doc, ctx, {"objects"});
        qb::ReadArray(*doc, "objects", ctx);
        rt.BeginBuild();
        try {
            for (qb::GameObject* root : loader.BuildAll(doc->at("objects"), ctx.At("objects")))
                rt.DestroyImmediate(root);
        } catch (...) {
            rt.EndBuild();
            throw;
        }
        rt.EndBuild();
    } catch (const qb::JsonError& e) {
        error = e.what();
        return false;
    }
    rt.scenes().Register(name, [doc, templates, ctx, extras](qb::Runtime& r) {
        std::vector<qb::GameObject*> roots;
        try {
            roots = qb::ObjectLoader(qb::ComponentRegistry::Global(), templates.get())
                        .BuildAll(doc->at("objects"), ctx.At("objects"));
            if (extras) extras(r, roots);
        } catch (const qb::JsonError& e) {
            // Checked at start-up, so only a screen spawned by the extras can get here; the
            // scene's objects go with it rather than run half-built.
            r.log().Error(e.what());
            for (qb::GameObject* root : roots)
                r.DestroyImmediate(root);
        }
    });
    return true;
}

}  // namespace

void RegisterGameComponents() {
    qb::RegisterEngineComponents();
    RegisterAudioComponents();
    RegisterProgressComponents();
    RegisterMenusComponents();
    RegisterLevelPlayComponents();
    RegisterDrawingComponents();
    RegisterEditorComponents();
    RegisterShareComponents();
    RegisterDailyComponents();
}

bool InstallGame(qb::Runtime& rt, const qb::LaunchOptions& options, qb::Report& report,
                 qb::AppHooks& hooks, std::string& error) {
    RegisterGameComponents();
    ConfigureCharacterPhysics();
    qb::TweenSystem::Install(rt);
    const std::filesystem::path dataFolder = RunDataFolder(rt, options);
    const CheckedAssets checked(qb::AssetsDir(),
                                CheckedAssetsNote(dataFolder, qb::CacheFolder(), qb::AssetsDir()));
    const bool check = checked.NeedsCheck();
    if (const auto errors = check ? CheckAssets(qb::AssetsDir()) : std::vector<std::string>();
        !errors.empty()) {
        error = errors.front();
        if (errors.size() > 1) error += " (and " + std::to_string(errors.size() - 1) + " more)";
        return false;
    }
    if (!InstallAudio(rt, report, error)) return false;
    ConfigureDrawingPhysics();
    if (!InstallProgress(rt, options, report, error)) return false;

    auto templates = std::make_shared<qb::TemplateLibrary>();
    try {
        templates->LoadFolder((qb::AssetsDir() / "templates").string(),
                              qb::ComponentRegistry::Global(), nullptr, check);
    } catch (const qb::JsonError& e) {
        error = e.what();
        return false;
    }
    try {
        auto screens =
            std::make_unique<qb::ScreenLibrary>(qb::ComponentRegistry::Global(), templates);
        screens->LoadFolder((qb::AssetsDir() / "ui").string(), check);
        rt.AddSystem(std::move(screens));
    } catch (const qb::JsonError& e) {
        error = e.what();
        return false;
    }
    checked.Passed();
    if (!InstallLevelPlay(rt, options, report, *templates, error)) return false;
    // Codes are copied out and pasted in through the desktop's clipboard; a headless run
    // keeps its own.
    if (!qb::Clipboard::Of(rt)) {
        rt.AddSystem(rt.headless ? qb::Clipboard::InMemory(options.clipboard)
                                 : qb::Clipboard::Desktop());
    }
    rt.AddSystem(std::make_unique<ImportedLevels>(
        dataFolder.empty() ? dataFolder : dataFolder / "levels", templates.get()));
    rt.AddSystem(std::make_unique<EditorContext>(
        dataFolder.empty() ? dataFolder : dataFolder / "editor", templates.get()));
    InstallServices(rt, options, report);
    // Opened on its own (--scene GamePlay, no run root and so no level to build), the level
    // scene shows the drawing test layout in its layout container, and gets a sound service
    // of its own so that its sounds still play and reach the report.
    auto levelScene = [templates](qb::Runtime& r, const std::vector<qb::GameObject*>& roots) {
        BuildLevelSceneExtras(r, roots);
        if (PrefManager::pref) return;
        if (!AudioManager::Instance) {
            qb::GameObject* managers = r.CreateObject("Managers");
            r.DontDestroyOnLoad(managers);
            managers->AddComponent<AudioManager>();
        }
        const qb::Template* layout = templates->Find("DrawingLayout");
        qb::GameObject* container = r.Find("Map");
        if (layout && container) layout->Spawn(&container->transform());
    };
    if (!RegisterSceneFile(rt, "GamePlay", templates, levelScene, error)) return false;
    auto menuScreens = [](qb::Runtime& r, const std::vector<qb::GameObject*>& roots) {
        ApplyAdMode(r);
        SpawnMenuScreens(r, roots);
    };
    if (!RegisterSceneFile(rt, "LoadingScene", templates, menuScreens, error)) return false;
    AddDrawingReport(report);
    // Input scripts place world points in the level's own units, so one solution plays
    // on every screen shape, whatever scale the layout's root has; the level is handed
    // each point as the reference screen would round it, on every screen alike.
    if (hooks.worldToScreen) {
        hooks.worldToScreen = [camera = hooks.worldToScreen](qb::Vec2 point) {
            return camera(LevelPointInWorld(point));
        };
    }
    hooks.scriptedWorld = [](qb::Vec2 point) {
        point = LevelPointInWorld(point);
        const qb::Camera* camera = qb::Camera::main();
        if (!camera) return point;
        if (const auto* fitting = camera->gameObject().GetComponent<CameraScaler>())
            return fitting->AsOnReferenceScreen(point);
        // An unfitted view: as this screen's own pixels round it.
        return camera->ScreenToWorldPoint(camera->WorldToScreenPoint(qb::Vec3(point))).xy();
    };
    report.AddSection("ui", [](qb::Runtime& r) {
        qb::Report::Json out = qb::Report::Json::array();
        for (const std::string& name : UIPanel::ActiveNames(r))
            out.push_back(name);
        return out;
    });
    rt.scenes().Register("Sandbox", [](qb::Runtime& r) {
        dev::BuildSandboxScene(r);
        dev::AddSandboxVisuals(r);
    });
    return true;
}

std::string LaunchScene(const qb::LaunchOptions& options) {
    return options.scene.empty() ? "LoadingScene" : options.scene;
}

}  // namespace content
