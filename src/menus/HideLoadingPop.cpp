/*
 * Checks the pop-up every frame through one shared helper, which does nothing without a
 * PrefManager or while a scene switch is under way.
 */
#include "menus/HideLoadingPop.h"

#include "platform/core/GameObject.h"
#include "progress/PrefManager.h"

namespace {

void HideUnlessSwitching() {
    PrefManager* pref = PrefManager::pref;
    if (!pref || pref->switchingScene()) return;
    if (qb::GameObject* pop = pref->loadingPop.get(); pop && pop->activeSelf())
        pref->CloseLoading();
}

}  // namespace

void HideLoadingPop::Start() {
    HideUnlessSwitching();
}

void HideLoadingPop::Update() {
    HideUnlessSwitching();
}
