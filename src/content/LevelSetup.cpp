/*
 * Sets up level play for a run and reports what happened in it. InstallLevelPlay adds the systems
 * that record events, links and attempts, registers report sections that look those systems up
 * again when they are evaluated, then finds the level files and hands the loaded layouts to
 * PrefServices. PrefServices therefore has to be in the runtime before that call, or the layouts
 * are not loaded. Once the level scene exists, BuildLevelSceneExtras adds the HUD and its pause
 * box through the screen library.
 */
#include "content/LevelSetup.h"

#include "platform/core/AssetPaths.h"

#include <filesystem>

#include "characters/CharactersComponents.h"
#include "content/MenuScreens.h"
#include "content/ServicesSetup.h"
#include "hazards/HazardsComponents.h"
#include "level/AttemptRecorder.h"
#include "level/LevelComponents.h"
#include "level/LevelLayouts.h"
#include "level/LevelRunRecord.h"
#include "level/WaitingFrameRate.h"
#include "level/WonAttempts.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/storage/TextTable.h"
#include "platform/ui/ScreenLibrary.h"
#include "progress/PrefServices.h"
#include "services/ServicesComponents.h"

namespace content {

namespace {

// Shared by the file listing, the single-file check and the full load, so a level number means the
// same file in each of them.
std::filesystem::path LevelsDir() {
    return qb::AssetsDir() / "levels";
}

// What a watched object is in the physics world: its body type and how many of its own
// colliders take part in it (0 for burnt wood or a switched-off collider).
void AddWatchFields(qb::Report& report) {
    // An object without a rigidbody reports null, which keeps it apart from every real body type
    // name.
    report.SetBodyTypeOf([](qb::GameObject& go) -> qb::Report::Json {
        const auto* body = go.GetComponent<qb::Rigidbody2D>();
        return body ? qb::Report::Json(qb::BodyTypeName(body->bodyType())) : nullptr;
    });
    report.AddWatchField("colliders", [](qb::GameObject& go) -> qb::Report::Json {
        int count = 0;
        for (const qb::Collider2D* c : go.GetComponents<qb::Collider2D>())
            count += c->isActiveAndEnabled() ? 1 : 0;
        return count;
    });
}

void AddReportSections(qb::Report& report) {
    AddWatchFields(report);
    // The first attempt of the run, as docs/cli.md describes the fields.
    for (const char* field : {"level", "outcome", "stars", "attackTime", "timeLeft", "goldEarn",
                              "bees", "dogs", "panels", "levelError"}) {
        // The lambda keeps only the pointer, which stays valid after the loop because each name is
        // a string literal. Each name is also the key looked up in LevelRunRecord::ToJson, so the
        // two must be spelled alike. Without the record system the section is null.
        report.AddSection(field, [field](qb::Runtime& r) {
            LevelRunRecord* record = r.GetSystem<LevelRunRecord>();
            return record ? record->ToJson()[field] : qb::Report::Json(nullptr);
        });
    }
    // Lists event names only, in the order the sink holds them. Without a sink the section is an
    // empty array, not null.
    report.AddSection("events", [](qb::Runtime& r) {
        qb::Report::Json out = qb::Report::Json::array();
        if (const qb::AnalyticsSink* sink = qb::AnalyticsSink::Of(r)) {
            for (const auto& e : sink->events())
                out.push_back(e.name);
        }
        return out;
    });
    // Null covers two cases: no recorder is installed, or it has no first attempt to give.
    report.AddSection("attempt", [](qb::Runtime& r) -> qb::Report::Json {
        const AttemptRecorder* recorder = r.GetSystem<AttemptRecorder>();
        const Attempt* first = recorder ? recorder->first() : nullptr;
        return first ? qb::Report::Json(first->ToJson()) : qb::Report::Json(nullptr);
    });
    // Writes just the keys of the kept attempts. The array is also empty when WonAttempts was not
    // installed, as in a run without a data folder.
    report.AddSection("wonAttempts", [](qb::Runtime& r) {
        qb::Report::Json levels = qb::Report::Json::array();
        if (const WonAttempts* won = r.GetSystem<WonAttempts>()) {
            for (const auto& entry : won->all())
                levels.push_back(entry.first);
        }
        return levels;
    });
    report.AddSection("attempts", [](qb::Runtime& r) {
        qb::Report::Json out = qb::Report::Json::array();
        if (const AttemptRecorder* recorder = r.GetSystem<AttemptRecorder>()) {
            for (const AttemptRecorder::Outcome& o : recorder->Outcomes()) {
                // The playback flag is not part of ResultJson, so it is added to each entry here.
                qb::Report::Json entry = Attempt::ResultJson(o.result);
                entry["playback"] = o.playback;
                out.push_back(entry);
            }
        }
        return out;
    });
    report.AddSection("links", [](qb::Runtime& r) {
        qb::Report::Json out = qb::Report::Json::array();
        if (const qb::LinkOpener* opener = qb::LinkOpener::Of(r)) {
            for (const auto& link : opener->opened())
                out.push_back(link);
        }
        return out;
    });
}

}  // namespace

void RegisterLevelPlayComponents() {
    RegisterLevelComponents();
    RegisterCharactersComponents();
    RegisterHazardsComponents();
    RegisterServicesComponents();
}

bool InstallLevelPlay(qb::Runtime& rt, const qb::LaunchOptions& options, qb::Report& report,
                      const qb::TemplateLibrary& templates, std::string& error) {
    rt.AddSystem(std::make_unique<qb::AnalyticsSink>());
    // Exactly one opener is installed, and the links section reads it through qb::LinkOpener
    // without knowing which.
    if (rt.headless) {
        rt.AddSystem(std::make_unique<qb::RecordingLinkOpener>());
    } else {
        rt.AddSystem(std::make_unique<qb::DesktopLinkOpener>());
    }
    rt.AddSystem(std::make_unique<LevelRunRecord>());
    if (!rt.headless) rt.AddSystem(std::make_unique<WaitingFrameRate>(rt));
    rt.AddSystem(std::make_unique<AttemptRecorder>(options.seed));
    // An empty folder, the headless default when no data folder is named, means WonAttempts is not
    // installed. A table that cannot be opened is only logged and the run goes on without it.
    if (const std::filesystem::path folder = RunDataFolder(rt, options); !folder.empty()) {
        std::string why;
        if (auto table = qb::TextTable::Open(folder, "won_attempts", why)) {
            // The handler holds the runtime by reference, so it must be set before the table moves
            // into WonAttempts and must not outlive the runtime.
            table->SetErrorHandler([&rt](const std::string& text) { rt.log().Error(text); });
            rt.AddSystem(std::make_unique<WonAttempts>(std::move(table), rt.log()));
        } else {
            rt.log().Error(why + "; won attempts are not kept");
        }
    }
    AddReportSections(report);

    std::vector<std::filesystem::path> files;
    // A JSON error while listing becomes the caller's message. The systems and report sections
    // above are already in place when this returns false.
    try {
        files = LevelLayouts::Files(LevelsDir());
    } catch (const qb::JsonError& e) {
        error = e.what();
        return false;
    }
    // This return must stay ahead of the index below: with no files the clamp would give 0 - 1,
    // which wraps to a huge size_t. It also leaves the layouts in PrefServices untouched.
    if (files.empty()) return true;  // no levels: playing one shows the level-error panel

    // A layout is checked when its level is played (the level checker checks them all);
    // a run sent straight to a broken level stops here, naming the fault.
    if (options.level > 0) {
        // Level numbers start at 1 and are clamped to the last file. With 40 files, level 3 gives
        // index 2 and level 99 gives index 39.
        const size_t index = static_cast<size_t>(std::min<int>(options.level, files.size()) - 1);
        if (std::string problem = LevelLayouts::CheckFile(files[index], &templates);
            !problem.empty()) {
            error = std::move(problem);
            return false;
        }
    }
    // The store keeps the address of the template library, so the library has to outlive its use
    // there.
    if (PrefServices* services = PrefServices::Of(rt)) {
        services->layouts = LevelLayouts::Load(LevelsDir(), &templates);
        services->levelTemplates = &templates;
    }
    return true;
}

// The HUD is spawned first, as the argument, so that SpawnPauseBox can link the pause box to its
// UIPanel. Without a screen library neither is created.
void BuildLevelSceneExtras(qb::Runtime& rt, const std::vector<qb::GameObject*>& /*roots*/) {
    if (const qb::ScreenLibrary* screens = qb::ScreenLibrary::Of(rt))
        SpawnPauseBox(rt, screens->Spawn("LevelHud"));
}

}  // namespace content
