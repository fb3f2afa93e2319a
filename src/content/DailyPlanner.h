// Picks the day's challenge and proves it winnable: among the levels the player has
// opened, the date's candidates (DailyChallenge::Candidates) are tried in order, each by
// playing the level's reference solution on the changed level, in this process, in
// runtimes of their own. The first that wins under every checking seed is the day's.
// Planning starts before the game's runtime exists (the game's singletons are global), once
// per day, and proves in a process of its own (DailyProof) while the game starts: the pick
// is kept in the daily table and read back on the next start.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/DailyChallenge.h"
#include "daily/DailyRecord.h"
#include "platform/app/LaunchOptions.h"

namespace qb {
class Runtime;
}

namespace content {

/// Attempts a day may spend on candidates before it goes without a challenge.
constexpr int kMaxDailyCandidates = 6;

struct SolutionRun {
    bool won = false;
    float lineLength = 0.0f;
    /// Why the run could not be made (no level file, no solution, the game would not start).
    std::string error;
};

/// Plays `levelFile` by the rules of level `level` with that level's reference solution
/// (assets/levels/solutions/levelN.json) under `seed`, headless.
SolutionRun PlaySolution(int level, const qb::Json& levelFile, uint64_t seed);

/// The day's challenge among `openedLevels`, proved winnable; none when no candidate is.
std::optional<Challenge> PickChallenge(const CalendarDay& day,
                                       const std::vector<int>& openedLevels);

/// The run's date: --date, else the device's local date.
CalendarDay RunDay(const qb::LaunchOptions& options);

struct DailyPlan {
    CalendarDay today;
    /// Read back for today.
    std::optional<Challenge> challenge;
    /// Today's pick being proved, when none was kept; none for runs that never show the
    /// menu.
    std::unique_ptr<PendingChallenge> proving;
};

/// The plan of this run's day. Call it before the game's runtime is created.
DailyPlan PlanDaily(const qb::LaunchOptions& options);

/// Installs the daily record of the run (the data folder's table, or memory) with today's
/// pick, or waiting for it.
void InstallDaily(qb::Runtime& rt, const qb::LaunchOptions& options, DailyPlan plan);

}  // namespace content
