/*
 * Carries a sting from launch to removal: Fire sets it moving, and then either the flight limit
 * destroys it or its first collision stops it, attaches it to what it hit and fades it out. The
 * stopped_ flag separates the two endings and makes later contacts do nothing.
 */
#include "characters/Sting.h"

#include <cmath>

#include "characters/BeeCommon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

qb::Rigidbody2D* Sting::Body() const {
    return gameObject().GetComponent<qb::Rigidbody2D>();
}

void Sting::Fire(qb::Vec2 velocity) {
    transform().SetRotation(std::atan2(velocity.y, velocity.x) * qb::kRad2Deg);
    if (qb::Rigidbody2D* body = Body()) {
        body->SetSimulated(true);
        body->SetVelocity(velocity);
    }
}

void Sting::Start() {
    StartSequence(FlightLimit());
}

qb::Sequence Sting::FlightLimit() {
    co_await qb::Wait(lifeTime);
    // The flag matters if the sting hit something before Start ran: the limit then starts late and
    // must leave the fade alone.
    if (!stopped_) runtime().Destroy(&gameObject());
}

void Sting::OnCollisionEnter2D(const qb::Collision2D& collision) {
    if (stopped_ || !collision.collider) return;
    // A sting that arrives after the level is decided does no harm, as a bee's would not.
    if (collision.collider->gameObject().tag == "Dogs" && BeeCommon::InPlay(true)) {
        BeeCommon::StingDog(collision);
    }
    // Stop cancels every sequence on the sting, so it has to come before the fade is started.
    Stop();
    // Stuck in what it hit, it moves with it (a line that falls takes its stings along).
    if (qb::Transform* hit = collision.transform) transform().SetParent(hit, true);
    StartSequence(StuckAndFade());
}

void Sting::Stop() {
    stopped_ = true;
    StopAllSequences();
    if (qb::Rigidbody2D* body = Body()) body->SetSimulated(false);
}

qb::Sequence Sting::StuckAndFade() {
    auto* look = gameObject().GetComponentInChildren<qb::SpriteRenderer>();
    const float fadeFrom = stuckTime * 0.5f;
    for (float t = 0.0f; t < stuckTime; t += qb::Time().deltaTime) {
        // With stuckTime 2 the sting is opaque for 1 second, and at 1.5 its alpha is 0.5.
        if (look && t > fadeFrom) look->color.a = 1.0f - (t - fadeFrom) / (stuckTime - fadeFrom);
        co_await qb::NextFrame();
    }
    runtime().Destroy(&gameObject());
}
