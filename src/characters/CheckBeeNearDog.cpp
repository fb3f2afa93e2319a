/*
 * Passes a bee's distance on entering the zone to DogController::SetFaceNear and stores the answer
 * in enemieNear, which setDrowning reads later.
 */
#include "characters/CheckBeeNearDog.h"

#include "characters/DogController.h"
#include "level/GameController.h"
#include "platform/physics/Collider2D.h"

void CheckBeeNearDog::OnTriggerEnter2D(qb::Collider2D& other) {
    const GameController* gcon = GameController::gcon;
    DogController* dog = gameObject().GetComponentInParent<DogController>();
    if (!gcon || !dog || gcon->victory || !dog->alive || dog->behit || dog->swiming) return;
    if (other.gameObject().tag != "Enemies" || !gcon->playing) return;
    // Measured from the zone's own transform, not the dog's, so moving the zone shifts the
    // reaction distance.
    const float range = qb::Vec3::Distance(transform().position(), other.transform().position());
    if (dog->SetFaceNear(range)) {
        dog->enemieNear = true;
    } else {
        dog->enemieNear = false;
        dog->SetIdle();
    }
}
