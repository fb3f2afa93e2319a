// Cost of one committed set on the SQLite store against the in-memory store. Each SQLite
// set is a synced commit, so the figure depends mostly on the disk under the data folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/MemoryStore.h"
#include "platform/storage/SqliteStore.h"

namespace {

// Makes a temporary folder of its own and deletes it with everything inside when it goes out of
// scope. Path() is empty if the folder could not be made.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qb-bench-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place, so pattern holds the real folder
        // name only after the call succeeds.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A star table about the size the game stores after a few maps.
const std::string kLevelStar = R"({"1":[3,3,2,1,3,2,3,3,3,2],"2":[3,3,3,2,2,1,3,3,2,3],"3":[1,0]})";

template <typename Set>
void RunSqlite(benchmark::State& state, Set set) {
    // Declared before the store so that it is destroyed after it: the store goes first, then its
    // folder is deleted.
    BenchFolder folder;
    auto opened = qb::SqliteStore::Open(folder.Path());
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    // The library may call a benchmark function several times while choosing an iteration count.
    // Each call gets a new store and counts from 0 again, which the read benchmarks use to seed
    // their value.
    int32_t i = 0;
    for (auto _ : state)
        set(*opened.store, i++);
}

template <typename Set>
void RunMemory(benchmark::State& state, Set set) {
    qb::MemoryStore store;
    int32_t i = 0;
    for (auto _ : state)
        set(store, i++);
}

void SetInt(qb::KeyValueStore& s, int32_t i) {
    s.SetInt("Gold", i);
}
// Ignores the counter and writes the same text on every pass, whereas SetInt writes a new number
// each time.
void SetString(qb::KeyValueStore& s, int32_t) {
    s.SetString("LevelStar", kLevelStar);
}
void GetInt(qb::KeyValueStore& s, int32_t) {
    // Keeps the compiler from dropping a read whose result is otherwise unused.
    benchmark::DoNotOptimize(s.GetInt("Gold", 0));
}

void BM_SqliteSetInt(benchmark::State& state) {
    RunSqlite(state, SetInt);
}
void BM_SqliteSetString(benchmark::State& state) {
    RunSqlite(state, SetString);
}
void BM_SqliteGetInt(benchmark::State& state) {
    RunSqlite(state, [](qb::KeyValueStore& s, int32_t i) {
        // Seeds the key on the first pass so that reads find a stored value instead of falling
        // back to the default. That single write is timed along with the reads.
        if (i == 0) s.SetInt("Gold", 5);
        GetInt(s, i);
    });
}
void BM_MemorySetInt(benchmark::State& state) {
    RunMemory(state, SetInt);
}
void BM_MemorySetString(benchmark::State& state) {
    RunMemory(state, SetString);
}
void BM_MemoryGetInt(benchmark::State& state) {
    RunMemory(state, [](qb::KeyValueStore& s, int32_t i) {
        if (i == 0) s.SetInt("Gold", 5);
        GetInt(s, i);
    });
}

BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteSetString)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemorySetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemorySetString)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
