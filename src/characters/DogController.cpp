#include "characters/DogController.h"

#include "characters/ChangeDogFace.h"
#include "level/GameController.h"
#include "platform/physics/Rigidbody2D.h"

void DogController::CheckSkin() {
    GameController* gcon = GameController::gcon;
    if (gcon && gcon->changeFace) gcon->changeFace->ChangeDFace(this, StateDog::Idle, true);
}

void DogController::SetStates() {
    if (qb::GameObject* zone = cantDraw.get()) zone->SetActive(false);
    qb::Rigidbody2D* b = gameObject().GetComponent<qb::Rigidbody2D>();
    if (!b) b = gameObject().AddComponent<qb::Rigidbody2D>();
    body = b;
    b->SetCollisionDetectionMode(qb::CollisionDetectionMode2D::Continuous);
    b->SetMass(1.0f);
    b->SetConstraints(qb::RigidbodyConstraints2D::None);
    const GameController* gcon = GameController::gcon;
    b->SetGravityScale(gcon ? gcon->_Gravity : 1.0f);
}
