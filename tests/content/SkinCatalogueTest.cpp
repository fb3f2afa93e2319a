// The dog skins as the designer files ship them: the shop's catalogue (the progress
// store's `skins` in the loading scene) and the art the level dresses a dog with (the
// level scene's ChangeDogFace, indexed by skin id - 1), checked against each other, the
// rigs and the sprite files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "characters/ChangeDogFace.h"
#include "level/LevelLayouts.h"
#include "platform/anim/RigData.h"
#include "platform/core/Json.h"
#include "progress/GameRules.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(QB_SOURCE_DIR) / "assets";

// The first component of `type` in an object tree of a scene file.
const qb::Json* FindComponent(const qb::Json& object, const std::string& type) {
    if (!object.is_object()) return nullptr;
    if (const auto c = object.find("components"); c != object.end() && c->is_array()) {
        for (const qb::Json& component : *c)
            if (component.is_object() && component.value("type", "") == type) return &component;
    }
    if (const auto c = object.find("children"); c != object.end() && c->is_array()) {
        for (const qb::Json& child : *c)
            if (const qb::Json* found = FindComponent(child, type)) return found;
    }
    return nullptr;
}

qb::Json Component(const std::string& scene, const std::string& type) {
    const qb::Json doc = qb::LoadJsonFile(kAssets / "scenes" / scene);
    for (const qb::Json& root : doc.at("objects"))
        if (const qb::Json* found = FindComponent(root, type)) return *found;
    ADD_FAILURE() << scene << " has no " << type;
    return qb::Json::object();
}

class SkinCatalogue : public ::testing::Test {
  protected:
    const qb::Json catalogue =
        Component("LoadingScene.json", "PrefManager").value("skins", qb::Json::array());
    const qb::Json faces = Component("GamePlay.json", "ChangeDogFace");
};

TEST_F(SkinCatalogue, EverySkinForSaleHasItsArtInTheLevel) {
    ASSERT_GE(catalogue.size(), 12u);
    for (const char* field : {"dogSkins", "dogs", "eyeHole", "eyeL", "eyeR"})
        ASSERT_EQ(faces[field].size(), catalogue.size()) << "ChangeDogFace " << field;
    std::set<std::string> names;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const qb::Json& skin = catalogue[i];
        const std::string id = std::to_string(i + 1);
        SCOPED_TRACE("skin " + id);
        EXPECT_EQ(skin["id"], id) << "the level finds a skin's art at entry id - 1";
        EXPECT_TRUE(names.insert(skin["name"].get<std::string>()).second) << "a second name";
        EXPECT_EQ(skin["icon"], faces["dogs"][i]) << "the shop shows the face sprite's dog";
        for (const char* field : {"dogs", "eyeHole", "eyeL", "eyeR"}) {
            EXPECT_TRUE(
                fs::is_regular_file(kAssets / "sprites" / faces[field][i].get<std::string>()))
                << field << " " << faces[field][i];
        }
        // Every state the dog shows plays on the skin's own rig and sets a face at once.
        const auto rig = qb::RigData::Load(faces["dogSkins"][i].get<std::string>());
        const int face = rig->FindPart("face");
        ASSERT_GE(face, 0);
        for (int s = 0; s <= static_cast<int>(StateDog::None); ++s) {
            const std::string name = ChangeDogFace::AnimationOf(static_cast<StateDog>(s));
            if (name.empty()) continue;
            const qb::RigAnimation* animation = rig->FindAnimation(name);
            ASSERT_TRUE(animation) << rig->file() << " has no '" << name << "'";
            bool faceSet = false;
            for (const qb::RigTimeline& t : animation->timelines) {
                if (t.part != face || t.property != qb::RigProperty::Sprite) continue;
                faceSet = !t.curve.empty();
                const auto& sprite = rig->sprites().at(static_cast<size_t>(t.curve.Step(0.0f)));
                EXPECT_TRUE(fs::is_regular_file(kAssets / "sprites" / sprite))
                    << name << ": " << sprite;
            }
            EXPECT_TRUE(faceSet) << rig->file() << " '" << name << "' sets no face";
        }
    }
}

TEST_F(SkinCatalogue, PricesRiseFromFreeToWhatTheLevelsPay) {
    // The default is free; then each skin is dearer than the one before, the cheapest is
    // paid by the first map and the dearest by the levels shipped, without any ad.
    ASSERT_GE(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0]["price"], 0);
    EXPECT_EQ(catalogue[0]["status"], "Used");
    for (size_t i = 1; i < catalogue.size(); ++i) {
        EXPECT_GT(catalogue[i]["price"].get<int>(), catalogue[i - 1]["price"].get<int>())
            << "skin " << i + 1;
        EXPECT_EQ(catalogue[i]["status"], "Lock") << "skin " << i + 1;
    }
    const auto levels = static_cast<int>(LevelLayouts::Files(kAssets / "levels").size());
    EXPECT_LE(catalogue[1]["price"].get<int>(),
              GameRules::kLevelsPerMap * GameRules::kFirstWinGold);
    EXPECT_LE(catalogue.back()["price"].get<int>(), levels * GameRules::kFirstWinGold);
}

}  // namespace
