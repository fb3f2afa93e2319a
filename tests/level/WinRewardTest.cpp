/*
 * Plays level 1 to a win with a line of length 4, inside the base layout's three-star limit of 5,
 * then checks the reward effects against the clock: coin bursts, pulsing icons and star sounds.
 * Each test calls Start and then Win, which leaves the win panel open. Time passes only in fixed
 * 1/60 s frames, and sounds are read back from the run's report.
 */
#include <algorithm>
#include <cmath>

#include "LevelFixture.h"
#include "level/UIWin.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

class WinReward : public LevelFixture {
  protected:
    UIWin& win() { return *UIController::uicon->uiwin; }
    // The count covers the run so far, so callers compare it with a count taken earlier.
    int Sounds(const std::string& clip) {
        int n = 0;
        // Kept in a local because Report() returns by value; looping over a member of the
        // temporary would leave the loop with a dangling reference.
        const qb::Report::Json report = Report();
        for (const auto& s : report["sounds"])
            n += s["clip"] == clip ? 1 : 0;
        return n;
    }
};

TEST_F(WinReward, CoinBurstsHaveFiveToNineCoinsStartingNearCollect) {
    Start(1);
    Win(4.0f);
    UIWin& w = win();
    qb::Transform& coins = w.coinParent->transform();
    const qb::Vec2 collect = w.collect->GetComponent<qb::RectTransform>()->rect().center();
    const qb::Canvas* canvas = w.coinParent->GetComponentInParent<qb::Canvas>();
    // Screen pixels per world unit, divided by the canvas scale to give canvas units, the space in
    // which the rect centers are compared.
    const float unitsPerWorld =
        (static_cast<float>(qb::Screen::height()) / (2.0f * qb::Camera::main()->orthographicSize)) /
        canvas->scaleFactor();

    int fewest = 100, most = 0;
    for (int burst = 0; burst < 200; ++burst) {
        const int before = coins.childCount();
        const int coin1 = Sounds("Coin_1");
        w.DoAnimation();
        EXPECT_EQ(Sounds("Coin_1"), coin1 + 1);
        ASSERT_EQ(coins.childCount(), before + 1) << "the first coin comes at once";
        const auto* first = coins.GetChild(before)->gameObject().GetComponent<qb::RectTransform>();
        const float distance = qb::Vec2::Distance(first->rect().center(), collect);
        EXPECT_LE(distance, 3.0f * unitsPerWorld + 0.01f) << "within 3 units of collect";
        // Nine coins have eight gaps of 0.025 s, about 0.2 s, so the burst is fully sent before
        // coinsSent() is read.
        RunSeconds(0.4);
        fewest = std::min(fewest, w.coinsSent());
        most = std::max(most, w.coinsSent());
    }
    EXPECT_EQ(fewest, 5);
    EXPECT_EQ(most, 9);
}

TEST_F(WinReward, CoinsComeAQuarterOfATenthApartAndChimeOnArrival) {
    Start(1);
    Win(4.0f);
    UIWin& w = win();
    const int chimes = Sounds("Coin_2");
    w.DoAnimation();
    qb::Transform& coins = w.coinParent->transform();
    // DoAnimation adds its first coin at once, so the last child is where this burst starts; older
    // coins lie before it.
    const int start = coins.childCount() - 1;
    RunFrames(1);
    EXPECT_EQ(coins.childCount() - start, 1) << "a frame is shorter than 0.025 s";
    RunFrames(1);
    EXPECT_EQ(coins.childCount() - start, 2) << "the second coin after 0.025 s";
    RunSeconds(1.0);
    const int sent = w.coinsSent();
    EXPECT_EQ(Sounds("Coin_2") - chimes, sent);
    for (int i = start; i < coins.childCount(); ++i)
        EXPECT_FALSE(coins.GetChild(i)->gameObject().activeSelf()) << "arrived coins hide";
}

TEST_F(WinReward, IconsMoveForHalfASecondThenRestForHalfASecond) {
    Start(1);
    Win(4.0f);
    qb::GameObject* gold = win().iconGold.get();
    // Valid as the resting scale because Win returns while the loop is still in its first resting
    // half.
    const float rest = gold->transform().localScale().x;
    // The loops started when the panel opened; sample one second of phase from then on.
    std::vector<float> deviation;
    for (int frame = 0; frame < 180; ++frame) {
        deviation.push_back(std::fabs(gold->transform().localScale().x - rest));
        RunFrames(1);
    }
    auto moving = [&](int from, int to) {
        float m = 0;
        for (int i = from; i < to; ++i)
            m = std::max(m, deviation[static_cast<size_t>(i)]);
        return m;
    };
    // The panel opened 0.2 s before the first sample (Win runs 1.7 s past the badge, the
    // panel comes at 1.5 s), so frame i is 0.2 + i / 60 s into the loop: rest in [0, 0.5),
    // move in [0.5, 1.0), and again. Windows stay clear of the phase edges.
    for (int k = 0; k < 3; ++k) {
        // For k = 1 this covers frames 54 to 71, or 1.1 to 1.38 s into the loop, inside the rest
        // from 1.0 to 1.5 s.
        EXPECT_EQ(moving(std::max(0, 60 * k - 6), 60 * k + 12), 0.0f) << "rest " << k;
        if (60 * k + 42 <= 180) {
            EXPECT_GT(moving(60 * k + 24, 60 * k + 42), 0.005f) << "move " << k;
        }
    }
}

}  // namespace

namespace {

TEST_F(WinReward, TheBannerSoundsAStarAsEachStarPopsIn) {
    Start(1);
    Win(4.0f);  // three stars
    RunSeconds(1.5);
    std::vector<double> times;
    const qb::Report::Json report = Report();
    for (const auto& s : report["sounds"]) {
        if (s["clip"] != "Star") continue;
        EXPECT_EQ(s["volume"], 0.5);
        times.push_back(s["time"].get<double>());
    }
    ASSERT_EQ(times.size(), 3u);
    // Sounds start on frames, so the tolerance is slightly more than one frame (0.0167 s).
    EXPECT_NEAR(times[1] - times[0], 0.25, 0.02);
    EXPECT_NEAR(times[2] - times[1], 0.25, 0.02);
}

}  // namespace
