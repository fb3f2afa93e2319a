/*
 * Touching or leaving a collider tagged Water switches the dog's drowning state, with swiming
 * checked first because the stay callback repeats.
 */
#include "characters/DrownDog.h"

#include "characters/DogController.h"
#include "platform/physics/Collider2D.h"

void DrownDog::OnTriggerStay2D(qb::Collider2D& other) {
    DogController* d = dog.get();
    if (d && other.gameObject().tag == "Water" && !d->swiming) d->setDrowning(true);
}

void DrownDog::OnTriggerExit2D(qb::Collider2D& other) {
    DogController* d = dog.get();
    if (d && other.gameObject().tag == "Water" && d->swiming) d->setDrowning(false);
}
