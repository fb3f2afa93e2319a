#include "characters/ChangeDogFace.h"

#include "characters/DogController.h"
#include "level/GameController.h"
#include "platform/anim/RigAnimator.h"
#include "platform/anim/UiRigAnimator.h"

std::string ChangeDogFace::AnimationOf(StateDog state) {
    switch (state) {
        case StateDog::Idle:
            return "idle";
        case StateDog::NearEnemies:
            return "Sur";
        case StateDog::BeHit:
            return "Hurt 1";
        case StateDog::Die:
            return "Die";
        case StateDog::Win:
            return "win";
        case StateDog::DieHit:
            return "Hurt 2";
        case StateDog::Drowning:
            return "Drown";
        default:
            return "";
    }
}

void ChangeDogFace::ChangeDFace(DogController* dog, StateDog state, bool firstChange) {
    if (!dog) return;
    if (!firstChange && dog->currentState == state) return;
    dog->currentState = state;
    const std::string animation = AnimationOf(state);
    if (animation.empty()) return;
    if (auto* rig = dog->gameObject().GetComponentInChildren<qb::RigAnimator>()) {
        rig->SetAnimation(0, animation,
                          state == StateDog::Idle || state == StateDog::Win ||
                              state == StateDog::NearEnemies || state == StateDog::Drowning);
    }
}

void ChangeDogFace::ChangeWinSkin(qb::UiRigAnimator* dog) {
    if (!dog) return;
    const GameController* gcon = GameController::gcon;
    const int skin = gcon ? gcon->DogSkin : 1;
    if (skin >= 1 && skin <= static_cast<int>(dogSkins.size())) {
        dog->SetSkeletonData(dogSkins[static_cast<size_t>(skin - 1)]);
        dog->animationName = "win";
        dog->loop = true;
        dog->Reload();
    } else {
        dog->SetAnimation(0, "win", true);
    }
}
