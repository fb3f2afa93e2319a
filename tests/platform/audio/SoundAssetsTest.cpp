// Renders the game's own recipes from assets/sounds and checks what a listener would:
// every clip the game asks for exists, is audible, unclipped, of a sensible length, and
// the music loop has no seam.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/ClipLibrary.h"

namespace {

const qb::ClipLibrary& Library() {
    static const qb::ClipLibrary library = [] {
        qb::ClipLibrary l;
        l.LoadFolder();
        return l;
    }();
    return library;
}

TEST(SoundAssets, EveryRecipeLoads) {
    for (const std::string& error : Library().Errors())
        ADD_FAILURE() << error;
}

TEST(SoundAssets, EveryEffectTheGameRequestsIsShortLoudEnoughAndUnclipped) {
    const char* effects[] = {"Button_Click_Tavik",
                             "Draw",
                             "Draw_Done",
                             "Sound_Bee",
                             "Bee_Attack",
                             "Lose_1",
                             "Done",
                             "26451 Cartoon proud woman laughter-full",
                             "Coin_1",
                             "Coin_2",
                             "Star",
                             "Buy"};
    for (const char* name : effects) {
        const qb::AudioClip* clip = Library().Find(name);
        ASSERT_NE(clip, nullptr) << name;
        if (std::string(name) == "Draw") {
            // Asked for on every frame of a stroke: each copy ends before the next begins.
            EXPECT_LT(clip->Seconds(), 1.0 / 60.0) << name;
        } else {
            EXPECT_GE(clip->Seconds(), 0.02) << name;
        }
        EXPECT_LE(clip->Seconds(), 2.0) << name;
        EXPECT_GE(clip->PeakDb(), -12.0) << name;
        EXPECT_LE(clip->PeakDb(), -1.0) << name;  // headroom for overlapping effects
        // Effects start and end at silence: no click when they start or are cut off.
        const auto& s = clip->Samples();
        for (int c = 0; c < clip->Channels(); ++c) {
            EXPECT_LT(std::abs(s[size_t(c)]), 330) << name;
            EXPECT_LT(std::abs(s[s.size() - size_t(clip->Channels() - c)]), 330) << name;
        }
    }
}

TEST(SoundAssets, TheMusicLoopsWithoutASeam) {
    const qb::AudioClip* music = Library().Find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->Seconds(), 10.0);
    EXPECT_LE(music->Seconds(), 20.0);
    EXPECT_LE(music->PeakDb(), -1.0);
    EXPECT_GE(music->PeakDb(), -12.0);

    // Going from the last frame to the first must be no bigger a step than the loop's own
    // steps next to the seam.
    const auto& s = music->Samples();
    const int ch = music->Channels();
    const size_t frames = music->Frames();
    for (int c = 0; c < ch; ++c) {
        auto at = [&](size_t frame) { return int(s[(frame % frames) * ch + c]); };
        int nearby = 0;
        for (size_t f = frames - 64; f < frames + 64; ++f) {
            if (f != frames - 1) nearby = std::max(nearby, std::abs(at(f + 1) - at(f)));
        }
        EXPECT_LE(std::abs(at(0) - at(frames - 1)), std::max(2 * nearby, 64)) << "channel " << c;
    }
}

}  // namespace
