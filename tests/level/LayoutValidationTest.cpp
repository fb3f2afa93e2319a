/*
 * Checks the validation of level files by writing them to a temporary folder and reading them back
 * through LevelLayouts. One sound layout is the base: it must validate and spawn, and a table of
 * edits then breaks it in one way at a time. Each fault has to give exactly one message with file,
 * JSON pointer and expectation, and spawning the same layout must fail with the same message.
 * After each check and each failed spawn the runtime must hold no objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TestTempFolder.h"
#include "hazards/HazardsComponents.h"
#include "level/LevelComponents.h"
#include "level/LevelLayouts.h"
#include "level/MapController.h"
#include "platform/app/EngineComponents.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"

namespace {

namespace fs = std::filesystem;

// A sound layout: one hive, one dog spot, sensible star lengths.
qb::Json GoodLevel() {
    // The fault table relies on these values. The star lengths rise (5 < 8 < 12), and Hive1 has
    // the sprite, polygon and child object that the hive checks ask for. A change that makes this
    // layout unsound would add a second error to each case.
    return qb::ParseJson(R"({
      "description": "roof over the dog",
      "layout": {
        "components": [
          {"type": "MapController", "beeBoxes": [{"ref": "Hive1"}], "dogs": [{"ref": "Spot1"}],
           "numberOfBees": 4, "_timePlay": 7, "_maxLength": 12, "_length2Star": 8,
           "_length3Star": 5}
        ],
        "children": [
          {"name": "Hive1", "position": [0, 4], "children": [{"name": "Holder"}],
           "components": [{"type": "SpriteRenderer", "sprite": "hive/hive.svg", "size": [0.8, 0.9]},
                          {"type": "PolygonCollider2D",
                           "points": [[-0.4, -0.4], [0.4, -0.4], [0.4, 0.4], [-0.4, 0.4]]}]},
          {"name": "Spot1", "position": [0, -3]}
        ]
      }
    })",
                         "good");
}

// Returns a reference, so an edit through it changes the level itself. The fixed positions used
// here and in the two helpers below also appear in the expected pointers, such as
// /layout/components/0, so keep the order of components and children.
qb::Json& Map(qb::Json& level) {
    return level["layout"]["components"][0];
}
qb::Json& Hive(qb::Json& level) {
    return level["layout"]["children"][0];
}
qb::Json& Spot(qb::Json& level) {
    return level["layout"]["children"][1];
}

class LayoutValidation : public ::testing::Test {
  protected:
    // Layouts name their components by type, so the types are registered before a file is checked
    // or spawned.
    void SetUp() override {
        qb::RegisterEngineComponents();
        RegisterLevelComponents();
        RegisterHazardsComponents();
        folder = temp_.Path();
    }

    void Write(int level, const std::string& text) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before Validate reads it. Writing the same level number again replaces the old
        // content.
        std::ofstream(folder / ("level" + std::to_string(level) + ".json")) << text;
    }
    // One string per fault; an empty list means that the folder is sound.
    std::vector<std::string> Validate() const { return LevelLayouts::Validate(folder, &templates); }

    // Members are destroyed in reverse order, so the runtime, declared first, outlives the
    // template library and the folder.
    qb::Runtime rt;
    qb::TemplateLibrary templates;
    qb::test::TempFolder temp_;
    fs::path folder;
};

TEST_F(LayoutValidation, SoundLayoutBuildsWithItsReferencesAndNoHookRunsDuringChecks) {
    Write(1, GoodLevel().dump());
    EXPECT_TRUE(Validate().empty());
    EXPECT_EQ(rt.objectCount(), 0u) << "the check leaves nothing behind";

    const auto layouts = LevelLayouts::Load(folder, &templates);
    ASSERT_EQ(layouts.size(), 1u);
    qb::GameObject* go = layouts[0].Spawn();
    ASSERT_NE(go, nullptr);
    // The layout carries no name of its own at the top; the spawned object is called after the
    // number in the file name.
    EXPECT_EQ(go->name, "Level1");
    const auto* map = go->GetComponent<MapController>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->beeBoxes.size(), 1u);
    EXPECT_EQ(map->beeBoxes[0]->name, "Hive1");
    EXPECT_EQ(map->numberOfBees, 4);
    EXPECT_FLOAT_EQ(map->_maxLength, 12.0f);
}

struct Fault {
    const char* name;
    // Receives a fresh copy of the sound layout, so edits do not add up from case to case. An edit
    // must break one rule only, because the loop accepts exactly one error.
    std::function<void(qb::Json&)> edit;
    const char* expected;  // fragment of "file: /pointer: message"
};

TEST_F(LayoutValidation, FaultsNameTheFileThePointerAndWhatWasExpected) {
    const Fault faults[] = {
        {"no hive", [](qb::Json& l) { Map(l)["beeBoxes"] = qb::Json::array(); },
         "/layout/components/0/beeBoxes: expected at least one hive"},
        {"only an empty hive slot", [](qb::Json& l) { Map(l)["beeBoxes"] = {nullptr}; },
         "/layout/components/0/beeBoxes: expected at least one hive"},
        {"no dog spot", [](qb::Json& l) { Map(l).erase("dogs"); },
         "/layout/components/0/dogs: expected at least one dog spot"},
        {"unknown component",
         [](qb::Json& l) {
             // Appended behind the MapController, so the pointer ends in components/1.
             l["layout"]["components"].push_back({{"type", "MapControler"}});
         },
         "/layout/components/1/type: expected a known component type, got 'MapControler'"},
        {"unknown field", [](qb::Json& l) { Map(l)["numberOfBee"] = 3; },
         "/layout/components/0/numberOfBee: unknown field 'numberOfBee'"},
        {"reference to no object",
         [](qb::Json& l) {
             Map(l)["dogs"] = {{{"ref", "Spot9"}}};
         },
         "/layout/components/0/dogs/0: expected a reference to an object, no object 'Spot9'"},
        {"fractional bee count", [](qb::Json& l) { Map(l)["numberOfBees"] = 2.5; },
         "/layout/components/0/numberOfBees"},
        {"negative attack time", [](qb::Json& l) { Map(l)["_timePlay"] = -1; },
         "/layout/components/0/_timePlay"},
        {"text for a number", [](qb::Json& l) { Map(l)["_maxLength"] = "12"; },
         "/layout/components/0/_maxLength"},
        {"two-star length under the three-star one",
         [](qb::Json& l) { Map(l)["_length2Star"] = 4; },
         "/layout/components/0/_length2Star: expected a length above _length3Star"},
        {"limit under the two-star length", [](qb::Json& l) { Map(l)["_maxLength"] = 8; },
         "/layout/components/0/_maxLength: expected a length above _length2Star"},
        {"special bee without a holder",
         [](qb::Json& l) {
             Map(l)["kingBee"] = true;
             l["layout"]["children"][0].erase("children");
         },
         "/layout/components/0/beeBoxes/0: expected the first hive to have a child object"},
        {"second special bee's hive without a holder",
         [](qb::Json& l) {
             // Two special bees need the first two hives to have a child. The empty slot is
             // skipped when hives are counted, so Hive2 is the second hive, yet the pointer keeps
             // its place in the array, index 2. Hive1 still has its Holder, so Hive2 is the one
             // reported.
             Map(l)["largeBee"] = true;
             Map(l)["kingBee"] = true;
             Map(l)["beeBoxes"] = {{{"ref", "Hive1"}}, nullptr, {{"ref", "Hive2"}}};
             qb::Json second = Hive(l);
             second["name"] = "Hive2";
             second.erase("children");
             l["layout"]["children"].push_back(second);
         },
         "/layout/components/0/beeBoxes/2: expected the second hive to have a child object"},
        {"no MapController", [](qb::Json& l) { l["layout"]["components"] = qb::Json::array(); },
         "/layout/components: expected a MapController component"},
        {"unknown top-level field", [](qb::Json& l) { l["solution"] = 1; },
         "unknown field 'solution'"},
        {"laser without its lower anchor",
         [](qb::Json& l) {
             l["layout"]["children"][1]["components"] = {
                 {{"type", "CreateLazer"}, {"upObj", {{"ref", "Hive1"}}}, {"downObj", nullptr}}};
         },
         "/layout/children/1/components/0/downObj: expected a reference to the object at the "
         "beam's lower end (field 'downObj' of CreateLazer)"},
        {"water without its level",
         [](qb::Json& l) {
             l["layout"]["children"][1]["components"] = {
                 {{"type", "WaterFloating"}, {"FloatingObjsTag", "Float"}}};
         },
         "/layout/children/1/components/0/waterLevel: expected the height of the water"},
        {"water lift with no height",
         [](qb::Json& l) {
             // The water level is given this time, which leaves the zero lift height as the single
             // fault.
             l["layout"]["children"][1]["components"] = {{{"type", "WaterFloating"},
                                                          {"waterLevel", 1},
                                                          {"floatHeight", 0},
                                                          {"FloatingObjsTag", "Float"}}};
         },
         "/layout/children/1/components/0/floatHeight"},
        {"push machine without its part",
         [](qb::Json& l) {
             l["layout"]["children"][1]["components"] = {
                 {{"type", "PushMachine"}, {"firstSpeed", 1}}};
         },
         "/layout/children/1/components/0/pushObj: expected a reference to the part"},
        // Values that would load but make no playable level, or trip the physics engine.
        {"zero box size",
         [](qb::Json& l) {
             // The pointer goes down to the single number: size/0 is the zero width, while the
             // height of 1 is accepted.
             Spot(l)["components"] = {{{"type", "BoxCollider2D"}, {"size", {0, 1}}}};
         },
         "/layout/children/1/components/0/size/0: expected a number above 0 and at most 1000"},
        {"negative sprite size",
         [](qb::Json& l) {
             Hive(l)["components"][0]["size"] = {-1, 1};
         },
         "/layout/children/0/components/0/size/0: expected a number above 0"},
        {"box size of 1e30",
         [](qb::Json& l) {
             Spot(l)["components"] = {{{"type", "BoxCollider2D"}, {"size", {1, 1e30}}}};
         },
         "/layout/children/1/components/0/size/1: expected a number"},
        {"mass 0",
         [](qb::Json& l) {
             Spot(l)["components"] = {{{"type", "Rigidbody2D"}, {"mass", 0}}};
         },
         "/layout/children/1/components/0/mass: expected a number above 0"},
        {"gravity scale 1e30",
         [](qb::Json& l) {
             Spot(l)["components"] = {{{"type", "Rigidbody2D"}, {"gravityScale", 1e30}}};
         },
         "/layout/children/1/components/0/gravityScale: expected a number from -100 to 100"},
        {"scale 0", [](qb::Json& l) { Spot(l)["scale"] = 0; },
         "/layout/children/1/scale: expected a scale from 0.001 to 1000"},
        {"object far outside the world",
         [](qb::Json& l) {
             Spot(l)["position"] = {0, -5000};
         },
         "/layout/children/1/position: expected a place within 100 m of the level's centre"},
        {"outside through a parent's scale",
         [](qb::Json& l) {
             // The scale of 500 is within its own range, and so is the child's local position.
             // Together they put the child 500 * 1 above a hive at height 4, at 504 m, so the
             // check must work with world positions.
             Hive(l)["scale"] = 500;
             Hive(l)["children"][0]["position"] = {0, 1};
         },
         "/layout/children/0/children/0/position: expected a place within 100 m"},
        {"one name for two objects a reference may mean",
         [](qb::Json& l) {
             // A second Spot1 is a fault because the dogs list refers to that name. The error
             // therefore points at the reference and not at the new object.
             l["layout"]["children"].push_back({{"name", "Spot1"}});
         },
         "/layout/components/0/dogs/0: expected a reference to one object, 2 objects are named "
         "'Spot1'"},
        {"hive reference to a non-hive object",
         [](qb::Json& l) {
             Map(l)["beeBoxes"] = {{{"ref", "Spot1"}}};
         },
         "/layout/components/0/beeBoxes/0: expected a hive (an object with a sprite and a "
         "polygon collider), 'Spot1' has no sprite"},
        {"one-point polygon",
         [](qb::Json& l) {
             Hive(l)["components"][1]["points"] = {{0, 0}};
         },
         "/layout/children/0/components/1/points: expected an outline of 3 to 1000 points"},
        {"self-crossing polygon",
         [](qb::Json& l) {
             // Edge 0 runs from (0, 0) to (1, 1) and edge 2 from (1, 0) to (0, 1); they meet at
             // (0.5, 0.5).
             Hive(l)["components"][1]["points"] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
         },
         "/layout/children/0/components/1/points: expected an outline that does not cross "
         "itself, edges 0 and 2 cross"},
        {"no bee count", [](qb::Json& l) { Map(l).erase("numberOfBees"); },
         "/layout/components/0/numberOfBees: expected the number of bees"},
        {"eight hives",
         [](qb::Json& l) {
             // Seven more references to the one hive already listed make eight entries. Repeating
             // Hive1 is enough, since the limit counts entries and not different objects.
             for (int i = 0; i < 7; ++i)
                 Map(l)["beeBoxes"].push_back({{"ref", "Hive1"}});
         },
         "/layout/components/0/beeBoxes: expected at most 7 hives"},
        {"20000 objects",
         [](qb::Json& l) {
             // The level's root, Hive1, its Holder and Spot1 are the first four objects, so child
             // index 2 is the fifth and index 498 the 501st, the first one over the limit. The one
             // expected error shows that the check stops there instead of reporting each further
             // object.
             for (int i = 0; i < 20000; ++i)
                 l["layout"]["children"].push_back({{"name", "B" + std::to_string(i)}});
         },
         "/layout/children/498: expected at most 500 objects in a layout"},
        {"20000-point polygon",
         [](qb::Json& l) {
             // 20000 steps of 3.1e-4 rad make 6.2 rad, just short of a full turn of about 6.283,
             // so the ring does not cross itself. The expected message is the limit of 5000
             // points, although the outline also exceeds the 1000 allowed for a single one.
             qb::Json ring = qb::Json::array();
             for (int i = 0; i < 20000; ++i)
                 ring.push_back({std::cos(i * 3.1e-4), std::sin(i * 3.1e-4)});
             Spot(l)["components"] = {{{"type", "PolygonCollider2D"}, {"points", ring}}};
         },
         "/layout/children/1/components: expected at most 5000 outline points"},
    };
    for (const Fault& f : faults) {
        qb::Json level = GoodLevel();
        f.edit(level);
        Write(1, level.dump());
        const auto errors = Validate();
        // An ASSERT and not an EXPECT: the lines below read errors[0], which does not exist if the
        // fault went unnoticed.
        ASSERT_EQ(errors.size(), 1u) << f.name;
        EXPECT_NE(errors[0].find((folder / "level1.json").string() + ": "), std::string::npos)
            << f.name << ": " << errors[0];
        EXPECT_NE(errors[0].find(f.expected), std::string::npos) << f.name << ": " << errors[0];
        EXPECT_EQ(rt.objectCount(), 0u) << f.name << ": nothing half-built is left";

        // Spawning the faulty layout in play gives no object and says why.
        const auto layouts = LevelLayouts::Load(folder, &templates);
        // Load still returns an entry for the faulty file; it is Spawn that refuses. LastError has
        // to match the validator's text exactly, so the game and the check name a fault in the
        // same words.
        EXPECT_EQ(layouts[0].Spawn(), nullptr) << f.name;
        EXPECT_EQ(LevelLayouts::LastError(), errors[0]) << f.name;
        EXPECT_EQ(rt.objectCount(), 0u) << f.name;
    }
}

TEST_F(LayoutValidation, HardModeNeedsNoLimitAndFilesMustNotSkipANumber) {
    qb::Json hard = GoodLevel();
    Map(hard)["hardMode"] = true;
    // A maximum of 0 is below the two-star length of 8 and would be a fault in a normal level;
    // hard mode lifts that rule.
    Map(hard)["_maxLength"] = 0;
    Write(1, hard.dump());
    EXPECT_TRUE(Validate().empty());

    // Levels 1 and 3 are sound, so the gap at 2 is the single error.
    Write(3, GoodLevel().dump());
    const auto errors = Validate();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("level2.json is missing"), std::string::npos) << errors[0];

    // Fills the gap with text that is not JSON. The missing-file error gives way to a parse error,
    // and the sound files on either side add none.
    Write(2, "{ not json");
    const auto parse = Validate();
    ASSERT_EQ(parse.size(), 1u);
    EXPECT_NE(parse[0].find("level2.json: parse error"), std::string::npos) << parse[0];
}

}  // namespace
