/*
 * Checks how a folder of JSON recipes becomes named clips, and when their samples are made.
 * LoadFolder reads the recipes, keeps the good ones and collects a message for a bad one; its
 * result is false if something went wrong, even when clips were added. Samples are rendered later,
 * by the first read or by the background worker, and copies of a clip or of the library share that
 * result.
 */
#include <gtest/gtest.h>

#include "TestTempFolder.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

#include <nlohmann/json.hpp>

namespace {

using qb::test::TempFolder;

constexpr const char* kTone = R"({"voices": [{"wave": "sine", "note": "C5", "duration": 0.05}]})";

TEST(ClipLibrary, LoadsGoodRecipesAndReportsBadOnesWithoutAClip) {
    const TempFolder folder;
    folder.Write("Draw.json", kTone);
    folder.Write("26451 Cartoon proud woman laughter-full.json", kTone);
    // A sine voice without a pitch: valid JSON but not a valid recipe, so the error names the file
    // and the place in it.
    const auto bad = folder.Write("Buy.json", R"({"voices": [{"wave": "sine", "duration": 1}]})");
    folder.Write("notes.txt", "not a recipe");

    qb::ClipLibrary library;
    EXPECT_FALSE(library.LoadFolder(folder.Path()));
    // One error for four files: notes.txt is passed over without a complaint.
    ASSERT_EQ(library.Errors().size(), 1u);
    EXPECT_EQ(library.Errors()[0],
              bad.string() + ": /voices/0/note: expected a pitch: note (like C5) or freq (Hz)");

    ASSERT_EQ(library.Clips().size(), 2u);
    // Clips come in name order, not in the order written above; the digit sorts before the letter.
    EXPECT_EQ(library.Clips()[0]->Name(), "26451 Cartoon proud woman laughter-full");
    EXPECT_EQ(library.Clips()[1]->Name(), "Draw");
    EXPECT_NE(library.Find("26451 Cartoon proud woman laughter-full"), nullptr);
    EXPECT_EQ(library.Find("Buy"), nullptr);
    // Lookup is exact; matching without regard to case belongs to the game.
    EXPECT_EQ(library.Find("draw"), nullptr);
    EXPECT_EQ(library.Find("Draw "), nullptr);

    // Loading the same folder again adds nothing under names already taken.
    const qb::AudioClip* draw = library.Find("Draw");
    EXPECT_FALSE(library.LoadFolder(folder.Path()));
    EXPECT_EQ(library.Clips().size(), 2u);
    // The same pointer as before, so a second load neither replaces nor moves a clip that a caller
    // already holds.
    EXPECT_EQ(library.Find("Draw"), draw);
}

TEST(ClipLibrary, AMissingFolderIsAnError) {
    const TempFolder folder;
    qb::ClipLibrary library;
    EXPECT_FALSE(library.LoadFolder(folder.Path() / "nowhere"));
    ASSERT_EQ(library.Errors().size(), 1u);
    // rfind from position 0 matches at the start alone, which leaves the end of the message open.
    EXPECT_EQ(library.Errors()[0].rfind(
                  (folder.Path() / "nowhere").string() + ": expected a folder of sound recipes", 0),
              0u);
    EXPECT_TRUE(library.Clips().empty());
}

TEST(ClipLibrary, ClipsRenderWhenFirstReadOrOnTheWorkerWithTheSameSamples) {
    constexpr const char* kChord =
        R"({"voices": [{"wave": "square", "note": "G4", "duration": 0.3},
                       {"wave": "noise", "seed": 7, "duration": 0.2}]})";
    const TempFolder folder;
    folder.Write("Draw.json", kTone);
    folder.Write("Win.json", kChord);
    // Renders straight from the recipe, bypassing the library, to give the reference samples for
    // both ways below.
    auto eager = [](const char* json, const char* name) {
        qb::SoundRecipe recipe;
        std::string error;
        EXPECT_TRUE(qb::SoundRecipe::Parse(nlohmann::json::parse(json), name, recipe, error));
        return qb::Synth::Render(recipe, name);
    };

    qb::ClipLibrary library;
    ASSERT_TRUE(library.LoadFolder(folder.Path()));
    const qb::AudioClip& draw = *library.Clips()[0];
    // Must come before any call to Samples, which would render the clip. The channel count is
    // known without rendering.
    EXPECT_FALSE(draw.Rendered());
    EXPECT_EQ(draw.Channels(), 1);
    // Reading renders; a copy shares the samples rather than rendering again.
    const qb::AudioClip copy = draw;
    // Read through the copy on purpose: the original must then count as rendered too.
    EXPECT_EQ(copy.Samples(), eager(kTone, "Draw").Samples());
    EXPECT_TRUE(draw.Rendered());
    // Compares addresses, since equal contents would not rule out a second rendering.
    EXPECT_EQ(&copy.Samples(), &draw.Samples());
    EXPECT_EQ(copy.Id(), draw.Id());

    // The worker and this thread may both ask for a clip; it renders once, the same.
    library.RenderInBackground();
    const qb::ClipLibrary copyOfLibrary = library;  // shares the worker
    // Whichever thread gets to Win first, this read returns complete samples, and the copied
    // library must see its clip as rendered afterwards.
    EXPECT_EQ(library.Clips()[1]->Samples(), eager(kChord, "Win").Samples());
    EXPECT_TRUE(copyOfLibrary.Clips()[1]->Rendered());
}

}  // namespace
