/*
 * Moves the machine's part by one fixed step at a time while play and the machine are both on.
 * `speedPush` is shared state: Pushing() sets it and SpikePushMachine lowers or restores it
 * between steps.
 */
#include "hazards/PushMachine.h"

#include <cmath>

#include "level/GameController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"

void PushMachine::Pushing(bool ON) {
    pushing = ON;
    speedPush = ON ? firstSpeed : 0.0f;
}

void PushMachine::FixedUpdate() {
    const GameController* gcon = GameController::gcon;
    if (!gcon || !gcon->playing || !pushing) return;
    qb::GameObject* part = pushObj.get();
    if (!part) return;
    qb::Transform& t = part->transform();
    if (t.localPosition().x >= kEndX) return;
    // The speed is in the units of the part's parent, like its travel limit.
    const qb::Transform* holder = t.parent();
    // Converts the speed to world units: speed 2 under a parent scaled by 0.5 gives 1 world unit
    // per second. The absolute value keeps a mirrored parent from reversing the push.
    const float units = holder ? std::abs(holder->lossyScale().x) : 1.0f;
    const float step = runtime().clock().fixedDeltaTime;
    const qb::Vec2 target = t.position().xy() + t.right() * (speedPush * units * step);
    auto* body = part->GetComponent<qb::Rigidbody2D>();
    if (body && body->bodyType() == qb::RigidbodyType2D::Kinematic) {
        body->MovePosition(target);
    } else {
        t.SetPosition(target);
    }
}
