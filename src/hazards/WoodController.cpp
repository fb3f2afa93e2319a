/*
 * Runs the wood through its burning stages as one timed sequence, started by the first lava
 * contact during play. `alive` is the latch between the trigger and the sequence: Start() sets it,
 * Burn() clears it and nothing here sets it again.
 */
#include "hazards/WoodController.h"

#include "level/GameController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

void WoodController::Start() {
    if (qb::Collider2D* c = box.get()) c->SetEnabled(true);
    alive = true;
    if (qb::GameObject* flame = fire.get()) flame->SetActive(false);
}

void WoodController::OnTriggerEnter2D(qb::Collider2D& other) {
    const GameController* gcon = GameController::gcon;
    if (!gcon || !gcon->playing || !alive || other.tag() != "Lava") return;
    StartSequence(Burn());
}

void WoodController::SetMass(float mass) {
    if (auto* body = gameObject().GetComponent<qb::Rigidbody2D>()) body->SetMass(mass);
}

// Owned by the wood: it stops with the wood's object, so the handles below stay valid.
qb::Sequence WoodController::Burn() {
    SetMass(5.0f);
    // Cleared before the first wait, so that further lava contacts during the burn start no second
    // sequence.
    alive = false;
    if (qb::GameObject* flame = fire.get()) flame->SetActive(true);
    co_await qb::Wait(1.0);
    SetMass(10.0f);
    auto* look = gameObject().GetComponent<qb::SpriteRenderer>();
    // An empty `charredSprite` leaves the picture as it is; the mass changes either way.
    if (look && !charredSprite.empty()) look->sprite = charredSprite;
    co_await qb::Wait(1.0);
    // The object itself stays; only its collider, flame and picture are switched off.
    if (qb::Collider2D* c = box.get()) c->SetEnabled(false);
    if (qb::GameObject* flame = fire.get()) flame->SetActive(false);
    if (look) look->SetEnabled(false);
}
