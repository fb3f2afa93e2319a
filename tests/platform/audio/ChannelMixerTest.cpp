/*
 * Checks the arithmetic and channel rules of the mixer by reading the samples it produces, with no
 * sound device involved. Clips of constant level go in through PlayMusic and PlayEffect, Mix pulls
 * a number of frames, and the expected sums are worked out by hand. Output is interleaved stereo,
 * so frame n has its left sample at index 2n and its right one at 2n + 1. The mixer keeps its
 * place between Mix calls, so the order of requests and mixes within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/ChannelMixer.h"

namespace {

// A clip holding one value for `frames` frames (mono) or a left/right pair (stereo).
qb::AudioClip Level(int16_t left, size_t frames, int16_t right = 0, int channels = 1,
                    int rate = qb::AudioClip::kSampleRate) {
    std::vector<int16_t> samples;
    for (size_t i = 0; i < frames; ++i) {
        samples.push_back(left);
        if (channels == 2) samples.push_back(right);
    }
    return qb::AudioClip("level", channels, std::move(samples), rate);
}

std::vector<int16_t> Mix(qb::ChannelMixer& m, size_t frames) {
    // Filled with a value no test expects, so frames the mixer leaves unwritten show up instead of
    // passing for silence.
    std::vector<int16_t> out(frames * 2, 12345);
    m.Mix(out.data(), frames);
    return out;
}

TEST(ChannelMixer, SumsMusicAndEffectsAtTheirVolumesAndClipsTheSum) {
    const struct {
        const char* name;
        int16_t music;      // mono music level, 0 for none
        int16_t effect;     // mono effect level, 0 for none
        float volume;       // the effect group's
        int16_t left, right;
    } cases[] = {
        {"silence", 0, 0, 1.0f, 0, 0},
        {"mono music on both sides", 1000, 0, 0.2f, 1000, 1000},
        {"effect at half volume", 0, 2000, 0.5f, 1000, 1000},
        {"music at full volume whatever the effects'", 1000, 2000, 0.25f, 1500, 1500},
        {"loud sum is clipped, not wrapped", 30000, 30000, 1.0f, 32767, 32767},
        {"negative sum is clipped too", -30000, -30000, 1.0f, -32768, -32768},
    };
    for (const auto& c : cases) {
        qb::ChannelMixer m(4);
        // A level of 0 means no request at all, so the silence case mixes with nothing playing.
        if (c.music) m.PlayMusic(Level(c.music, 100), true);
        // The volume scales effects and leaves music alone: 1000 + 2000 * 0.25 = 1500.
        m.SetEffectVolume(c.volume);
        if (c.effect) m.PlayEffect(Level(c.effect, 100));
        const std::vector<int16_t> out = Mix(m, 10);
        EXPECT_EQ(out[0], c.left) << c.name;
        EXPECT_EQ(out[1], c.right) << c.name;
        // Index 18 is the left side of frame 9, the last of the ten mixed.
        EXPECT_EQ(out[18], c.left) << c.name;
    }
    qb::ChannelMixer stereo(1);
    // No volume was set on this mixer, so the unchanged levels also show that effects start at
    // full volume.
    stereo.PlayEffect(Level(100, 10, -200, 2));
    const std::vector<int16_t> out = Mix(stereo, 1);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], -200);
}

TEST(ChannelMixer, ARequestOnBusyChannelsCutsTheOldestEffect) {
    qb::ChannelMixer m(3);
    // The levels are chosen so that the sum tells which effects still sound: 10 + 100 + 1000 =
    // 1110 once the 1 is cut, then 100 + 1000 + 5000 = 6100 once the 10 is. At 1000 frames long,
    // none ends by itself here.
    for (int16_t level : {1, 10, 100}) m.PlayEffect(Level(level, 1000));
    EXPECT_EQ(m.EffectsSounding(), 3);
    m.PlayEffect(Level(1000, 1000));  // cuts the 1
    EXPECT_EQ(m.EffectsSounding(), 3);
    EXPECT_EQ(Mix(m, 1)[0], 1110);
    m.PlayEffect(Level(5000, 1000));  // cuts the 10
    EXPECT_EQ(Mix(m, 1)[0], 6100);
    m.StopEffects();
    EXPECT_EQ(m.EffectsSounding(), 0);
    EXPECT_EQ(Mix(m, 1)[0], 0);
}

TEST(ChannelMixer, EffectsEndAndFreeTheirChannelMusicLoopsOrEnds) {
    qb::ChannelMixer m(2);
    m.PlayEffect(Level(7, 3));
    m.PlayMusic(Level(100, 4), true);
    // Five frames outlast both clips: the effect covers frames 0 to 2, and the music's frame 4 is
    // its own frame 0 again.
    std::vector<int16_t> out = Mix(m, 5);
    EXPECT_EQ(out[2 * 2], 107);
    EXPECT_EQ(out[3 * 2], 100) << "the effect ended after its 3 frames";
    EXPECT_EQ(out[4 * 2], 100) << "the music went round";
    EXPECT_EQ(m.EffectsSounding(), 0);
    EXPECT_TRUE(m.MusicSounding());

    m.PlayMusic(Level(50, 4), false);  // replaces the slot, plays once
    out = Mix(m, 6);
    EXPECT_EQ(out[3 * 2], 50);
    EXPECT_EQ(out[4 * 2], 0);
    EXPECT_FALSE(m.MusicSounding());
}

TEST(ChannelMixer, AClipAtAnotherRatePlaysAtItsOwnSpeed) {
    qb::ChannelMixer m(1);
    std::vector<int16_t> ramp{10, 20, 30};
    m.PlayEffect(qb::AudioClip("half", 1, ramp, qb::AudioClip::kSampleRate / 2));
    // At half the rate a source frame lasts two output frames, so three become six and the seventh
    // is silent. Values are repeated, not blended: 10, 10, 20 and no 15 between.
    const std::vector<int16_t> out = Mix(m, 7);
    const std::vector<int16_t> left{out[0], out[2], out[4], out[6], out[8], out[10], out[12]};
    EXPECT_EQ(left, (std::vector<int16_t>{10, 10, 20, 20, 30, 30, 0}));
}

}  // namespace
