// The window's frame rate while a level waits for its line: half the usual rate, the
// usual one again while the finger is down and once the attack runs.
#include <memory>

#include "LevelFixture.h"
#include "level/WaitingFrameRate.h"
#include "platform/render/Camera.h"

namespace {

class WaitingRate : public LevelFixture {};

TEST_F(WaitingRate, HalfWhileTheLevelWaitsForTheLineTheUsualRateOtherwise) {
    Start(2);
    rt.AddSystem(std::make_unique<WaitingFrameRate>(rt));
    const int usual = rt.clock().targetFrameRate;
    ASSERT_GT(usual, WaitingFrameRate::kWaitingRate);
    auto frame = [&] {
        rt.input().BeginFrame();
        rt.Frame(kFrame);
        return rt.clock().targetFrameRate;
    };
    EXPECT_EQ(frame(), WaitingFrameRate::kWaitingRate);

    rt.input().BeginFrame();
    rt.input().PointerDown(
        qb::Camera::main()->WorldToScreenPoint(qb::Vec3(qb::Vec2{-3.0f, 1.0f})).xy());
    rt.Frame(kFrame);
    EXPECT_EQ(rt.clock().targetFrameRate, usual) << "the finger is down";

    rt.input().BeginFrame();
    rt.input().PointerUp();
    FinishLine(6.0f);
    rt.Frame(kFrame);
    ASSERT_TRUE(GameController::gcon->playing);
    EXPECT_EQ(frame(), usual) << "the attack runs";
}

}  // namespace
