// A bare level for the hazards' tests: a level controller whose flags the test sets, the
// hazards built as their templates build them, all on the real physics and stepped through
// the real frame loop one physics step per frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hazards/HazardsComponents.h"
#include "level/GameController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace hazardtest {

class HazardScene : public ::testing::Test {
  protected:
    qb::Runtime rt{7};
    GameController* gcon = nullptr;

    void SetUp() override {
        qb::PhysicsWorld::Get(rt).SetGravity({0.0f, -9.81f});
        RegisterHazardsComponents();
        qb::GameObject* controller = rt.CreateObject("GameController");
        gcon = controller->AddComponent<GameController>();
        // The test plays the controller's part: its own hooks stay out of the way.
        gcon->SetEnabled(false);
        gcon->prepare = false;
        gcon->playing = true;
    }

    /// One frame of exactly one physics step (0.02 s of game and real time).
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            rt.Frame(0.02f);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / 0.02 + 0.5)); }

    /// A box with a tag: static, a static trigger, or with a dynamic body of the given mass.
    qb::GameObject* Box(const std::string& tag, qb::Vec2 at, qb::Vec2 size, bool trigger = false,
                        float mass = 0.0f) {
        qb::GameObject* go = rt.CreateObject(tag);
        go->tag = tag;
        go->transform().SetPosition(at);
        if (mass > 0.0f) go->AddComponent<qb::Rigidbody2D>()->SetMass(mass);
        auto* box = go->AddComponent<qb::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
};

}  // namespace hazardtest
