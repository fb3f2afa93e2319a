#include <gtest/gtest.h>

#include "TestTempFolder.h"
#include "platform/audio/ClipLibrary.h"

namespace {

using qb::test::TempFolder;

constexpr const char* kTone = R"({"voices": [{"wave": "sine", "note": "C5", "duration": 0.05}]})";

TEST(ClipLibrary, LoadsGoodRecipesAndReportsBadOnesWithoutAClip) {
    const TempFolder folder;
    folder.Write("Draw.json", kTone);
    folder.Write("26451 Cartoon proud woman laughter-full.json", kTone);
    const auto bad = folder.Write("Buy.json", R"({"voices": [{"wave": "sine", "duration": 1}]})");
    folder.Write("notes.txt", "not a recipe");

    qb::ClipLibrary library;
    EXPECT_FALSE(library.LoadFolder(folder.Path()));
    ASSERT_EQ(library.Errors().size(), 1u);
    EXPECT_EQ(library.Errors()[0],
              bad.string() + ": /voices/0/note: expected a pitch: note (like C5) or freq (Hz)");

    ASSERT_EQ(library.Clips().size(), 2u);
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
    EXPECT_EQ(library.Find("Draw"), draw);
}

TEST(ClipLibrary, AMissingFolderIsAnError) {
    const TempFolder folder;
    qb::ClipLibrary library;
    EXPECT_FALSE(library.LoadFolder(folder.Path() / "nowhere"));
    ASSERT_EQ(library.Errors().size(), 1u);
    EXPECT_EQ(library.Errors()[0].rfind(
                  (folder.Path() / "nowhere").string() + ": expected a folder of sound recipes", 0),
              0u);
    EXPECT_TRUE(library.Clips().empty());
}

}  // namespace
