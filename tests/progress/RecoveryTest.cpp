#include <gtest/gtest.h>

#include <string>

#include "progress/PrefFixture.h"

namespace {

bool LoggedError(qb::Runtime& rt, const std::string& fragment) {
    for (const auto& line : rt.log().lines())
        if (line.level == qb::LogLevel::Error && line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

TEST(PrefManagerRecovery, DamagedStarsComeBackFromTheLastGoodCopyAndAreKeptAside) {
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
        if (c.copy) f.memory->SetString("LevelStar_LastGood", c.copy);
        f.Create();
        EXPECT_EQ(f.Stored("LevelStar"), c.loaded) << c.name;
        EXPECT_EQ(f.Stored("LevelStar_LastGood"), c.loaded) << c.name;
        EXPECT_EQ(f.Stored("LevelStar_Damaged"), c.stored) << c.name;
        EXPECT_TRUE(LoggedError(f.rt, "LevelStar")) << c.name;
        EXPECT_EQ(f.memory->GetInt("Gold", -1), 40) << c.name << ": gold is not touched";
    }
}

TEST(PrefManagerRecovery, DamagedSkinRecordsComeBackFromTheLastGoodCopy) {
    const std::string good = R"([{"price":0,"status":2,"id":"1","name":"Biscuit"},)"
                             R"({"price":60,"status":1,"id":"2","name":"Domino"}])";
    for (const char* damaged : {R"([{"price":0,"status":2,"id":1}])",  // id not text
                                R"([{"price":1e400,"status":2,"id":"1"}])"}) {
        PrefFixture f;
        f.Seed(R"({"1":[0]})");
        f.memory->SetString("SkinData", damaged);
        f.memory->SetString("SkinData_LastGood", good);
        PrefManager* p = f.Create();
        EXPECT_EQ(f.Stored("SkinData"), good);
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
    p->LoadData();
    EXPECT_EQ(p->GetLevelData(1), (std::vector<int>{3}));
}

}  // namespace
