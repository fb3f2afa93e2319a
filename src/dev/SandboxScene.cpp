/*
 * Builds a fixed set of named physics objects and gives them colliders but no pictures. The ground
 * gets a collider without a rigidbody and so stays put, while the rest go through one helper that
 * adds a rigidbody. The numbered names run from 1 without a gap, because the code that adds the
 * pictures counts up through them.
 */
#include "dev/SandboxScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace dev {

namespace {

qb::GameObject* Body(qb::Runtime& rt, const std::string& name, qb::Vec2 position, float rotation) {
    qb::GameObject* go = rt.CreateObject(name);
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    go->AddComponent<qb::Rigidbody2D>();
    return go;
}

// A ring that crosses itself once in the middle, like a stroke drawn as an eight.
std::vector<qb::Vec2> FigureEight(float halfWidth, float halfHeight, int points) {
    std::vector<qb::Vec2> ring;
    for (int i = 0; i < points; ++i) {
        // The last index stops one step short of the full turn, so the first point is not repeated
        // at the end of the ring. With 48 points, i = 0 and i = 24 both fall at the centre, where
        // the ring crosses itself.
        const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        ring.push_back({halfWidth * std::sin(t), halfHeight * std::sin(2.0f * t)});
    }
    return ring;
}

}  // namespace

void BuildSandboxScene(qb::Runtime& rt) {
    qb::GameObject* ground = rt.CreateObject("Ground");
    ground->transform().SetPosition(qb::Vec2{0, -6});
    ground->AddComponent<qb::BoxCollider2D>()->SetSize({8, 1});

    const qb::Vec2 boxes[] = {{-2.0f, -4}, {-0.9f, -2}, {1.2f, -3}, {1.6f, 0}};
    // The tilt grows with the index: 0, 15, 30 and 45 degrees.
    for (int i = 0; i < 4; ++i) {
        qb::GameObject* box =
            Body(rt, "Box" + std::to_string(i + 1), boxes[i], 15.0f * static_cast<float>(i));
        box->AddComponent<qb::BoxCollider2D>();
    }
    const qb::Vec2 balls[] = {{-0.3f, 2}, {0.6f, 3.5f}, {-1.6f, 4}};
    for (int i = 0; i < 3; ++i) {
        qb::GameObject* ball = Body(rt, "Ball" + std::to_string(i + 1), balls[i], 0);
        ball->AddComponent<qb::CircleCollider2D>()->SetRadius(0.5f);
        ball->GetComponent<qb::Rigidbody2D>()->SetAngularDrag(3);  // rolls to a stop on the ground
    }
    qb::GameObject* loop = Body(rt, "Loop", {0, 6.5f}, -10);
    loop->AddComponent<qb::PolygonCollider2D>()->SetPoints(FigureEight(1.4f, 0.7f, 48));
}

}  // namespace dev
