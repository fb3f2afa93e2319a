/*
 * Tests how play moves between the menu and game scenes, and what has to survive each move. The
 * fixture runs the store against two stub scenes and a recording audio device, so a test can
 * compare the scene history, the overlay state at each load and the order of sound calls. The
 * startup tests instead install the real game headless, load its launch scene and let a few frames
 * pass, because the store's own scene switch follows the first load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioOutput.h"
#include "content/GameSetup.h"
#include "level/LevelLayouts.h"
#include "menus/NotDestroyOnLoad.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/ui/ToastOverlay.h"
#include "progress/PrefFixture.h"

namespace {

using Action = qb::SoundRecord::Action;

class LoadSliderTest : public ::testing::Test {
  protected:
    LoadSliderTest() {
        auto device = std::make_unique<qb::RecordingAudioDevice>();
        // Taken before the move below, which leaves `device` empty; the runtime's audio output
        // then owns the recorder.
        recorder = device.get();
        f.rt.AddSystem(std::make_unique<AudioOutput>(std::move(device), qb::ClipLibrary()));
        for (const char* name : {"LoadingScene", "GamePlay"}) {
            // Runs on each load of either scene, so the overlay is sampled during the switch, not
            // after it. A load that comes before `pop` is set records false.
            f.rt.scenes().Register(name, [this, name](qb::Runtime& r) {
                r.CreateObject(std::string(name) + "Root");
                overlayAtLoad.push_back(pop && pop->activeSelf());
            });
        }
        // Built outside a scene, the store asks for the menu scene at once; let it land.
        store = f.Create();
        qb::GameObject& root = store->gameObject();
        // Must come before the frames below: the store, the audio manager and the overlay all hang
        // on this root and have to outlive the scene switches.
        f.rt.DontDestroyOnLoad(&root);
        root.AddComponent<AudioManager>();
        pop = f.rt.CreateObject("LoadingPop", &root.transform());
        pop->SetActive(false);
        store->loadingPop = pop;
        Run(3);
        // Drops the start-up load's sample, so entry 0 belongs to the test's first switch. The
        // scene history keeps that load.
        overlayAtLoad.clear();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            f.rt.Frame(1.0f / 60);
    }
    std::vector<Action> Actions() const {
        std::vector<Action> out;
        for (const auto& r : recorder->Records())
            out.push_back(r.action);
        return out;
    }

    PrefFixture f;
    qb::RecordingAudioDevice* recorder = nullptr;
    PrefManager* store = nullptr;
    qb::Ref<qb::GameObject> pop;
    std::vector<bool> overlayAtLoad;
};

TEST_F(LoadSliderTest, BothModesLandInTheirSceneAndStopTheSoundFirst) {
    EXPECT_EQ(f.rt.scenes().history(), (std::vector<std::string>{"LoadingScene"}));

    // The first argument picks the scene (0 the menu, 1 the game), the second is opengame and the
    // third ends up in BackToLevel. The checks before Run see what the sequence does without a
    // frame passing.
    store->StartSequence(store->LoadSlider(0, false, true));
    EXPECT_TRUE(store->BackToLevel);
    EXPECT_TRUE(pop->activeSelf()) << "the overlay shows at once";
    EXPECT_TRUE(Actions().empty()) << "the sound stops only after the short wait";
    Run(4);
    EXPECT_EQ(f.rt.scenes().activeScene(), "LoadingScene");
    EXPECT_EQ(overlayAtLoad, (std::vector{true})) << "the overlay stays up across the switch";
    EXPECT_EQ(Actions(), (std::vector{Action::StopEffects}));

    store->CloseLoading();
    store->StartSequence(store->LoadSlider(1, false, false));
    EXPECT_FALSE(store->BackToLevel);
    Run(4);
    EXPECT_EQ(f.rt.scenes().activeScene(), "GamePlay");

    // The previous switch left the overlay up; unless it is closed here, the last load would
    // record true even though opengame shows none.
    store->CloseLoading();
    store->StartSequence(store->LoadSlider(0, true, false));
    // Records accumulate over the test: one stop from each earlier switch, plus this one before a
    // frame has run.
    EXPECT_EQ(Actions().size(), 3u) << "opengame stops the sound at once";
    Run(3);
    EXPECT_EQ(f.rt.scenes().history(), (std::vector<std::string>{"LoadingScene", "LoadingScene",
                                                                 "GamePlay", "LoadingScene"}));
    EXPECT_EQ(overlayAtLoad, (std::vector{true, true, false})) << "opengame shows no overlay";
    EXPECT_EQ(f.rt.GetSystem<PrefServices>(), f.services);
}

// The real launch: the menu scene holds the run's root, the store switches to the menu
// scene, and the copies that arrive with it remove themselves.
TEST(Startup, TheLaunchSceneRootSurvivesAndItsCopiesRemoveThemselves) {
    qb::Runtime rt;
    qb::LaunchOptions options;
    options.headless = true;
    qb::Report report;
    qb::AppHooks hooks;
    std::string error;
    ASSERT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
    ASSERT_EQ(content::LaunchScene(options), "LoadingScene");
    rt.scenes().LoadScene(rt, content::LaunchScene(options));
    // Kept from the first load, so the checks after the second can tell the surviving objects from
    // newly arrived copies.
    PrefManager* first = PrefManager::pref;
    AudioManager* audio = AudioManager::Instance;
    ASSERT_TRUE(first && audio && NotDestroyOnLoad::d);
    rt.RunFrames(5);
    EXPECT_EQ(rt.scenes().history(), (std::vector<std::string>{"LoadingScene", "LoadingScene"}));
    EXPECT_EQ(PrefManager::pref, first);
    EXPECT_EQ(AudioManager::Instance, audio);
    // The static pointers alone would not reveal a leftover copy, so the objects are counted too.
    EXPECT_EQ(rt.FindObjectsOfType<PrefManager>(true).size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<AudioManager>(true).size(), 1u);
    EXPECT_EQ(rt.clock().targetFrameRate, 60);
    // One map per ten level files of assets/levels.
    const auto levels =
        LevelLayouts::Files(std::filesystem::path(QB_SOURCE_DIR) / "assets" / "levels");
    // Integer division drops an incomplete group: 47 files would give 4 maps.
    EXPECT_EQ(first->NumberOfMaps(), static_cast<int>(levels.size()) / 10);
    // With fewer than ten files both sides above would be 0 and still match.
    EXPECT_GE(first->NumberOfMaps(), 1);

    // Toasts reach the overlay over everything in the window.
    first->ShowToast("No Internet");
    rt.RunFrames(1);
    const auto* overlay = rt.GetSystem<qb::ToastOverlay>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->messages(), (std::vector<std::string>{"No Internet"}));
    EXPECT_EQ(overlay->current(), "No Internet");
}

TEST(Startup, ALevelOnTheCommandLineIsSelectedAndPlayedDirectly) {
    qb::Runtime rt;
    qb::LaunchOptions options;
    options.headless = true;
    options.level = 7;
    qb::Report report;
    qb::AppHooks hooks;
    std::string error;
    ASSERT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
    rt.scenes().LoadScene(rt, content::LaunchScene(options));
    rt.RunFrames(5);
    // A chosen level changes only the second step: the launch still enters through the menu scene,
    // then goes to the game scene instead of reloading the menu.
    EXPECT_EQ(rt.scenes().history(), (std::vector<std::string>{"LoadingScene", "GamePlay"}));
    EXPECT_EQ(PrefManager::pref->CurrentLevel(), 7);
}

}  // namespace
