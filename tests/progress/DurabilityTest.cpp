// kill -9 at random moments of a loop of winning runs: after every kill the store opens
// without damage, passes SQLite's integrity check, and no saved star or gold goes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "TestTempFolder.h"
#include "platform/storage/SqliteStore.h"
#include "progress/MapStarTable.h"

namespace {

using qb::test::TempFolder;

// Starts one headless winning run of a level on the data folder; returns its process.
pid_t StartWinningRun(const std::filesystem::path& data, int level) {
    const std::string solution = std::string(QB_SOURCE_DIR) + "/assets/levels/solutions/level" +
                                 std::to_string(level) + ".json";
    const pid_t child = fork();
    if (child == 0) {
        // The strings are named locals so that the pointers passed to execl stay valid until the
        // call.
        const std::string levelText = std::to_string(level);
        const std::string dataText = data.string();
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // SDL's dummy driver lets the run go without a sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // execl replaces the forked process, so the returned pid is the game itself and a kill
        // hits it directly.
        execl(QB_BINARY, QB_BINARY, "--headless", "--data-dir", dataText.c_str(), "--level",
              levelText.c_str(), "--input", solution.c_str(), "--frames", "900", nullptr);
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, and the nonzero code fails the caller's status check.
        _exit(127);
    }
    return child;
}

// Asks SQLite directly, without SqliteStore. Returns "ok" or the first problem reported; a file
// that cannot be opened or queried keeps the initial text, which also fails the caller's
// comparison.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "could not open";
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        if (st && sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The column text belongs to the statement, so it is copied into verdict before this.
        // Finalizing a null statement does nothing.
        sqlite3_finalize(st);
    }
    // SQLite wants the handle closed even when opening failed.
    sqlite3_close(db);
    return verdict;
}

struct Saved {
    std::map<int, int> stars;  // level -> stars
    long long gold = 0;        // paid and owed
};

// Failed checks here do not stop the test; they return what was read so far, and the caller then
// sees stars or gold missing.
Saved ReadSaved(const std::filesystem::path& data) {
    Saved saved;
    auto opened = qb::SqliteStore::Open(data);
    EXPECT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.error, "") << "the store must never be found damaged";
    if (!opened.store) return saved;
    // The sum stays the same when owed gold is paid out, so a payout does not look like a loss.
    saved.gold = opened.store->GetInt("Gold", 0) + opened.store->GetInt("GoldOwed", 0);
    std::string error;
    const std::string text = opened.store->GetString("LevelStar", "");
    if (text.empty()) return saved;
    const auto table = MapStarTable::FromStoredJson(text, error);
    EXPECT_TRUE(table) << error;
    if (!table) return saved;
    // Ten levels to a map: the first entry of map 2 becomes level (2 - 1) * 10 + 0 + 1 = 11.
    for (int map = 1; map <= 2; ++map) {
        if (const std::vector<int>* levels = table->Find(map)) {
            for (size_t i = 0; i < levels->size(); ++i)
                saved.stars[(map - 1) * 10 + static_cast<int>(i) + 1] = (*levels)[i];
        }
    }
    return saved;
}

TEST(Durability, KillsDuringWinningRunsNeverDamageTheStoreOrTakeProgressBack) {
    TempFolder tmp;
    const auto data = tmp.Path() / "data";
    // Kill moments spread over a whole run as long as this build takes for one (a
    // sanitizer build is several times slower), a little past its end.
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    // This run is left to finish. It gives the time for the delays below and saves the first
    // progress that later kills could take back.
    const pid_t first = StartWinningRun(data, 1);
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto runMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - started)
                               .count();
    // A fixed seed repeats the delays, though not the exact point each process has reached when
    // killed.
    const unsigned seed = 20261225;
    std::mt19937 random(seed);
    // A run of one second gives delays from 0 to 1.2 seconds, so some runs finish before their
    // kill.
    std::uniform_int_distribution<long long> delayMicros(0, runMicros * 6 / 5);
    Saved before = ReadSaved(data);
    int kills = 0;
    int completed = 0;
    // Goes on until there are both 30 kills and 5 finished runs, with 400 runs as the limit.
    for (int run = 0; run < 400 && (kills < 30 || completed < 5); ++run) {
        const int level = run % 10 + 1;
        const pid_t child = StartWinningRun(data, level);
        // Must come before the kill: a failed fork returns -1, and kill(-1, SIGKILL) would hit
        // every process this user may signal.
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        // A child that has already finished keeps its pid until waitpid, so the signal cannot
        // reach some other process.
        kill(child, SIGKILL);
        // Waiting also makes sure the child is gone before the store is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            ++kills;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run;
            ++completed;
        }
        const auto file = data / qb::SqliteStore::kFileName;
        if (!std::filesystem::exists(file)) continue;  // killed before the store existed
        // Runs before ReadSaved, so the file is judged before SqliteStore opens it.
        ASSERT_EQ(IntegrityCheck(file), "ok") << "run " << run << ", seed " << seed;
        const Saved after = ReadSaved(data);
        // Only levels already saved are compared; new ones may appear.
        for (const auto& [lvl, stars] : before.stars) {
            const auto it = after.stars.find(lvl);
            ASSERT_TRUE(it != after.stars.end()) << "level " << lvl << " vanished, run " << run;
            ASSERT_GE(it->second, stars) << "level " << lvl << " lost stars, run " << run;
        }
        ASSERT_GE(after.gold, before.gold) << "gold went back, run " << run;
        // The bar rises with each run: progress seen once has to survive every later kill.
        before = after;
    }
    RecordProperty("kills", kills);
    RecordProperty("completedRuns", completed);
    std::printf("%d kills, %d runs finished, %lld gold saved\n", kills, completed, before.gold);
    // Fails if the 400 runs were used up with too few kills landing in time.
    EXPECT_GE(kills, 30) << completed << " runs finished before their kill";
    EXPECT_GT(before.gold, 0) << "the loop won levels";
}

}  // namespace
