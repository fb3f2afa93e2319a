/*
 * Finds the challenge for the run's date and hands it to the game. PlanDaily either reads back a
 * pick stored for the day or starts proving a new one, and InstallDaily later passes whichever it
 * got to the DailyRecord system. PickChallenge tests candidates through PlaySolution, first on the
 * unchanged level to measure the reference line, then on the changed level under each seed. These
 * attempts use global singletons such as DrawingManager::instance, so they must not share a
 * process with a running game.
 */
#include "content/DailyPlanner.h"

#include <filesystem>

#include "content/DailyProof.h"
#include "content/HeadlessAttempt.h"
#include "content/ServicesSetup.h"
#include "daily/DailyRecord.h"
#include "drawing/DrawingManager.h"
#include "level/GameController.h"
#include "level/LevelRunRecord.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SqliteStore.h"
#include "platform/storage/TextTable.h"
#include "progress/GameRules.h"
#include "progress/MapStarTable.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"

namespace content {

namespace {

// The seeds the level checker proves the solutions under: a challenge is offered only
// when it holds for each.
constexpr uint64_t kCheckSeeds[] = {1, 2, 3};
// Used when a solution file has no "frames" entry.
constexpr int kDefaultSolutionFrames = 960;

std::filesystem::path LevelFile(int level) {
    return qb::AssetsDir() / "levels" / ("level" + std::to_string(level) + ".json");
}

std::filesystem::path SolutionFile(int level) {
    return qb::AssetsDir() / "levels" / "solutions" / ("level" + std::to_string(level) + ".json");
}

// The levels of a stored star table: map m's entry i is level 10 (m - 1) + i + 1.
std::vector<int> OpenedLevels(const std::string& levelStar) {
    std::vector<int> levels;
    std::string error;
    const auto table = MapStarTable::FromStoredJson(levelStar, error);
    // A table that can't be read counts as a fresh start with level 1 open, as does an empty one
    // below.
    if (!table) return {1};
    for (const auto& [map, stars] : *table)
        for (size_t i = 0; i < stars.size(); ++i)
            levels.push_back(GameRules::kLevelsPerMap * (map - 1) + static_cast<int>(i) + 1);
    if (levels.empty()) levels.push_back(1);
    return levels;
}

std::filesystem::path DataFolderOf(const qb::LaunchOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    // A headless run without a data folder of its own gets an empty path, so it never touches the
    // player's default folder.
    return options.headless ? std::filesystem::path() : qb::DefaultDataFolder();
}

// Runs that go straight to a level (or another scene) never show the daily panel.
bool ShowsMenu(const qb::LaunchOptions& options) {
    return options.level == 0 && options.replayFile.empty() &&
           (options.scene.empty() || options.scene == "LoadingScene");
}

}  // namespace

SolutionRun PlaySolution(int level, const qb::Json& levelFile, uint64_t seed) {
    SolutionRun run;
    qb::Json solution;
    try {
        solution = qb::LoadJsonFile(SolutionFile(level));
    } catch (const qb::JsonError& e) {
        // Failures are returned in error with won left false; callers that look only at won treat
        // them as a loss.
        run.error = e.what();
        return run;
    }
    const int frames = solution.value("frames", kDefaultSolutionFrames);
    auto attempt = HeadlessAttempt::Start(level, seed, solution.dump(), run.error, &levelFile);
    // Start has been given run.error to fill in with its reason.
    if (!attempt) return run;
    const LevelRunRecord* record = attempt->runtime().GetSystem<LevelRunRecord>();
    // A win stands once it is recorded (a loss may still be followed by one).
    for (int i = 0; i < frames && !(record && record->outcome == "win"); ++i)
        attempt->Step();
    // Without a record, the loop plays all its frames and the run counts as not won.
    run.won = record && record->outcome == "win";
    // Read while the attempt is still alive, since the drawing manager is reached through a global
    // pointer.
    run.lineLength = DrawingManager::instance ? DrawingManager::instance->lineLength : 0.0f;
    return run;
}

std::optional<Challenge> PickChallenge(const CalendarDay& day,
                                       const std::vector<int>& openedLevels) {
    std::vector<int> playable;
    for (int level : openedLevels)
        if (std::filesystem::is_regular_file(LevelFile(level)) &&
            std::filesystem::is_regular_file(SolutionFile(level)))
            playable.push_back(level);
    // A level needs both its own file and a solution to be playable, because the proof replays
    // that solution.
    int tries = 0;
    for (const auto& [level, kind] : DailyChallenge::Candidates(day, playable)) {
        // Counted before loading, so unreadable levels and lost reference runs use up tries too.
        // The seventh candidate ends the search.
        if (++tries > kMaxDailyCandidates) break;
        qb::Json file;
        try {
            file = qb::LoadJsonFile(LevelFile(level));
        } catch (const qb::JsonError&) {
            continue;
        }
        // The unchanged level must be won first: its line length goes into Make, and a lost run
        // would give no usable measure.
        const SolutionRun reference = PlaySolution(level, file, kCheckSeeds[0]);
        if (!reference.won) continue;
        const Challenge challenge =
            DailyChallenge::Make(day, level, kind, file, reference.lineLength);
        const qb::Json changed = DailyChallenge::Apply(challenge, file);
        bool holds = true;
        // The first seed is played again because the level has changed since the reference run. A
        // candidate costs at most four runs: one reference and three checks.
        for (uint64_t seed : kCheckSeeds) {
            const SolutionRun run = PlaySolution(level, changed, seed);
            // Winning is not enough for ShortLine; the line must also fit the limit, with 0.001
            // allowed for rounding. With a limit of 5, a line of 5.0005 holds and 5.002 fails.
            if (!run.won ||
                (kind == ChallengeKind::ShortLine && run.lineLength > challenge.value + 1e-3f)) {
                holds = false;
                break;
            }
        }
        if (holds) return challenge;
    }
    return std::nullopt;
}

CalendarDay RunDay(const qb::LaunchOptions& options) {
    // A year of 0 means no date was given, and the local date is used.
    if (options.dateYear > 0) return {options.dateYear, options.dateMonth, options.dateDay};
    const LocalDate today = PrefServices::LocalToday();
    return {today.year, today.month, today.day};
}

DailyPlan PlanDaily(const qb::LaunchOptions& options) {
    DailyPlan plan;
    plan.today = RunDay(options);
    // The plan still carries the date, which InstallDaily needs for the record.
    if (!ShowsMenu(options)) return plan;
    std::string levelStar;
    const std::filesystem::path folder = DataFolderOf(options);
    // Nothing is created here: a first run gets its store file from the game.
    if (!folder.empty() && std::filesystem::is_regular_file(folder / qb::SqliteStore::kFileName)) {
        std::string error;
        if (auto table = qb::TextTable::Open(folder, DailyRecord::kTable, error)) {
            // The game's runtime and its log don't exist yet, so this short-lived record gets a
            // log of its own.
            qb::Log quiet;
            const DailyRecord record(std::move(table), quiet, plan.today);
            if (auto picked = record.Find(plan.today)) {
                plan.challenge = picked;
                // A stored pick ends planning here, so the same day isn't proved twice. This holds
                // even with resetProgress, which affects only the star table below.
                return plan;
            }
        }
        if (!options.resetProgress)
            levelStar = qb::SqliteStore::PeekString(folder, PrefManager::kLevelStarKey);
    }
    // Reached when no pick was found for today, including when the table could not be opened.
    plan.proving = DailyProof::Start(plan.today, OpenedLevels(levelStar));
    return plan;
}

void InstallDaily(qb::Runtime& rt, const qb::LaunchOptions& options, DailyPlan plan) {
    std::unique_ptr<qb::TextTable> table;
    if (const std::filesystem::path folder = RunDataFolder(rt, options); !folder.empty()) {
        std::string why;
        table = qb::TextTable::Open(folder, DailyRecord::kTable, why);
        if (table) {
            // The handler refers to rt, and the table ends up owned by a system of rt.
            table->SetErrorHandler([&rt](const std::string& text) { rt.log().Error(text); });
        } else {
            // The table stays null, and the record is still installed without storage.
            rt.log().Error(why + "; the daily challenge's days are not kept");
        }
    }
    DailyRecord* record =
        rt.AddSystem(std::make_unique<DailyRecord>(std::move(table), rt.log(), plan.today));
    // PlanDaily sets at most one of these two; with neither, the record is installed without a
    // pick for today.
    if (plan.challenge) record->Put(*plan.challenge);
    if (plan.proving) record->AwaitToday(std::move(plan.proving));
}

}  // namespace content
