// A new player's way through the menu and back, in the real game headless: Play, then
// Home (from the HUD or from the level-error panel) must leave every menu button free of
// the loading pop-up, so the map list's Back, Play and Settings work again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/GameSetup.h"
#include "level/UIController.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UiSystem.h"
#include "progress/PrefManager.h"

namespace {

class WayBack : public ::testing::Test {
  protected:
    WayBack() {
        options.headless = true;
        ui = rt.AddSystem(std::make_unique<qb::UiSystem>(rt));
        std::string error;
        EXPECT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
        rt.scenes().LoadScene(rt, content::LaunchScene(options));
        rt.RunFrames(3);
    }
    const std::string& Scene() { return rt.scenes().activeScene(); }
    bool RunUntilScene(const std::string& name) {
        for (int i = 0; i < 600; ++i) {
            if (Scene() == name) {
                rt.RunFrames(30);  // the new scene's first frames
                return true;
            }
            rt.RunFrames(1);
        }
        return false;
    }
    // Taps as a finger would: refused when the button is covered.
    bool Tap(const std::string& name) {
        const bool tapped = ui->TapByName(name);
        rt.RunFrames(1);
        return tapped;
    }
    bool LoadingShown() const {
        const PrefManager* pref = PrefManager::pref;
        return pref && pref->loadingPop && pref->loadingPop->activeInHierarchy();
    }

    qb::Runtime rt;
    qb::LaunchOptions options;
    qb::Report report;
    qb::AppHooks hooks;
    qb::UiSystem* ui = nullptr;
};

TEST_F(WayBack, PlayHomePlayAndSettingsFromTheHudAndFromTheLevelErrorPanel) {
    ASSERT_EQ(Scene(), "LoadingScene");
    const struct {
        const char* way;
        std::function<void()> prepare;  // what the level shows before its Home is tapped
        const char* home;
    } ways[] = {
        {"the HUD's Home", [] {}, "btnHome"},
        {"the level-error panel's Home",
         [] { UIController::uicon->ShowLevelError(1, "a layout that does not load"); },
         "btnErrorHome"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        ASSERT_TRUE(Tap("btnPlay"));
        ASSERT_TRUE(RunUntilScene("GamePlay"));
        EXPECT_FALSE(LoadingShown()) << "the level hides the pop-up";
        w.prepare();
        rt.RunFrames(2);
        ASSERT_TRUE(Tap(w.home));
        ASSERT_TRUE(RunUntilScene("LoadingScene"));
        EXPECT_FALSE(LoadingShown()) << "back on the menu, the pop-up is gone";
        // Home opens the map list; its Back leads to the start panel.
        ASSERT_TRUE(Tap("btnBack"));
    }
    EXPECT_TRUE(Tap("btnSettings")) << "not covered";
    EXPECT_TRUE(rt.Find("UISettings"));
    ASSERT_TRUE(Tap("btnBack"));
    ASSERT_TRUE(Tap("btnPlay"));
    EXPECT_TRUE(RunUntilScene("GamePlay"));
}

}  // namespace
