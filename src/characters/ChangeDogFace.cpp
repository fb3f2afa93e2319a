/*
 * Turns a dog's state into what is seen. ChangeDFace is the entry point: it finds the worn skin's
 * index, records the state on the dog, then takes one of three routes: the poison puff instead of
 * the body rig, the bee-watching look with eyes, or a plain body animation with the eyes hidden.
 * The skin lists are parallel, so one index picks rig, face, socket and pupils together.
 * ChangeWinSkin uses the same index for the UI rig.
 */
#include "characters/ChangeDogFace.h"

#include <algorithm>

#include "characters/DogController.h"
#include "level/GameController.h"
#include "platform/anim/RigAnimator.h"
#include "platform/anim/UiRigAnimator.h"
#include "platform/core/Runtime.h"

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

size_t ChangeDogFace::SkinIndex() const {
    const GameController* gcon = GameController::gcon;
    // Ids start at 1 and list positions at 0: with five rigs, id 3 gives index 2, while ids 0 and
    // 6 both fall through to index 0. Without a controller the id counts as 1.
    const int skin = gcon ? gcon->DogSkin : 1;
    if (skin >= 1 && static_cast<size_t>(skin) <= dogSkins.size()) {
        return static_cast<size_t>(skin - 1);
    }
    // A skin id the art does not have: the dog wears the first skin rather than nothing.
    return 0;
}

const std::string& ChangeDogFace::At(const std::vector<std::string>& list, size_t index) {
    // Static because the function returns a reference, which must outlive the call when the index
    // is past the end of a list.
    static const std::string none;
    return index < list.size() ? list[index] : none;
}

void ChangeDogFace::ReloadDataAssetAnim(qb::RigAnimator* skelData,
                                        const std::string& animationName) {
    if (!skelData) return;
    skelData->ClearTracks();
    skelData->animationName = animationName;
    skelData->Reload();
}

void ChangeDogFace::ReloadDataAssetGraphic(qb::UiRigAnimator* skelData,
                                           const std::string& animationName) {
    if (!skelData) return;
    skelData->ClearTracks();
    skelData->animationName = animationName;
    skelData->Reload();
}

bool ChangeDogFace::HasWholeLeftEye(int skin) const {
    return std::find(wholeLeftEyeSkins.begin(), wholeLeftEyeSkins.end(), skin) !=
           wholeLeftEyeSkins.end();
}

void ChangeDogFace::ChangeDFace(DogController* dog, StateDog state, bool firstChange) {
    if (!dog) return;
    // Relies on currentState matching what is shown, so anything that writes that field without
    // changing the look makes the next request for that state do nothing.
    if (!firstChange && state == dog->currentState) return;
    const size_t i = SkinIndex();
    if (firstChange) dog->ChangeFaceDog(At(dogs, i));
    dog->currentState = state;

    qb::RigAnimator* skeleton = dog->skeleton.get();
    qb::RigAnimator* poison = dog->diePoison.get();
    // The puff replaces the body rig, so this branch leaves before AnimationOf, which has no name
    // for this state and would return an empty one.
    if (state == StateDog::DiePoi) {
        if (skeleton) skeleton->gameObject().SetActive(false);
        if (poison) {
            poison->gameObject().SetActive(true);
            ReloadDataAssetAnim(poison, "Smoke");
        }
        if (qb::GameObject* socket = dog->eyeHole.get()) socket->SetActive(false);
        dog->eyeFollowing = false;
        return;
    }
    if (state == StateDog::NearEnemies) {
        if (skeleton) {
            skeleton->SetSkeletonData(At(dogSkins, i));
            ReloadDataAssetAnim(skeleton, "Sur");
        }
        // Calls back into the dog, which switches on its sockets and starts the pupils following.
        // The other two routes clear eyeFollowing themselves.
        dog->SetFaceNearBee(At(eyeHole, i), At(eyeL, i), At(eyeR, i));
        return;
    }
    if (qb::GameObject* socket = dog->eyeHole.get()) {
        if (socket->activeSelf()) socket->SetActive(false);
    }
    dog->eyeFollowing = false;
    if (poison) poison->gameObject().SetActive(false);
    if (skeleton) {
        if (!skeleton->gameObject().activeSelf()) skeleton->gameObject().SetActive(true);
        skeleton->SetSkeletonData(At(dogSkins, i));
        ReloadDataAssetAnim(skeleton, AnimationOf(state));
    }
}

void ChangeDogFace::ChangeWinSkin(qb::UiRigAnimator* dog) {
    if (!dog) return;
    dog->SetSkeletonData(At(dogSkins, SkinIndex()));
    ReloadDataAssetGraphic(dog, "win");
}
