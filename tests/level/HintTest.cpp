// The hint of the real game: level 5 headless, the hint taken (ads are off, so at once).
// Its ghost shows the reference solution's points in the level's units on the reference
// screen and on a tall one, goes when a stroke begins, comes back on a retry and not
// after the player left the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "level/GameController.h"
#include "level/HintControls.h"
#include "level/HintGhost.h"
#include "level/LevelContainter.h"
#include "level/ReferenceSolution.h"
#include "level/UIController.h"
#include "platform/app/AppHooks.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/sdk/AnalyticsSink.h"
#include "progress/PrefManager.h"

namespace {

constexpr int kLevel = 5;

struct ScreenShape {
    int width, height;
};

class Hint : public ::testing::TestWithParam<ScreenShape> {
  protected:
    void Start(int width, int height) {
        qb::Screen::SetSize(width, height);
        rt.headless = true;
        options.headless = true;
        options.level = kLevel;
        std::string error;
        ASSERT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
        rt.scenes().LoadScene(rt, content::LaunchScene(options));
        ASSERT_TRUE(RunUntilDrawingOpens());
    }
    void TearDown() override { qb::Screen::SetSize(1080, 1920); }

    bool RunUntilDrawingOpens() {
        for (int i = 0; i < 300; ++i) {
            const GameController* gcon = GameController::gcon;
            if (gcon && gcon->level > 0 && !gcon->prepare && Controls()) return true;
            rt.RunFrames(1);
        }
        return false;
    }
    HintControls* Controls() const {
        qb::GameObject* hud = rt.Find("HudCanvas");
        return hud ? hud->GetComponent<HintControls>() : nullptr;
    }
    HintGhost* Ghost() const { return Controls() ? Controls()->ghost() : nullptr; }
    bool BulbShown() const { return Controls()->button->activeInHierarchy(); }
    std::vector<qb::Vec2> Solution() const {
        std::string error;
        auto points = ReferenceSolution::LinePoints(ReferenceSolution::FileOf(kLevel), error);
        EXPECT_TRUE(points) << error;
        return points.value_or(std::vector<qb::Vec2>{});
    }
    int HintEvents() const {
        int n = 0;
        for (const auto& e : qb::AnalyticsSink::Of(rt)->events())
            n += e.name == "HINT_LEVEL_" + std::to_string(kLevel);
        return n;
    }

    qb::Runtime rt;
    qb::LaunchOptions options;
    qb::Report report;
    qb::AppHooks hooks;
};

TEST_P(Hint, TheGhostIsTheSolutionInLevelUnits) {
    const ScreenShape s = GetParam();
    Start(s.width, s.height);
    EXPECT_TRUE(BulbShown());
    EXPECT_EQ(Ghost(), nullptr);
    Controls()->AskHint();
    rt.RunFrames(1);
    ASSERT_NE(Ghost(), nullptr);
    EXPECT_FALSE(BulbShown()) << "the hint is taken";
    EXPECT_EQ(HintEvents(), 1);

    const std::vector<qb::Vec2> solution = Solution();
    EXPECT_EQ(Ghost()->points(), solution);
    const qb::Transform& layout = LevelContainter::lcon->ObjContainter->transform();
    EXPECT_EQ(Ghost()->transform().parent(), &layout);
    // The dots lie on the line where the fitted level shows it: the first and last on
    // its ends, as the solution's own stroke lands there.
    ASSERT_GE(Ghost()->dots().size(), 2u);
    EXPECT_EQ(Ghost()->dots().front(), solution.front());
    EXPECT_EQ(Ghost()->dots().back(), solution.back());
    // In the world the dots follow the layout as screen fitting placed it, where the
    // solution's own stroke goes down.
    const qb::Vec2 world = Ghost()->transform().GetChild(0)->position().xy();
    const qb::Vec2 expected = layout.TransformPoint(solution.front());
    EXPECT_NEAR(world.x, expected.x, 1e-5f);
    EXPECT_NEAR(world.y, expected.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(ReferenceAndTallScreens, Hint,
                         ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2400}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(Hint, TheGhostGoesWhenDrawingStartsAndComesBackOnARetryOnly) {
    Start(1080, 1920);
    Controls()->AskHint();
    rt.RunFrames(1);
    ASSERT_NE(Ghost(), nullptr);

    // The finger goes down on the level where the solution begins: a stroke starts.
    const qb::Vec2 start =
        LevelContainter::lcon->ObjContainter->transform().TransformPoint(Solution().front());
    const qb::Vec2 pixel = qb::Camera::main()->WorldToScreenPoint(qb::Vec3(start)).xy();
    rt.input().BeginFrame();
    rt.input().PointerDown(pixel);
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(Ghost(), nullptr);
    EXPECT_FALSE(BulbShown());
    rt.input().BeginFrame();
    rt.input().PointerUp(pixel);
    rt.Frame(1.0f / 60.0f);

    // The HUD's retry: the level scene anew, the ghost with it, no second reward.
    const size_t loads = rt.scenes().history().size();
    UIController::uicon->ResetGame(false);
    for (int i = 0; i < 60 && rt.scenes().history().size() == loads; ++i)
        rt.RunFrames(1);
    ASSERT_TRUE(RunUntilDrawingOpens());
    rt.RunFrames(1);
    ASSERT_NE(Ghost(), nullptr);
    EXPECT_EQ(Ghost()->points(), Solution());
    EXPECT_EQ(HintEvents(), 1);

    // Home, then the same level again: a new visit without the hint.
    UIController::uicon->LoadSceneLoading();
    rt.RunFrames(30);
    ASSERT_EQ(rt.scenes().activeScene(), "LoadingScene");
    PrefManager::pref->SetSelectedLevel(kLevel);
    PrefManager::pref->OpenGame();
    for (int i = 0; i < 60 && rt.scenes().activeScene() != "GamePlay"; ++i)
        rt.RunFrames(1);
    ASSERT_TRUE(RunUntilDrawingOpens());
    rt.RunFrames(1);
    EXPECT_EQ(Ghost(), nullptr);
    EXPECT_TRUE(BulbShown());
}

TEST(HintGhostDots, SpacedAlongTheLineWithBothEnds) {
    const struct {
        std::vector<qb::Vec2> line;
        float spacing;
        std::vector<qb::Vec2> dots;
    } cases[] = {
        // Corners do not break the spacing: it runs on along the line.
        {{{0, 0}, {0.5f, 0}, {0.5f, 0.5f}}, 0.3f, {{0, 0}, {0.3f, 0}, {0.5f, 0.1f}, {0.5f, 0.5f}}},
        // A last dot closer than half the spacing to the end gives way to the end.
        {{{0, 0}, {1.0f, 0}}, 0.45f, {{0, 0}, {0.45f, 0}, {1.0f, 0}}},
        // Repeated points are no segment.
        {{{0, 0}, {0, 0}, {0.6f, 0}}, 0.3f, {{0, 0}, {0.3f, 0}, {0.6f, 0}}},
    };
    for (const auto& c : cases) {
        const std::vector<qb::Vec2> dots = HintGhost::DotsAlong(c.line, c.spacing);
        ASSERT_EQ(dots.size(), c.dots.size());
        for (size_t i = 0; i < dots.size(); ++i) {
            EXPECT_NEAR(dots[i].x, c.dots[i].x, 1e-5f) << i;
            EXPECT_NEAR(dots[i].y, c.dots[i].y, 1e-5f) << i;
        }
    }
}

}  // namespace
