// The daily challenge: a date always picks the same level and twist, dates differ, the
// pick is proved by the level's reference solution on the changed level, and the days won
// survive a restart in the store file while a missed day breaks the streak.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "TestTempFolder.h"
#include "content/DailyPlanner.h"
#include "content/DailyProof.h"
#include "daily/DailyChallenge.h"
#include "daily/DailyRecord.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/storage/TextTable.h"

namespace {

// The same day is the key 20261225 in the store rows further down.
const CalendarDay kChristmas{2026, 12, 25};

// Levels 1 to count, as if the player had opened that many; 0 gives an empty list.
std::vector<int> Levels(int count) {
    std::vector<int> levels;
    for (int n = 1; n <= count; ++n)
        levels.push_back(n);
    return levels;
}

qb::Json LevelFile(int level) {
    return qb::LoadJsonFile(qb::AssetsDir() / "levels" /
                            ("level" + std::to_string(level) + ".json"));
}

}  // namespace

// The level list acts as a set: {3, 1, 2} and {1, 2, 3, 3} must give the same candidates, so a
// repeated level gains no extra chance.
TEST(DailyChallenge, ADateAlwaysPicksTheSameAndDatesDiffer) {
    EXPECT_EQ(DailyChallenge::Candidates(kChristmas, Levels(10)),
              DailyChallenge::Candidates(kChristmas, Levels(10)));
    // The opened levels' order does not matter, only which they are.
    EXPECT_EQ(DailyChallenge::Candidates(kChristmas, {3, 1, 2}),
              DailyChallenge::Candidates(kChristmas, {1, 2, 3, 3}));

    std::set<int> levels;
    std::set<ChallengeKind> kinds;
    std::set<std::pair<int, ChallengeKind>> picks;
    CalendarDay day = kChristmas;
    // Sixty days in a row from Christmas, which also takes the dates across the end of the year.
    for (int i = 0; i < 60; ++i, day = day.Next()) {
        const auto candidates = DailyChallenge::Candidates(day, Levels(10));
        // 10 levels times 3 twists. The ASSERT also protects the access to the first candidate,
        // the one the date prefers.
        ASSERT_EQ(candidates.size(), 30u);  // every level with every twist, once
        levels.insert(candidates[0].first);
        kinds.insert(candidates[0].second);
        picks.insert(candidates[0]);
    }
    EXPECT_EQ(levels.size(), 10u);
    EXPECT_EQ(kinds.size(), 3u);
    // If each level always brought the same twist there would be just 10 pairs; 15 or more show
    // that the two vary apart from each other.
    EXPECT_GE(picks.size(), 15u);
    EXPECT_TRUE(DailyChallenge::Candidates(kChristmas, {}).empty());
}

TEST(DailyChallenge, TheTwistsChangeTheLevelFile) {
    const qb::Json level = LevelFile(2);
    const qb::Json& map = level["layout"]["components"][0];
    // The fields below are read from the first layout component, so it has to be the map.
    ASSERT_EQ(map["type"], "MapController");
    struct Case {
        ChallengeKind kind;
        const char* field;
        float expected;
        const char* says;
    };
    // The extra bees are half the level's number, rounded down, but at least 2: 3 bees become 5,
    // and 7 become 10.
    const float bees = map["numberOfBees"].get<float>();
    const Case cases[] = {
        {ChallengeKind::ShortLine, "_maxLength", 5.5f, "Win with a line of at most 5.5 m."},
        {ChallengeKind::MoreBees, "numberOfBees", bees + std::max(2.0f, float(int(bees) / 2)),
         "Win against more bees"},
        {ChallengeKind::LongerAttack, "_timePlay", map["_timePlay"].get<float>() + 3,
         "Keep the dogs safe for"},
    };
    for (const Case& c : cases) {
        const Challenge challenge = DailyChallenge::Make(kChristmas, 2, c.kind, level, 4.2f);
        // Apply returns a changed copy; `level` stays as loaded, so the next twist starts from the
        // same values.
        const qb::Json changed = DailyChallenge::Apply(challenge, level);
        const qb::Json& after = changed["layout"]["components"][0];
        EXPECT_FLOAT_EQ(after[c.field].get<float>(), c.expected) << c.field;
        EXPECT_NE(DailyChallenge::Describe(challenge).find(c.says), std::string::npos)
            << DailyChallenge::Describe(challenge);
        // The star lengths still grade under the new limit.
        EXPECT_LT(after["_length3Star"].get<float>(), after["_length2Star"].get<float>());
        EXPECT_LT(after["_length2Star"].get<float>(), after["_maxLength"].get<float>());
        // What is stored must come back equal, so the challenge goes to JSON and back and is
        // compared in that form.
        EXPECT_EQ(Challenge::FromJson(challenge.ToJson(), "row").ToJson(), challenge.ToJson());
    }
}

TEST(DailyChallenge, TheDaysPickIsWonByTheReferenceSolution) {
    for (const CalendarDay day : {kChristmas, CalendarDay{2027, 3, 1}}) {
        const auto picked = content::PickChallenge(day, Levels(5));
        // Guards the dereferences below, as a day may come back without a pick.
        ASSERT_TRUE(picked) << day.Text();
        EXPECT_EQ(content::PickChallenge(day, Levels(5))->ToJson(), picked->ToJson());
        // The solution is played on the changed level, since winning the plain level would prove
        // nothing about the twist.
        const qb::Json changed = DailyChallenge::Apply(*picked, LevelFile(picked->level));
        const content::SolutionRun run = content::PlaySolution(picked->level, changed, 2);
        EXPECT_TRUE(run.won) << day.Text() << " " << picked->ToJson().dump() << run.error;
        // ShortLine is the twist whose value is a line length, so here the drawn line can be
        // measured against it.
        if (picked->kind == ChallengeKind::ShortLine) {
            EXPECT_LE(run.lineLength, picked->value);
        }
    }
}

// The proof in its own process comes back with the pick made in this one, whether it is
// waited for or looked at until it is ready; one dropped unfinished stops its process.
TEST(DailyChallenge, TheProofInItsOwnProcessPicksWhatThisProcessPicks) {
    const auto here = content::PickChallenge(kChristmas, Levels(5));
    ASSERT_TRUE(here);
    std::string error;
    // Take is called without asking Ready first, so it has to wait for the process to finish.
    EXPECT_EQ(content::DailyProof::Start(kChristmas, Levels(5))->Take(error)->ToJson(),
              here->ToJson());
    EXPECT_EQ(error, "");
    auto polled = content::DailyProof::Start(kChristmas, Levels(5));
    // The loop has no time limit of its own: a proof that never becomes ready would hang the test
    // here.
    while (!polled->Ready())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(polled->Take(error)->ToJson(), here->ToJson());
    // Destroys the proof straight after its start, most likely while its process is still at work.
    content::DailyProof::Start(kChristmas, Levels(5)).reset();
}

namespace {

// A pick still on its way: ready when the test says so.
struct ScriptedPick : PendingChallenge {
    bool ready = false;
    std::optional<Challenge> pick;
    std::string error;
    // Points to a counter in the test, because the record takes ownership of the pick. It must be
    // set before Take, which dereferences it.
    int* takes = nullptr;
    bool Ready() override { return ready; }
    // No pick with an empty error means a day without a challenge; no pick with an error means a
    // failed proof.
    std::optional<Challenge> Take(std::string& why) override {
        ++*takes;
        why = error;
        return pick;
    }
};

}  // namespace

TEST(DailyRecord, APendingPickIsKeptWhenItComesOrWhenTodayIsAskedFor) {
    // Shared by all cases, so the count at the end shows that exactly one of them logged
    // something.
    qb::Log log;
    std::string error;
    Challenge c;
    c.day = kChristmas;
    c.level = 4;
    struct Case {
        const char* what;
        bool ready;
        bool askToday;
        std::optional<Challenge> pick;
        std::string error;
        int level;  // kept today, 0 for none
    };
    const Case cases[] = {
        {"comes before it is asked for", true, false, c, "", 4},
        {"asked for before it comes", false, true, c, "", 4},
        {"not come and not asked for", false, false, c, "", 0},
        {"a day without a challenge", true, true, std::nullopt, "", 0},
        {"a failed proof", true, true, std::nullopt, "it broke", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        qb::test::TempFolder data;
        DailyRecord record(qb::TextTable::Open(data.Path(), DailyRecord::kTable, error), log,
                           kChristmas);
        int takes = 0;
        auto pending = std::make_unique<ScriptedPick>();
        pending->ready = k.ready;
        pending->pick = k.pick;
        pending->error = k.error;
        pending->takes = &takes;
        record.AwaitToday(std::move(pending));
        // A pick that is ready is taken at the end of the frame, without anyone asking for it.
        record.EndFrame();
        // Today() fetches a pick that is not ready yet, while Find() looks at what is already kept
        // and leaves a pending one alone.
        const auto today = k.askToday ? record.Today() : record.Find(kChristmas);
        EXPECT_EQ(today ? today->level : 0, k.level);
        EXPECT_EQ(takes, k.ready || k.askToday ? 1 : 0);
        record.EndFrame();
        // Forces the pick in the case that has neither come nor been asked for, so from here on
        // every case must show exactly one take.
        record.Today();
        EXPECT_EQ(takes, 1);  // taken once, then it is the record's
        if (k.level) {
            // The first record is still open, so the row must have been written when the pick was
            // kept, not when the record closes.
            const DailyRecord reopened(qb::TextTable::Open(data.Path(), DailyRecord::kTable, error),
                                       log, kChristmas);
            EXPECT_EQ(reopened.Find(kChristmas)->level, k.level);
        }
    }
    // The failed proof alone writes a line; a day without a challenge is no error and stays
    // silent.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("daily challenge: it broke"), std::string::npos);
}

TEST(DailyRecord, TheStreakSurvivesARestartAndBreaksAfterAMissedDay) {
    qb::test::TempFolder folder;
    qb::Log log;
    // Every call reads the table from disk again, which stands for a restart on the given day.
    auto open = [&](CalendarDay today) {
        std::string error;
        auto table = qb::TextTable::Open(folder.Path(), DailyRecord::kTable, error);
        EXPECT_TRUE(table) << error;
        return std::make_unique<DailyRecord>(std::move(table), log, today);
    };
    CalendarDay day = kChristmas;
    for (int i = 0; i < 3; ++i, day = day.Next()) {
        auto record = open(day);
        Challenge c;
        c.day = day;
        c.level = 1 + i;
        record->Put(c);
        // On the second day i is 1: the streak is 1 from the day before, and 2 once today is won.
        EXPECT_EQ(record->Streak(), i);  // today not won yet: the days before still count
        record->MarkWon(day);
        EXPECT_EQ(record->Streak(), i + 1);
    }
    // A restart on the next day (not yet played) keeps the three days and the calendar.
    EXPECT_EQ(open(day)->Streak(), 3);
    // After the loop `day` is the 28th, which is not won, so the calendar holds the 25th to 27th.
    // Opened on the 29th, the record finds the 28th missing and the streak is 0.
    EXPECT_EQ(open(day)->WonDaysOf(2026, 12), (std::vector<int>{25, 26, 27}));
    EXPECT_EQ(open(day)->Find(kChristmas)->level, 1);
    // A day missed: the streak starts again.
    EXPECT_EQ(open(day.Next())->Streak(), 0);
}

TEST(DailyRecord, ADamagedRowIsSkippedWithAMessage) {
    qb::test::TempFolder folder;
    std::string error;
    auto table = qb::TextTable::Open(folder.Path(), DailyRecord::kTable, error);
    // Two kinds of damage: this row is valid JSON with an unknown kind, the next is no JSON at
    // all.
    table->Put(
        20261225,
        R"({"day": "2026-12-25", "level": 1, "kind": "cartwheel", "value": 1, "usual": 1, "won": true})");
    table->Put(20261226, "not json");
    qb::Log log;
    // Opened on the 26th, so the row for the 25th, marked as won, would give a streak of 1 if it
    // were accepted.
    const DailyRecord record(std::move(table), log, kChristmas.Next());
    EXPECT_FALSE(record.Find(kChristmas));
    EXPECT_EQ(record.Streak(), 0);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].text.find("row 20261225: /kind: expected shortLine"),
              std::string::npos)
        << log.lines()[0].text;
}

// The whole way a player goes: the start panel's Daily, Play, a winning line, and the day
// is won in the store file while the maps' stars stay as they were.
TEST(DailyPanel, WinningTodaysChallengeMarksTheDayAndLeavesTheMaps) {
    qb::test::TempFolder data;
    const qb::Json solution =
        qb::LoadJsonFile(qb::AssetsDir() / "levels" / "solutions" / "level1.json");
    qb::Json events = {{{"frame", 20}, {"tap", "btnDaily"}},
                       {{"frame", 30}, {"tap", "btnDailyPlay"}}};
    // The winning line is level 1's own solution, so the day's pick has to be level 1, which is
    // checked at the end. Its frame is moved to 60, after both taps have opened the challenge.
    qb::Json stroke = solution["events"][0];
    stroke["frame"] = 60;
    events.push_back(stroke);
    const std::filesystem::path script = data.Path() / "script.json";
    std::ofstream(script) << qb::Json{{"events", events}}.dump();
    // The fixed date keeps the pick the same on every run, and the dummy audio driver lets the
    // game run without a sound device.
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + QB_BINARY +
                            " --headless --frames 900 --date 2026-12-26 --data-dir " +
                            data.Path().string() + " --input " + script.string() + " --report " +
                            (data.Path() / "report.json").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const qb::Json report = qb::LoadJsonFile(data.Path() / "report.json");
    EXPECT_EQ(report["attempts"][0]["outcome"], "win") << report["log"].dump();
    // The win counts for the day and not for the map, so level 1 still has 0 stars.
    EXPECT_EQ(report["store"]["LevelStar"], "{\"1\":[0]}");

    std::string error;
    qb::Log log;
    // Read from the store after the game has ended, so this is what a next start would find.
    const DailyRecord record(qb::TextTable::Open(data.Path(), DailyRecord::kTable, error), log,
                             CalendarDay{2026, 12, 26});
    ASSERT_TRUE(record.Find(CalendarDay{2026, 12, 26})) << error;
    EXPECT_EQ(record.Find(CalendarDay{2026, 12, 26})->level, 1);
    EXPECT_TRUE(record.Find(CalendarDay{2026, 12, 26})->won);
    EXPECT_EQ(record.Streak(), 1);
}
