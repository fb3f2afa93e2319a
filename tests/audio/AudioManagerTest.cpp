/*
 * Checks AudioManager through a device that records requests, so a test can read back what was
 * played, how loud and in what order. The fixture installs the AudioOutput system first and each
 * test then creates the service, because creation itself starts the music and needs an output to
 * reach. The switches test builds its own setup, since its stored settings must be in place before
 * the service exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioOutput.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"
#include "progress/PrefFixture.h"

namespace {

using Action = qb::SoundRecord::Action;

// The game's own clips, rendered once for the whole test program.
const qb::ClipLibrary& GameClips() {
    // The static is filled on the first call and shared by the later ones. The check is an EXPECT
    // because a fatal assertion cannot be used in a lambda that returns a value.
    static const qb::ClipLibrary clips = [] {
        qb::ClipLibrary c;
        EXPECT_TRUE(c.LoadFolder());
        return c;
    }();
    return clips;
}

class AudioManagerTest : public ::testing::Test {
  protected:
    AudioManagerTest() {
        auto device = std::make_unique<qb::RecordingAudioDevice>();
        // Taken before the move below hands the device to AudioOutput. The runtime then owns it,
        // so this pointer is good only as long as rt keeps that system.
        recorder = device.get();
        rt.AddSystem(std::make_unique<AudioOutput>(std::move(device), GameClips()));
    }

    AudioManager* CreateService(const std::string& name = "Managers") {
        return rt.CreateObject(name)->AddComponent<AudioManager>();
    }
    // Leaves out the music record that creating a service makes, so tests can count effects from
    // zero.
    std::vector<qb::SoundRecord> Effects() const {
        std::vector<qb::SoundRecord> out;
        for (const auto& r : recorder->Records())
            if (r.action == Action::PlayEffect) out.push_back(r);
        return out;
    }

    qb::Runtime rt;
    qb::RecordingAudioDevice* recorder = nullptr;
};

TEST_F(AudioManagerTest, MatchesNamesWithoutCaseAndIgnoresUnknownOnes) {
    AudioManager* audio = CreateService();
    struct Case {
        const char* requested;
        const char* played;  // null: nothing plays
    };
    // The played name is the clip's own spelling, whatever case was asked for. One missing letter
    // or one trailing space is enough to match nothing.
    const Case cases[] = {
        {"Button_Click_Tavik", "Button_Click_Tavik"},
        {"button_click_tavik", "Button_Click_Tavik"},
        {"BEE_ATTACK", "Bee_Attack"},
        {"26451 cartoon proud woman laughter-full", "26451 Cartoon proud woman laughter-full"},
        {"Button_Clik_Tavik", nullptr},
        {"Draw ", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // Records pile up over the cases, so each one compares with the count just before its own
        // request.
        const size_t before = Effects().size();
        audio->PlaySound(c.requested, 1, 1.0f);
        const auto effects = Effects();
        if (c.played) {
            ASSERT_EQ(effects.size(), before + 1) << c.requested;
            EXPECT_EQ(effects.back().clip, c.played);
        } else {
            EXPECT_EQ(effects.size(), before) << c.requested;
        }
    }
}

TEST_F(AudioManagerTest, EffectsOverlapAndTheVolumeStaysUntilTheNextRequest) {
    AudioManager* audio = CreateService();
    audio->PlaySound("Coin_2", 1, 1.0f);
    audio->PlaySound("Coin_2", 1, 1.0f);  // same frame: both sound
    audio->PlaySound("Star", 1, 0.5f);
    EXPECT_FLOAT_EQ(recorder->EffectVolume(), 0.5f);
    audio->PlaySound("NoSuchClip", 1, 1.0f);  // an ignored request leaves the volume alone
    EXPECT_FLOAT_EQ(recorder->EffectVolume(), 0.5f);
    audio->PlaySound("Coin_2", 1, 1.0f);
    EXPECT_FLOAT_EQ(recorder->EffectVolume(), 1.0f);

    const auto effects = Effects();
    // Five requests leave four records, because the unknown name adds none.
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_EQ(effects[0].clip, "Coin_2");
    EXPECT_EQ(effects[1].clip, "Coin_2");
    EXPECT_FLOAT_EQ(effects[2].volume, 0.5f);
    EXPECT_FLOAT_EQ(effects[3].volume, 1.0f);
    // Effects never touch the music.
    EXPECT_EQ(recorder->MusicClip(), "Music");
}

TEST_F(AudioManagerTest, RepeatedPlaybackOnlyAssignsTheClipWhichThenBlocksItsExactName) {
    AudioManager* audio = CreateService();
    // Starts away from zero, so the check below proves that the request reset it.
    audio->_loop = 7;
    // With 3 instead of 1 as the second argument, the clip and volume are assigned to audioSound
    // and no effect is recorded.
    audio->PlaySound("draw", 3, 0.8f);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(audio->_loop, 0);
    ASSERT_TRUE(audio->audioSound.clip);
    EXPECT_EQ(audio->audioSound.clip->Name(), "Draw");
    EXPECT_FLOAT_EQ(audio->audioSound.volume, 0.8f);

    audio->PlaySound("Draw", 1, 1.0f);  // the assigned clip's exact name: silent
    EXPECT_TRUE(Effects().empty());
    audio->PlaySound("DRAW", 1, 1.0f);  // the check is exact, so another spelling plays
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].clip, "Draw");
}

TEST_F(AudioManagerTest, StartsLoopingMusicOnCreationAndASecondServiceRemovesItself) {
    AudioManager* first = CreateService();
    EXPECT_EQ(AudioManager::Instance, first);
    ASSERT_EQ(recorder->Records().size(), 1u);
    EXPECT_EQ(recorder->Records()[0], (qb::SoundRecord{Action::PlayMusic, "Music", 1.0f, true, 0}));

    qb::GameObject* copyObject = rt.CreateObject("Managers (copy)");
    copyObject->AddComponent<AudioManager>();
    // Runs a frame before the lookup, so that the second service's removal has taken effect.
    rt.Frame(1.0f / 60);
    EXPECT_EQ(AudioManager::Instance, first);
    EXPECT_EQ(rt.Find("Managers (copy)"), nullptr);
    EXPECT_EQ(recorder->Records().size(), 1u);  // the copy started no second track

    first->StopSound();
    first->StopMusic();
    EXPECT_EQ(recorder->MusicClip(), "");
    first->PlayMusic("music");  // restarts from the beginning
    EXPECT_EQ(recorder->Records().back().action, Action::PlayMusic);
    // Record 0 is the track started on creation, so index 1 is the first thing the stop calls
    // added.
    EXPECT_EQ(recorder->Records()[1].action, Action::StopEffects);

    // The static Instance must be cleared with its object, or it would dangle once this test's
    // runtime is gone.
    rt.DestroyImmediate(&first->gameObject());
    EXPECT_EQ(AudioManager::Instance, nullptr);
}

// The switches come from the progress store on every request.
TEST(AudioManagerSwitches, SoundAndMusicAreGatedIndependently) {
    const struct { bool sound, music; } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        PrefFixture f;
        auto device = std::make_unique<qb::RecordingAudioDevice>();
        qb::RecordingAudioDevice* recorder = device.get();
        f.rt.AddSystem(std::make_unique<AudioOutput>(std::move(device), GameClips()));
        // The stored values are inverted: 0 means on and 1 means off. They are written before the
        // service is created, since creation already asks whether music may play.
        f.memory->SetInt("Sound", c.sound ? 0 : 1);
        f.memory->SetInt("Music", c.music ? 0 : 1);  // as left by an earlier run
        PrefManager* store = f.Create();
        AudioManager* audio = store->gameObject().AddComponent<AudioManager>();
        audio->PlaySound("Done", 1, 1.0f);
        audio->PlayMusic("Music");

        int effects = 0, music = 0;
        for (const auto& r : recorder->Records()) {
            effects += r.action == Action::PlayEffect;
            music += r.action == Action::PlayMusic;
        }
        EXPECT_EQ(effects, c.sound ? 1 : 0) << c.sound << c.music;
        EXPECT_EQ(music, c.music ? 2 : 0) << "creation and the request; " << c.sound << c.music;

        store->SetSound(!c.sound);  // read again on the next request
        // Counted after SetSound, so anything the switch itself records stays out of the
        // comparison. A case that began with sound off now adds one record, and one that began
        // with it on adds none.
        const size_t before = recorder->Records().size();
        audio->PlaySound("Done", 1, 1.0f);
        EXPECT_EQ(recorder->Records().size(), before + (c.sound ? 0 : 1));
    }
}

}  // namespace
