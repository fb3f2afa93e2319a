#include "hazards/Teleport.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

void Teleport::OnTriggerEnter2D(qb::Collider2D& other) {
    qb::GameObject* carry = carrier.get();
    const qb::GameObject* end = endPos.get();
    if (!carry || !end) return;
    qb::Rigidbody2D* body = other.attachedRigidbody();
    qb::GameObject& entering = body ? body->gameObject() : other.gameObject();
    if (&entering == carry || entering.transform().IsChildOf(&carry->transform())) return;
    qb::Transform& c = carry->transform();
    c.SetPosition(transform().position());
    entering.transform().SetParent(&c, true);
    c.SetPosition(end->transform().position());
    entering.transform().SetParent(nullptr, true);
}
