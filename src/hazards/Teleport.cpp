/*
 * Carries an entering body to the end of a teleport chain by parenting it to the carrier for the
 * length of one move. TeleportPassage, added to the body on its first trip, decides whether each
 * gate may take it.
 */
#include "hazards/Teleport.h"

#include "hazards/TeleportPassage.h"
#include "level/GameController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

void Teleport::OnTriggerEnter2D(qb::Collider2D& other) {
    qb::GameObject* carry = carrier.get();
    const GameController* gcon = GameController::gcon;
    if (!gcon || !gcon->playing || !carry || !endPos || other.isTrigger()) return;
    qb::Rigidbody2D* body = other.attachedRigidbody();
    qb::GameObject& entering = body ? body->gameObject() : other.gameObject();
    // The carrier and its children are skipped, as the carrier cannot become its own parent.
    if (&entering == carry || entering.transform().IsChildOf(&carry->transform())) return;
    auto* passage = entering.GetComponent<TeleportPassage>();
    if (!passage) passage = entering.AddComponent<TeleportPassage>();
    if (!passage->Enter(*this, qb::Time().physicsStepCount)) return;

    // Follow the chain: an exit that is itself an entrance passes the body straight on.
    const qb::Vec3 start = transform().position();
    Teleport* gate = this;
    qb::Vec3 arrival = start;
    while (const qb::GameObject* end = gate->endPos.get()) {
        arrival = arrival + (end->transform().position() - gate->transform().position());
        Teleport* next = end->GetComponent<Teleport>();
        // PassOn comes last because it records the gate, which only an active teleport should
        // cause.
        if (!next || !next->isActiveAndEnabled() || !passage->PassOn(*next)) break;
        gate = next;
    }
    qb::Transform& c = carry->transform();
    // The carrier takes the body along by its own shift: with the teleport at (0, 0), the exit at
    // (10, 5) and the body at (1, 0), the body lands at (11, 5).
    c.SetPosition(start);
    entering.transform().SetParent(&c, true);
    c.SetPosition(arrival);
    entering.transform().SetParent(nullptr, true);
}
