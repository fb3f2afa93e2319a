#include "characters/BeeController2.h"

#include "level/GameController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"

qb::Rigidbody2D* BeeController2::Body() const {
    if (body) return body.get();
    return gameObject().GetComponent<qb::Rigidbody2D>();
}

void BeeController2::ResetPos() {
    transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    _Flying = false;
    if (qb::Rigidbody2D* b = Body()) {
        b->SetConstraints(qb::RigidbodyConstraints2D::FreezeAll);
        b->SetGravityScale(0.0f);
    }
    const GameController* gcon = GameController::gcon;
    if (gcon && gcon->targets.size() == 1) Target = gcon->targets.front();
}

void BeeController2::StartAttack() {
    ++attackStarts_;
    if (qb::Rigidbody2D* b = Body()) b->SetSimulated(true);
    ResetPos();
    if (qb::Rigidbody2D* b = Body()) b->SetConstraints(qb::RigidbodyConstraints2D::FreezeRotation);
}

void BeeController2::EndAttack() {
    _Flying = false;
    if (qb::Rigidbody2D* b = Body()) b->SetConstraints(qb::RigidbodyConstraints2D::FreezeAll);
}
