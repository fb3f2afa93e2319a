/*
 * Checks how stars and skins survive damage to their stored text. Each record has a _LastGood copy
 * beside it, refreshed on save; a load that cannot use the main text takes the copy, puts the
 * damaged text under _Damaged and logs an error. The first tests go through PrefFixture, where
 * creation does the loading. The last one calls StoredRecord::Write on a store that counts
 * commits, to show that text and copy are written together.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/storage/MemoryStore.h"
#include "progress/PrefFixture.h"
#include "progress/StoredRecord.h"

namespace {

// The level and the text must match on the same line, so a warning with the fragment does not
// count.
bool LoggedError(qb::Runtime& rt, const std::string& fragment) {
    for (const auto& line : rt.log().lines())
        if (line.level == qb::LogLevel::Error && line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

TEST(PrefManagerRecovery, DamagedStarsComeBackFromTheLastGoodCopyAndAreKeptAside) {
    // Damage means more than broken JSON: a wrong type, a map key that is no number, a negative
    // count, or counts whose sum passes 32 bits, as 2147483647 twice does. If the copy fails the
    // same checks, the first-run table is used.
    const struct {
        const char* name;
        const char* stored;
        const char* copy;  // null: no copy
        const char* loaded;
    } cases[] = {
        {"truncated text", R"({"1":[3,3,2)", R"({"1":[3,3,2],"2":[0]})",
         R"({"1":[3,3,2],"2":[0]})"},
        {"wrong shape", R"({"1":"three"})", R"({"1":[3]})", R"({"1":[3]})"},
        {"no copy: first-run state", R"(garbage)", nullptr, R"({"1":[0]})"},
        {"copy damaged too", R"([1,2)", R"({"x":[1]})", R"({"1":[0]})"},
        {"number beyond double range", R"({"1":[1e400]})", R"({"1":[2]})", R"({"1":[2]})"},
        {"counts that would overflow the total", R"({"1":[2147483647,2147483647]})",
         R"({"1":[3,1]})", R"({"1":[3,1]})"},
        {"negative count", R"({"1":[3,-1]})", R"({"1":[3,0]})", R"({"1":[3,0]})"},
    };
    for (const auto& c : cases) {
        PrefFixture f;
        f.Seed(c.stored, 40);
        // With no copy the key stays absent, which is a different case from a copy that is
        // damaged.
        if (c.copy) f.memory->SetString("LevelStar_LastGood", c.copy);
        f.Create();
        EXPECT_EQ(f.Stored("LevelStar"), c.loaded) << c.name;
        // The copy is rewritten with what was loaded, so it is usable again even where it was
        // missing or damaged.
        EXPECT_EQ(f.Stored("LevelStar_LastGood"), c.loaded) << c.name;
        EXPECT_EQ(f.Stored("LevelStar_Damaged"), c.stored) << c.name;
        EXPECT_TRUE(LoggedError(f.rt, "LevelStar")) << c.name;
        EXPECT_EQ(f.memory->GetInt("Gold", -1), 40) << c.name << ": gold is not touched";
    }
}

TEST(PrefManagerRecovery, DamagedSkinRecordsComeBackFromTheLastGoodCopy) {
    // Domino is worn here while the catalogue's default is Biscuit, so finding Domino worn after
    // the load proves that the copy was used and not the first-run state.
    const std::string good = R"([{"price":0,"status":2,"id":"1","name":"Biscuit"},)"
                             R"({"price":60,"status":1,"id":"2","name":"Domino"}])";
    for (const char* damaged : {R"([{"price":0,"status":2,"id":1}])",  // id not text
                                R"([{"price":1e400,"status":2,"id":"1"}])"}) {
        PrefFixture f;
        f.Seed(R"({"1":[0]})");
        f.memory->SetString("SkinData", damaged);
        f.memory->SetString("SkinData_LastGood", good);
        PrefManager* p = f.Create();
        // The good copy, and the catalogue's skin it lacks after it.
        EXPECT_EQ(f.Stored("SkinData"),
                  good.substr(0, good.size() - 1) +
                      R"(,{"price":100,"status":2,"id":"3","name":"Cocoa"}])");
        // Stops here if no skin is worn, since the next check dereferences it.
        ASSERT_TRUE(p->CurrentSkin());
        EXPECT_EQ(p->CurrentSkin()->name, "Domino");
        EXPECT_TRUE(LoggedError(f.rt, "SkinData"));
        EXPECT_EQ(f.Stored("SkinData_Damaged"), damaged);
    }
}

TEST(PrefManagerRecovery, EverySaveRefreshesTheGoodCopy) {
    PrefFixture f;
    PrefManager* p = f.Create();
    p->SetStar(1, 3, false);
    EXPECT_EQ(f.Stored("LevelStar_LastGood"), R"({"1":[3]})");
    // The next start finds the value damaged and the copy still holds the last save.
    f.memory->SetString("LevelStar", "{");
    // Loading again on the same store stands for the next start of the program.
    p->LoadData();
    EXPECT_EQ(p->GetLevelData(1), (std::vector<int>{3}));
}

// Counts the commits a store would make: each one syncs the disk in the SQLite store.
class CommitCountingStore final : public qb::KeyValueStore {
  public:
    // Reads go straight to the memory store and never count as commits.
    int32_t GetInt(std::string_view k, int32_t f) const override { return m.GetInt(k, f); }
    void SetInt(std::string_view k, int32_t v) override {
        Write([&] { m.SetInt(k, v); });
    }
    std::string GetString(std::string_view k, std::string_view f) const override {
        return m.GetString(k, f);
    }
    void SetString(std::string_view k, std::string_view v) override {
        Write([&] { m.SetString(k, v); });
    }
    bool HasKey(std::string_view k) const override { return m.HasKey(k); }
    void DeleteKey(std::string_view k) override {
        Write([&] { m.DeleteKey(k); });
    }
    void DeleteAll() override {
        Write([&] { m.DeleteAll(); });
    }
    std::vector<Entry> All() const override { return m.All(); }
    void Atomically(const std::function<void()>& writes) override {
        // Batches may nest: only the end of the outermost one counts, as a single commit however
        // many writes it held.
        ++depth;
        writes();
        if (--depth == 0) ++commits;
    }

    qb::MemoryStore m;
    int commits = 0;

  private:
    template <class F>
    void Write(F f) {
        // Outside a batch each write is its own commit; inside one it is left to Atomically to
        // count.
        f();
        if (depth == 0) ++commits;
    }
    // Number of Atomically calls now running; 0 means that a write commits by itself.
    int depth = 0;
};

TEST(StoredRecordWrite, WritesTextAndCopyInOneCommitAndNothingWhenUnchanged) {
    CommitCountingStore store;
    StoredRecord::Write(store, "LevelStar", R"({"1":[3]})");
    // Two keys are written, the text and its copy, so a count of 1 shows that they share a batch.
    EXPECT_EQ(store.commits, 1);
    EXPECT_EQ(store.GetString("LevelStar_LastGood", ""), R"({"1":[3]})");
    StoredRecord::Write(store, "LevelStar", R"({"1":[3]})");
    EXPECT_EQ(store.commits, 1) << "an unchanged record is not written again";
    // A damaged text with a good copy still differs from what is saved, so it is replaced.
    store.SetString("LevelStar", "{");
    StoredRecord::Write(store, "LevelStar", R"({"1":[3]})");
    // One for the first write, one for the direct SetString that did the damage, and one for the
    // repair.
    EXPECT_EQ(store.commits, 3);
    EXPECT_EQ(store.GetString("LevelStar", ""), R"({"1":[3]})");
}

}  // namespace
