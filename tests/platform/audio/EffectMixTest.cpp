#include "platform/audio/EffectMix.h"

#include <gtest/gtest.h>

namespace {

// A clip holding a quarter of full scale for 0.1 s: sums are easy to read.
qb::AudioClip Flat(const char* name) {
    return qb::AudioClip(name, 1, std::vector<int16_t>(4410, 8192));
}

TEST(EffectMix, BusyChannelsCutTheOldestCopyAndOverlapsAdd) {
    const qb::AudioClip clip = Flat("flat");
    std::vector<qb::EffectRequest> requests;
    for (int i = 0; i < 5; ++i)
        requests.push_back({&clip, 0.001 * i, 1.0f});
    const qb::EffectMixResult mix = qb::MixEffects(requests, 4);
    EXPECT_EQ(mix.playedToEnd, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(mix.mostSounding, 4);
    EXPECT_FLOAT_EQ(mix.peak, 1.0f) << "four quarters at once";

    // Copies that do not overlap take one channel after another and never add up; the
    // group volume of the last request applies to what is still sounding.
    const qb::EffectMixResult apart =
        qb::MixEffects({{&clip, 0.0, 1.0f}, {&clip, 0.2, 1.0f}, {&clip, 0.25, 0.5f}}, 4);
    EXPECT_EQ(apart.mostSounding, 2);
    EXPECT_FLOAT_EQ(apart.peak, 0.25f);
}

}  // namespace
