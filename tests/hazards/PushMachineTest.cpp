/*
 * Runs a push machine on the real physics and checks how far its arm travels and at what speed.
 * The level's playing flag and the machine's own switch together decide whether the arm moves, and
 * the spikes on its front change the machine's speed while a drawn line touches them. Build wires
 * base, arm and spikes together; a test then switches the machine on with Pushing and reads the
 * arm's local x, which stays on the machine's axis however the base is placed.
 */
#include "HazardScene.h"
#include "hazards/PushMachine.h"
#include "hazards/SpikePushMachine.h"

namespace hazardtest {
namespace {

class PushMachineTest : public HazardScene {
  protected:
    PushMachine* machine = nullptr;
    qb::GameObject* part = nullptr;
    SpikePushMachine* spikes = nullptr;

    /// A machine at `at`, turned by `rotation`, whose part starts at local x `startX`; the
    /// spikes are a trigger on the part's front.
    void Build(float startX, bool kinematic, qb::Vec2 at = {0, 0}, float rotation = 0.0f) {
        qb::GameObject* base = rt.CreateObject("Machine");
        base->transform().SetPosition(at);
        base->transform().SetRotation(rotation);
        machine = base->AddComponent<PushMachine>();
        machine->firstSpeed = 2.0f;
        part = rt.CreateObject("Arm", &base->transform());
        part->transform().SetLocalPosition({startX, 0, 0});
        if (kinematic) {
            part->AddComponent<qb::Rigidbody2D>()->SetBodyType(qb::RigidbodyType2D::Kinematic);
        }
        part->AddComponent<qb::BoxCollider2D>()->SetSize({0.5f, 1.0f});
        machine->pushObj = part;
        qb::GameObject* front = rt.CreateObject("Spikes", &part->transform());
        // The spikes cover x from 0.25 to 0.45 on the arm, starting where the arm's own box ends,
        // so something can touch them without touching the arm.
        front->transform().SetLocalPosition({0.35f, 0, 0});
        auto* trigger = front->AddComponent<qb::BoxCollider2D>();
        trigger->SetSize({0.2f, 1.0f});
        trigger->SetIsTrigger(true);
        spikes = front->AddComponent<SpikePushMachine>();
    }
    float LocalX() const { return part->transform().localPosition().x; }

    /// A piece of drawn line (tagged as the finished line is) floating at a point.
    qb::GameObject* Line(qb::Vec2 at) {
        qb::GameObject* line = Box("OnDraw", at, {0.3f, 0.3f}, false, 1.0f);
        line->GetComponent<qb::Rigidbody2D>()->SetGravityScale(0.0f);
        return line;
    }
};

TEST_F(PushMachineTest, PushesAlongItsOwnAxisAtItsSpeedAndStopsAtLocalFive) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic part" : "part without a body");
        // Turned by 90 degrees at (1, 1), the machine's local x points up in the world: local x =
        // 4 is world (1, 5).
        Build(3.0f, kinematic, {1.0f, 1.0f}, 90.0f);
        Step(3);
        EXPECT_FLOAT_EQ(LocalX(), 3.0f) << "off until the level switches it on";
        machine->Pushing(true);
        EXPECT_FLOAT_EQ(machine->speedPush, 2.0f);
        Step(25);  // 0.5 s at 2 units/s
        EXPECT_NEAR(LocalX(), 4.0f, 0.05f);
        EXPECT_NEAR(part->transform().position().x, 1.0f, 1e-3f) << "the machine is turned up";
        EXPECT_NEAR(part->transform().position().y, 5.0f, 0.05f);
        // The arm has about one unit left, some 25 steps, so 100 steps would carry it far past the
        // end if it did not stop.
        Step(100);
        EXPECT_GE(LocalX(), PushMachine::kEndX);
        // The stop may come up to one step late, which is 0.04 units at this speed, hence the
        // margin of 0.05.
        EXPECT_LT(LocalX(), PushMachine::kEndX + 0.05f);
        const float stopped = LocalX();
        Step(20);
        EXPECT_FLOAT_EQ(LocalX(), stopped);
        // The next case builds its machine in the same place, so this one has to be out of the
        // way.
        machine->gameObject().SetActive(false);
    }
}

TEST_F(PushMachineTest, AFittedLayoutPushesInItsOwnUnits) {
    // The machine inside a layout shrunk to 0.8: its speed is in the layout's units, so
    // the part covers the same local distance in the same time as at full size.
    qb::GameObject* layout = rt.CreateObject("Layout");
    layout->transform().SetLocalScale({0.8f, 0.8f, 1.0f});
    Build(3.0f, true);
    // Build made the machine at full size; attaching it without keeping its world place makes it
    // take on the layout's scale.
    machine->transform().SetParent(&layout->transform(), false);
    machine->Pushing(true);
    Step(25);  // 0.5 s at 2 units/s
    EXPECT_NEAR(LocalX(), 4.0f, 0.05f);
    EXPECT_NEAR(part->transform().position().x, 0.8f * 4.0f, 0.05f);
}

TEST_F(PushMachineTest, APartStartingAtOrBeyondLocalFiveNeverMoves) {
    // Exactly 5 already counts as the end, and a part beyond it is not pulled back.
    for (float start : {5.0f, 6.5f}) {
        Build(start, false);
        machine->Pushing(true);
        Step(50);
        EXPECT_FLOAT_EQ(LocalX(), start);
        machine->gameObject().SetActive(false);
    }
}

TEST_F(PushMachineTest, RunsOnlyWhileTheLevelIsPlayedAndSwitchedOn) {
    Build(0.0f, false);
    machine->Pushing(true);
    gcon->playing = false;
    Step(10);
    EXPECT_FLOAT_EQ(LocalX(), 0.0f);
    gcon->playing = true;
    machine->Pushing(false);
    // Switching off sets the speed itself to 0 and leaves firstSpeed alone, so the machine can be
    // switched on again.
    EXPECT_FLOAT_EQ(machine->speedPush, 0.0f);
    Step(10);
    EXPECT_FLOAT_EQ(LocalX(), 0.0f);
}

TEST_F(PushMachineTest, TheLineOnTheSpikesSlowsItToATenthDuringPlayOnly) {
    Build(0.0f, false);
    machine->Pushing(true);
    gcon->playing = false;
    // The line spans x from 0.4 to 0.7: it overlaps the spikes, which end at 0.45, but not the
    // arm's box, which ends at 0.25.
    qb::GameObject* line = Line({0.55f, 0.0f});
    Step(5);
    EXPECT_FLOAT_EQ(machine->speedPush, 2.0f) << "the spikes do nothing before the level starts";

    gcon->playing = true;
    // The overlap began before play, so the slowdown after one step shows that a lasting touch
    // counts and not just a new one.
    Step(1);
    EXPECT_FLOAT_EQ(machine->speedPush, 0.2f);
    const float before = LocalX();
    Step(10);
    EXPECT_NEAR(LocalX() - before, 0.2f * 0.2f, 1e-3f) << "a tenth of 2 units/s for 0.2 s";

    rt.Destroy(line);
    // Two steps give the physics time to drop the destroyed line and the spikes time to notice
    // that the touch has ended.
    Step(2);
    EXPECT_FLOAT_EQ(machine->speedPush, 2.0f) << "full speed once the line has left";
}

TEST_F(PushMachineTest, SpikesChangeTheSpeedOfAMachineThatIsOffWithoutMovingIt) {
    Build(0.0f, false);
    machine->Pushing(false);
    Line({0.55f, 0.0f});
    Step(3);
    // The slow speed is a tenth of firstSpeed, not of the current 0. A speed above 0 therefore
    // does not mean the machine is on; the switch is kept apart from it.
    EXPECT_FLOAT_EQ(machine->speedPush, 0.2f);
    EXPECT_FLOAT_EQ(LocalX(), 0.0f);
}

TEST_F(PushMachineTest, OnlyTheLineSlowsTheMachine) {
    Build(0.0f, false);
    machine->Pushing(true);
    // Same place, size and mass as the piece of line in the other tests, so the tag is the one
    // difference.
    Box("Dogs", {0.55f, 0.0f}, {0.3f, 0.3f}, false, 1.0f)
        ->GetComponent<qb::Rigidbody2D>()
        ->SetGravityScale(0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(machine->speedPush, 2.0f);
}

}  // namespace
}  // namespace hazardtest
