/*
 * Builds the sandbox scene in a fresh runtime, runs 600 frames, and checks that each named body
 * has landed above the ground and fallen asleep.
 */
#include <gtest/gtest.h>

#include "dev/SandboxScene.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace qb;

TEST(SandboxScene, EverythingFallsAndSettlesOnTheGround) {
    Runtime rt;
    dev::BuildSandboxScene(rt);
    auto* loop = rt.Find("Loop")->GetComponent<PolygonCollider2D>();
    EXPECT_GT(loop->shapeCount(), 2) << "the figure eight's two lobes";
    rt.RunFrames(600, 50);  // 12 s
    for (const char* name : {"Box1", "Box2", "Box3", "Box4", "Ball1", "Ball2", "Ball3", "Loop"}) {
        GameObject* go = rt.Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_GT(go->transform().position().y, -5.6f) << name << " stays above the ground";
        EXPECT_FALSE(go->GetComponent<Rigidbody2D>()->IsAwake()) << name << " has come to rest";
    }
    // The ground carries no Rigidbody2D of its own, so gravity has no body here to pull down.
    EXPECT_EQ(rt.Find("Ground")->GetComponent<Rigidbody2D>(), nullptr);
}
