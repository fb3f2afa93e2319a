// Teleports whose exits lie on other entrances, on the real physics: chains, loops, and
// bodies that touch an entrance with more than their solid outline.
#include <cmath>
#include <vector>

#include "HazardScene.h"
#include "hazards/Teleport.h"
#include "platform/physics/CircleCollider2D.h"

namespace hazardtest {
namespace {

using qb::Vec2;

class TeleportChain : public HazardScene {
  protected:
    qb::GameObject* carrier = nullptr;

    void SetUp() override {
        HazardScene::SetUp();
        carrier = rt.CreateObject("Carrier");
    }

    /// An entrance (a 1 x 1 trigger) at `at` whose exit is at `exitAt`.
    qb::GameObject* Gate(Vec2 at, Vec2 exitAt) {
        qb::GameObject* end = rt.CreateObject("Exit");
        end->transform().SetPosition(exitAt);
        return GateTo(at, end);
    }
    /// An entrance at `at` whose exit is the object `end` (another entrance, say).
    qb::GameObject* GateTo(Vec2 at, qb::GameObject* end) {
        qb::GameObject* gate = Box("Teleport", at, {1.0f, 1.0f}, true);
        auto* teleport = gate->AddComponent<Teleport>();
        teleport->carrier = carrier;
        teleport->endPos = end;
        return gate;
    }

    /// A small falling body dropped from `at`, no gravity, moving down at 5 units/s.
    qb::GameObject* Drop(Vec2 at) {
        qb::GameObject* go = Box("Crate", at, {0.3f, 0.3f}, false, 1.0f);
        auto* body = go->GetComponent<qb::Rigidbody2D>();
        body->SetGravityScale(0.0f);
        body->SetVelocity({0.0f, -5.0f});
        return go;
    }

    /// Steps `steps` times and returns, per object, where it jumped to (moved more than
    /// a unit in one step): the place it landed each time.
    std::vector<std::vector<Vec2>> Jumps(const std::vector<qb::GameObject*>& objects, int steps) {
        std::vector<std::vector<Vec2>> landed(objects.size());
        std::vector<Vec2> last;
        for (qb::GameObject* go : objects)
            last.push_back(go->transform().position().xy());
        for (int step = 0; step < steps; ++step) {
            Step(1);
            for (size_t i = 0; i < objects.size(); ++i) {
                const Vec2 now = objects[i]->transform().position().xy();
                if (std::fabs(now.x - last[i].x) + std::fabs(now.y - last[i].y) > 1.0f)
                    landed[i].push_back(now);
                last[i] = now;
            }
        }
        return landed;
    }
};

TEST_F(TeleportChain, ExitsOnEntrancesPassTheBodyOnOneTeleportPerStepKeepingItsMotion) {
    Gate({0.0f, 0.0f}, {4.0f, 0.0f});   // onto the second entrance
    Gate({4.0f, 0.0f}, {4.0f, 5.0f});   // onto the third
    Gate({4.0f, 5.0f}, {-3.0f, 8.0f});  // out into the open
    qb::GameObject* crate = Drop({0.0f, 0.9f});
    const std::vector<Vec2> landed = Jumps({crate}, 30)[0];
    ASSERT_EQ(landed.size(), 3u) << "one hop per teleport of the chain";
    EXPECT_NEAR(landed[2].x, -3.0f, 0.05f);
    EXPECT_GT(landed[2].y, 7.0f);
    EXPECT_NEAR(crate->GetComponent<qb::Rigidbody2D>()->velocity().y, -5.0f, 1e-3f);
}

TEST_F(TeleportChain, AnExitThatIsAnEntrancePassesTheBodyOnInTheSameStep) {
    // Gate 3 sends into the open; gate 2's exit is gate 3, gate 1's exit is gate 2. A
    // grazing entry (the body is already leaving the trigger when the step reports it)
    // must not break the chain, so the body skims gate 1's edge going up and sideways.
    qb::GameObject* third = Gate({6.0f, 6.0f}, {-4.0f, 9.0f});
    qb::GameObject* second = GateTo({6.0f, 0.0f}, third);
    GateTo({0.0f, 0.0f}, second);
    qb::GameObject* crate = Drop({-0.6f, 0.55f});
    crate->GetComponent<qb::Rigidbody2D>()->SetVelocity({3.0f, 3.0f});
    const std::vector<Vec2> landed = Jumps({crate}, 10)[0];
    ASSERT_EQ(landed.size(), 1u) << "one jump to the end of the chain";
    EXPECT_NEAR(landed[0].x, -4.0f - 0.6f + 0.06f, 0.05f);

    // Each gate's exit is the other: the body goes round once, comes out where it went
    // in, and falls on through; the frame does not hang on an endless chain.
    qb::GameObject* a = Box("Teleport", {20.0f, 0.0f}, {1.0f, 1.0f}, true);
    qb::GameObject* b = GateTo({26.0f, 0.0f}, a);
    auto* aGate = a->AddComponent<Teleport>();
    aGate->carrier = carrier;
    aGate->endPos = b;
    qb::GameObject* looped = Drop({20.0f, 0.9f});
    Step(60);
    EXPECT_NEAR(looped->transform().position().x, 20.0f, 1e-3f);
    EXPECT_LT(looped->transform().position().y, -2.0f);
}

TEST_F(TeleportChain, ALoopCarriesTheBodyRoundOnceAndLetsItGo) {
    // Each exit lies on the other entrance; a teleport that sends to its own entrance is a
    // loop of one.
    struct Case {
        std::vector<std::pair<Vec2, Vec2>> gates;
        size_t hops;
    };
    const std::vector<Case> cases{{{{{0, 0}, {4, 0}}, {{4, 0}, {0, 0}}}, 2},
                                  {{{{0, 0}, {4, 0}}, {{4, 0}, {4, 4}}, {{4, 4}, {0, 0}}}, 3},
                                  {{{{0, 0}, {0.1f, 0}}}, 0}};
    // Side by side in one world, far enough apart not to meet.
    std::vector<qb::GameObject*> crates;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Vec2 off{20.0f * static_cast<float>(i), 0.0f};
        for (const auto& [at, exitAt] : cases[i].gates)
            Gate(at + off, exitAt + off);
        crates.push_back(Drop(Vec2{0.0f, 0.9f} + off));
    }
    const std::vector<std::vector<Vec2>> landed = Jumps(crates, 60);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(landed[i].size(), cases[i].hops) << cases[i].gates.size() << " gates";
        EXPECT_LT(crates[i]->transform().position().y, -2.0f)
            << cases[i].gates.size() << " gates: the body left the loop and kept falling";
    }
}

TEST_F(TeleportChain, OnlyTheBodyItselfEntersAndItIsCarriedOncePerStep) {
    Gate({0.0f, 0.0f}, {5.0f, 0.0f});
    // A body whose wide trigger zone reaches the entrance while its solid part stays clear.
    qb::GameObject* sensing = Box("Dog", {-2.0f, 0.0f}, {0.3f, 0.3f}, false, 1.0f);
    sensing->GetComponent<qb::Rigidbody2D>()->SetGravityScale(0.0f);
    auto* zone = sensing->AddComponent<qb::CircleCollider2D>();
    zone->SetRadius(2.0f);
    zone->SetIsTrigger(true);
    // A body of two solid boxes that enter the entrance in the same step.
    qb::GameObject* twin = Drop({0.0f, 0.9f});
    auto* second = twin->AddComponent<qb::BoxCollider2D>();
    second->SetSize({0.3f, 0.3f});
    second->SetOffset({0.3f, 0.0f});
    Step(20);
    EXPECT_NEAR(sensing->transform().position().x, -2.0f, 1e-4f) << "the zone carried the body";
    EXPECT_NEAR(twin->transform().position().x, 5.0f, 1e-4f) << "carried once, not twice";
}

TEST_F(TeleportChain, NothingIsCarriedBeforeTheAttack) {
    // While the player draws, what touches a swirl is the finger's pointer body.
    gcon->playing = false;
    Gate({0.0f, 0.0f}, {5.0f, 0.0f});
    qb::GameObject* pointer = Drop({0.0f, 0.9f});
    Step(20);
    EXPECT_NEAR(pointer->transform().position().x, 0.0f, 1e-4f);
    EXPECT_LT(pointer->transform().position().y, -0.5f) << "it went on through the swirl";
}

}  // namespace
}  // namespace hazardtest
