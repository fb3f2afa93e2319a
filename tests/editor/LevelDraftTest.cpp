/*
 * Checks the level editor's data side without any user interface: pieces and settings are edited
 * in a LevelDraft, whose steps can be undone, and then leave it either as a draft file or as a
 * level file. The level file is passed to the same LevelLayouts check whether it comes straight
 * from the draft or back from a share code. Faulty drafts and palettes must be refused with a
 * JsonError that points at the field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "TestTempFolder.h"
#include "content/GameSetup.h"
#include "editor/EditorPalette.h"
#include "editor/LevelDraft.h"
#include "level/LevelLayouts.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "share/ShareCode.h"

namespace {

using editor::DraftSettings;
using editor::EditorPalette;
using editor::LevelDraft;

const EditorPalette& Palette() {
    return EditorPalette::Default();
}

TEST(LevelDraft, EveryStepUndoesAndRedoesAndADragIsOneStep) {
    LevelDraft d(Palette());
    EXPECT_EQ(d.Place("dog", {0.2f, -4.8f}), 0);
    EXPECT_EQ(d.pieces()[0].position, (qb::Vec2{0.0f, -5.0f})) << "snapped to the half-unit grid";
    EXPECT_EQ(d.Place("hive", {9.0f, 9.0f}), 1);
    EXPECT_EQ(d.pieces()[1].position, (qb::Vec2{LevelDraft::kHalfWidth, LevelDraft::kTop}))
        << "kept inside the area pieces may stand in";
    // An unknown kind gives -1 and records no step: the six undos below cover two placements, one
    // drag, two turns and one removal, and the seventh finds nothing.
    EXPECT_EQ(d.Place("no such piece", {0, 0}), -1);

    // The last argument marks the start of a drag. The moves passing false join the step it
    // opened, so a single undo goes back to where the piece stood before the drag.
    d.Move(1, {1.1f, 2.0f}, true);
    d.Move(1, {1.4f, 2.2f}, false);
    d.Move(1, {-1.3f, 2.6f}, false);
    // One turn is 15 degrees and the angle wraps, so a turn back from 0 gives 345, not -15.
    d.Rotate(1, -1);
    EXPECT_EQ(d.pieces()[1].rotation, 345);
    d.Rotate(1, 1);
    EXPECT_EQ(d.pieces()[1].rotation, 0);
    // Indices close up after a removal: the hive, so far piece 1, is now piece 0, and the undo
    // puts the dog back in front of it.
    d.Remove(0);
    ASSERT_EQ(d.pieces().size(), 1u);

    EXPECT_TRUE(d.Undo());  // the removal
    EXPECT_EQ(d.pieces().size(), 2u);
    EXPECT_TRUE(d.Undo());  // both turns
    EXPECT_TRUE(d.Undo());
    // The drag ended at (-1.3, 2.6), which the half-unit grid turns into (-1.5, 2.5).
    EXPECT_EQ(d.pieces()[1].position, (qb::Vec2{-1.5f, 2.5f}));
    EXPECT_TRUE(d.Undo());  // the whole drag
    EXPECT_EQ(d.pieces()[1].position, (qb::Vec2{LevelDraft::kHalfWidth, LevelDraft::kTop}));
    EXPECT_TRUE(d.Undo());
    EXPECT_TRUE(d.Undo());
    EXPECT_TRUE(d.pieces().empty());
    EXPECT_FALSE(d.Undo());

    // Three steps forward again: the dog, the hive and the whole drag. The turns and the removal
    // are still waiting to be redone when the next placement discards them.
    EXPECT_TRUE(d.Redo());
    EXPECT_TRUE(d.Redo());
    EXPECT_TRUE(d.Redo());
    EXPECT_EQ(d.pieces()[1].position, (qb::Vec2{-1.5f, 2.5f}));
    d.Place("stone_1", {0, 0});  // a new step drops what could be redone
    EXPECT_FALSE(d.CanRedo());

    DraftSettings s;
    // Out of range on purpose: values are clamped, not refused. 99 bees become 20, and both star
    // lengths come down to the maximum of 6.
    s.bees = 99;
    s.maxLength = 6;
    s.length2Star = 9;
    s.length3Star = 7;
    d.SetSettings(s);
    EXPECT_EQ(d.settings().bees, 20);
    EXPECT_FLOAT_EQ(d.settings().length2Star, 6.0f) << "no star length above the limit";
    EXPECT_FLOAT_EQ(d.settings().length3Star, 6.0f);
    // A change of settings is a step like any other, and one undo takes back all its fields
    // together.
    EXPECT_TRUE(d.Undo());
    EXPECT_EQ(d.settings().bees, DraftSettings{}.bees);
}

TEST(LevelDraft, APieceIsPickedByItsTurnedPicture) {
    LevelDraft d(Palette());
    d.Place("plank", {0, 0});  // 3 x 0.3
    // The plank reaches 1.5 to each side but only 0.15 up and down, so 1.4 along it hits and 1.2
    // above it misses. Six turns make 90 degrees and swap the two results.
    EXPECT_EQ(d.PieceAt({1.4f, 0.0f}), 0);
    EXPECT_EQ(d.PieceAt({0.0f, 1.2f}), -1);
    d.Rotate(0, 6);  // upright
    EXPECT_EQ(d.PieceAt({1.4f, 0.0f}), -1);
    EXPECT_EQ(d.PieceAt({0.0f, 1.2f}), 0);
    d.Place("stone_1", {0, 0});
    EXPECT_EQ(d.PieceAt({0.0f, 0.1f}), 1) << "the piece placed last is on top";
}

// Shared setup for tests that hand a draft's level file to the loader's check. The components are
// registered before the templates are loaded, because the loading is given that registry.
class MadeLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        content::RegisterGameComponents();
        templates.LoadFolder((qb::AssetsDir() / "templates").string(),
                             qb::ComponentRegistry::Global());
    }
    qb::Runtime rt;
    qb::TemplateLibrary templates;
};

TEST_F(MadeLevel, EveryPieceOfThePaletteMakesALevelTheLoaderAccepts) {
    LevelDraft d(Palette());
    EXPECT_EQ(d.Problem(), "Place a dog.");
    d.Place("dog", {0, -5});
    EXPECT_EQ(d.Problem(), "Place a hive.");
    float x = -3.0f;
    // Each kind is placed once and turned by one step, so that the level file has to carry a
    // rotation for all of them.
    for (const editor::PieceKind& kind : Palette().pieces()) {
        const int i = d.Place(kind.id, {x, 1.0f});
        d.Rotate(i, 1);
        x += 0.5f;
    }
    EXPECT_EQ(d.Problem(), "");
    const qb::Json file = d.ToLevelFile();
    EXPECT_EQ(LevelLayouts::Check(file, "made.json", &templates), "");
    const qb::Json& map = file["layout"]["components"][0];
    // Ids follow the order of placement, starting at p1: p1 is the dog placed by hand and p2 the
    // first piece from the palette loop. Reordering the palette file would therefore change the
    // ids expected here.
    EXPECT_EQ(map["dogs"], (qb::Json::array({{{"ref", "p1"}}, {{"ref", "p2"}}})));
    EXPECT_EQ(map["beeBoxes"].size(), 2u);
    EXPECT_EQ(map["hedgehog"], (qb::Json::array({{{"ref", "p5"}}})));
    EXPECT_EQ(map["blocksCanFall"].size(), 2u);
    // Making and checking the level file must work on data alone and create no object in the
    // runtime.
    EXPECT_EQ(rt.objectCount(), 0u);
}

TEST_F(MadeLevel, AThirtyPieceLevelSharesInUnder600CharactersAndComesBackWhole) {
    LevelDraft d(Palette());
    const auto& kinds = Palette().pieces();
    for (int i = 0; i < 30; ++i) {
        // Positions lie on the half-unit grid already, so snapping leaves them alone. 13 columns
        // and 17 rows share no factor, so the 30 pieces get 30 different places, which keeps the
        // code from being short just through repetition.
        const int placed = d.Place(kinds[size_t(i) % kinds.size()].id,
                                   {-3.0f + 0.5f * float(i % 13), -5.0f + 0.5f * float(i % 17)});
        d.Rotate(placed, i % 5);
    }
    const qb::Json file = d.ToLevelFile();
    const std::string code = ShareCode::Encode(file);
    EXPECT_LT(code.size(), 600u);
    std::string error;
    const std::optional<qb::Json> back = ShareCode::Decode(code, error);
    ASSERT_TRUE(back) << error;
    // Compares the complete document, so a field lost or rounded on the way through the code would
    // show.
    EXPECT_EQ(*back, file);
    EXPECT_EQ(LevelLayouts::Check(*back, "shared.json", &templates), "");
}

TEST(LevelDraft, ADraftFileComesBackAsItWasAndADamagedOneChangesNothing) {
    LevelDraft d(Palette());
    d.Place("dog", {1, -5});
    d.Place("hive_left", {2, 3});
    d.Rotate(1, 3);
    DraftSettings s;
    s.bees = 9;
    s.kingBee = true;
    d.SetSettings(s);
    LevelDraft back(Palette());
    back.FromJson(d.ToJson(), "draft.json");
    EXPECT_EQ(back.pieces(), d.pieces());
    EXPECT_EQ(back.settings(), d.settings());
    EXPECT_FALSE(back.CanUndo()) << "a loaded draft starts a fresh history";

    const struct {
        const char* name;
        std::function<void(qb::Json&)> edit;
        // A part of the message is enough. The first case also spells out the file name in front
        // of the pointer, which the others leave out.
        const char* expected;
    } faults[] = {
        {"unknown piece", [](qb::Json& j) { j["pieces"][0]["kind"] = "dragon"; },
         "draft.json: /pieces/0/kind: expected a piece of the palette, got 'dragon'"},
        {"odd rotation", [](qb::Json& j) { j["pieces"][1]["rotation"] = 50; },
         "/pieces/1/rotation: expected a multiple of 15"},
        {"another version", [](qb::Json& j) { j["version"] = 7; }, "/version: expected 1"},
        {"bees out of range", [](qb::Json& j) { j["settings"]["bees"] = 500; }, "/settings/bees"},
        {"position not a pair", [](qb::Json& j) { j["pieces"][0]["position"] = "left"; },
         "/pieces/0/position"},
        {"unknown field", [](qb::Json& j) { j["settings"]["lasers"] = true; },
         "unknown field 'lasers'"},
    };
    for (const auto& f : faults) {
        // A fresh copy for each fault, so that the edits do not add up and each message comes from
        // its own fault.
        qb::Json doc = d.ToJson();
        f.edit(doc);
        LevelDraft target(Palette());
        // The target holds a piece beforehand, so a load that fails halfway can be told from one
        // that left the draft as it was.
        target.Place("stone_1", {0, 0});
        try {
            target.FromJson(doc, "draft.json");
            // Reached only if the faulty file was accepted. It notes the failure without leaving
            // the loop, so the remaining faults are still tried.
            ADD_FAILURE() << f.name << ": accepted";
        } catch (const qb::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(f.expected), std::string::npos)
                << f.name << ": " << e.what();
        }
        ASSERT_EQ(target.pieces().size(), 1u) << f.name;
        EXPECT_EQ(target.pieces()[0].kind, "stone_1") << f.name;
    }
}

TEST(EditorPalette, AFaultyPaletteFileIsNamedWithItsPointer) {
    qb::test::TempFolder tmp;
    const auto file = tmp.Path() / "palette.json";
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"frame": [], "pieces": []})", "p.json: /pieces: expected at least one piece"},
        {R"({"frame": [], "pieces": [{"id": "a", "label": "A", "role": "monster", "icon": "x.svg", "size": [1, 1], "object": {}}]})",
         "p.json: /pieces/0/role: expected one of"},
        {R"({"frame": [], "pieces": [{"id": "a", "label": "A", "role": "dog", "icon": "x.svg", "size": [1, 1], "object": {"name": "x"}}]})",
         "/pieces/0/object/name: is set by the editor"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, and the temporary stream closes it before Load reads
        // it.
        std::ofstream(file) << c.text;
        try {
            // Messages carry the name given as second argument, not the path on disk, which is why
            // the expected texts begin with p.json although the file is called palette.json.
            EditorPalette::Load(file, "p.json");
            ADD_FAILURE() << c.text;
        } catch (const qb::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
