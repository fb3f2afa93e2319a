#include "hazards/Teleport.h"

#include "hazards/TeleportPassage.h"
#include "level/GameController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

void Teleport::OnTriggerEnter2D(qb::Collider2D& other) {
    qb::GameObject* carry = carrier.get();
    const qb::GameObject* end = endPos.get();
    const GameController* gcon = GameController::gcon;
    if (!gcon || !gcon->playing || !carry || !end || other.isTrigger()) return;
    qb::Rigidbody2D* body = other.attachedRigidbody();
    qb::GameObject& entering = body ? body->gameObject() : other.gameObject();
    if (&entering == carry || entering.transform().IsChildOf(&carry->transform())) return;
    auto* passage = entering.GetComponent<TeleportPassage>();
    if (!passage) passage = entering.AddComponent<TeleportPassage>();
    if (!passage->Admit(*this, qb::Time().physicsStepCount)) return;
    qb::Transform& c = carry->transform();
    c.SetPosition(transform().position());
    entering.transform().SetParent(&c, true);
    c.SetPosition(end->transform().position());
    entering.transform().SetParent(nullptr, true);
}
