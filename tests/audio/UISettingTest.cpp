/*
 * Runs the settings panel inside the real menu scene and compares three views of each switch: the
 * icons on screen, the stored preference and the sounds the device recorded. Taps go through the
 * UI system by widget name, with a frame run after each. Because the record list keeps growing,
 * the tests note its size before a tap and look only at what came later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioOutput.h"
#include "content/GameSetup.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UiSystem.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"

namespace {

using Action = qb::SoundRecord::Action;

// The real menu scene, headless, with the music switched off in an earlier run.
class UISettingTest : public ::testing::Test {
  protected:
    UISettingTest() {
        options.headless = true;
        ui = rt.AddSystem(std::make_unique<qb::UiSystem>(rt));
        std::string error;
        EXPECT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
        // A stored 1 means off. It is written after InstallGame, which provides the store, and
        // before the scene loads, because the audio service starts its track on creation.
        PrefServices::Of(rt)->store().SetInt("Music", 1);
        rt.scenes().LoadScene(rt, content::LaunchScene(options));
        rt.RunFrames(3);
        // The cast gives null if the game picked another kind of device, which the first test
        // asserts against.
        recorder = dynamic_cast<qb::RecordingAudioDevice*>(&AudioOutput::Of(rt)->device());
    }
    bool Visible(const std::string& name) { return rt.Find(name) != nullptr; }
    // A failed assertion leaves only this helper, so the calling test still goes on to its next
    // line.
    void Tap(const std::string& name) {
        ASSERT_TRUE(ui->TapByName(name)) << name;
        rt.RunFrames(1);
    }
    // Returns a copy, so records taken for one tap are not disturbed by later ones.
    std::vector<qb::SoundRecord> Since(size_t from) const {
        const auto& all = recorder->Records();
        return {all.begin() + static_cast<long>(from), all.end()};
    }

    qb::Runtime rt;
    qb::LaunchOptions options;
    qb::Report report;
    qb::AppHooks hooks;
    qb::UiSystem* ui = nullptr;
    qb::RecordingAudioDevice* recorder = nullptr;
};

TEST_F(UISettingTest, OpeningShowsTheStoredSwitchesAndChangesNothing) {
    ASSERT_TRUE(recorder);
    EXPECT_TRUE(recorder->Records().empty()) << "music was off at launch: no track";
    Tap("btnSettings");
    EXPECT_TRUE(Visible("icSoundOn"));
    EXPECT_FALSE(Visible("icSoundOff"));
    EXPECT_TRUE(Visible("icMusicOff"));
    EXPECT_FALSE(Visible("icMusicOn"));
    EXPECT_TRUE(PrefManager::pref->Sound());
    EXPECT_FALSE(PrefManager::pref->Music());
    EXPECT_EQ(recorder->Records().size(), 1u);  // the settings button's click
}

// The click is requested before the flip, so the state before the tap decides whether it is heard.
// Turning sound off gives one click, and turning it on gives a StopEffects record alone.
TEST_F(UISettingTest, TheClickSoundsBeforeTheSwitchFlips) {
    Tap("btnSettings");
    size_t mark = recorder->Records().size();

    Tap("btnSound");  // on -> off: its own click still sounds
    ASSERT_EQ(Since(mark).size(), 1u);
    EXPECT_EQ(Since(mark)[0].action, Action::PlayEffect);
    EXPECT_EQ(Since(mark)[0].clip, "Button_Click_Tavik");
    EXPECT_FALSE(PrefManager::pref->Sound());
    EXPECT_TRUE(Visible("icSoundOff"));
    EXPECT_FALSE(Visible("icSoundOn"));

    mark = recorder->Records().size();
    Tap("btnSound");  // off -> on: no click, and the effect channel is cut
    ASSERT_EQ(Since(mark).size(), 1u);
    EXPECT_EQ(Since(mark)[0].action, Action::StopEffects);
    EXPECT_TRUE(PrefManager::pref->Sound());
    EXPECT_TRUE(Visible("icSoundOn"));

    mark = recorder->Records().size();
    Tap("btnMusic");  // off -> on: the track starts from its beginning
    auto records = Since(mark);
    // Sound is on again by now, so the click comes first and the track second.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].clip, "Button_Click_Tavik");
    EXPECT_EQ(records[1].action, Action::PlayMusic);
    EXPECT_EQ(records[1].clip, "Music");
    EXPECT_TRUE(records[1].loop);
    EXPECT_TRUE(rt.log().Contains("play music"));
    EXPECT_TRUE(Visible("icMusicOn"));

    mark = recorder->Records().size();
    Tap("btnMusic");  // on -> off: stopped at once
    records = Since(mark);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].action, Action::StopMusic);
    EXPECT_EQ(recorder->MusicClip(), "");
    // The default of -1 keeps a missing key from passing as a stored 1.
    EXPECT_EQ(PrefServices::Of(rt)->store().GetInt("Music", -1), 1);

    Tap("btnBack");
    EXPECT_FALSE(Visible("UISettings"));
    EXPECT_TRUE(Visible("UIMenu"));
    EXPECT_EQ(recorder->Records().back().clip, "Button_Click_Tavik");
}

}  // namespace
