// A runtime with helpers to put boxes, balls and ground into the physics world and to step
// it through the real frame loop, plus a component that records the call-backs it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace qbtest {

/// Records "Enter:other", "Stay:other", "Exit:other" (T prefix for triggers) per call.
class ContactLog : public qb::Component {
  public:
    std::vector<std::string> events;
    qb::Collision2D last;
    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events)
            n += x == e;
        return n;
    }
    void OnCollisionEnter2D(const qb::Collision2D& c) override { Add("Enter", c), last = c; }
    void OnCollisionStay2D(const qb::Collision2D& c) override { Add("Stay", c); }
    void OnCollisionExit2D(const qb::Collision2D& c) override { Add("Exit", c); }
    void OnTriggerEnter2D(qb::Collider2D& c) override { events.push_back("TEnter:" + Name(c)); }
    void OnTriggerStay2D(qb::Collider2D& c) override { events.push_back("TStay:" + Name(c)); }
    void OnTriggerExit2D(qb::Collider2D& c) override { events.push_back("TExit:" + Name(c)); }

  private:
    static std::string Name(qb::Collider2D& c) { return c.gameObject().name; }
    void Add(const char* what, const qb::Collision2D& c) {
        events.push_back(std::string(what) + ":" + c.collider->gameObject().name);
    }
};

class PhysicsScene : public ::testing::Test {
  protected:
    qb::Runtime rt{3};

    qb::PhysicsWorld& world() { return qb::PhysicsWorld::Get(rt); }

    /// A static box without a rigid body.
    qb::GameObject* Ground(qb::Vec2 pos = {0, -0.5f}, qb::Vec2 size = {20, 1},
                           const std::string& name = "Ground") {
        auto* go = rt.CreateObject(name);
        go->transform().SetPosition(pos);
        go->AddComponent<qb::BoxCollider2D>()->SetSize(size);
        return go;
    }
    qb::GameObject* Box(const std::string& name, qb::Vec2 pos, qb::Vec2 size = {1, 1},
                        qb::RigidbodyType2D type = qb::RigidbodyType2D::Dynamic) {
        auto* go = rt.CreateObject(name);
        go->transform().SetPosition(pos);
        go->AddComponent<qb::Rigidbody2D>()->SetBodyType(type);
        go->AddComponent<qb::BoxCollider2D>()->SetSize(size);
        return go;
    }
    qb::GameObject* Ball(const std::string& name, qb::Vec2 pos, float radius = 0.5f) {
        auto* go = rt.CreateObject(name);
        go->transform().SetPosition(pos);
        go->AddComponent<qb::Rigidbody2D>();
        go->AddComponent<qb::CircleCollider2D>()->SetRadius(radius);
        return go;
    }
    /// One frame of exactly one physics step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            rt.Frame(0.02f);
    }
};

}  // namespace qbtest
