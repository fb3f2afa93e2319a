/*
 * Runs the skin shop: it builds an entry per skin, keeps the gold labels current and switches the
 * worn skin. Start fills the list from PrefManager and wires the buttons. UseSkin moves the Used
 * status from the old entry to the new one, then DressDogsOfLevel carries the choice over to a
 * running level. The shop works in both the menu and a level, so it checks which controller exists
 * before using it.
 */
#include "menus/UICustomize.h"

#include <charconv>

#include "characters/ChangeDogFace.h"
#include "characters/DogController.h"
#include "level/GameController.h"
#include "level/UIController.h"
#include "menus/MainMenu.h"
#include "menus/MenuSound.h"
#include "menus/UISkin.h"
#include "platform/anim/UiRigAnimator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/PrefManager.h"
#include "services/AppLovinInitializer.h"

UICustomize* UICustomize::Instance = nullptr;

void UICustomize::Awake() {
    Instance = this;
}

void UICustomize::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UICustomize::Start() {
    // Captured as a Ref so that a click arriving after the panel is gone does nothing beyond the
    // sound.
    const qb::Ref<UICustomize> self(this);
    if (btnBack) {
        btnBack->AddListener([self] {
            menus::PlayClick();
            if (!self) return;
            self->ReloadShop();
            self->gameObject().SetActive(false);
        });
    }
    if (adsGold) {
        adsGold->AddListener([] {
            menus::PlayClick();
            if (AppLovinInitializer::instance)
                AppLovinInitializer::instance->ShowRewarded(AdReward::AddCoin, kFreeGold);
        });
    }

    PrefManager* pref = PrefManager::pref;
    if (pref && skinPrefab.valid()) {
        const std::string defaultId = std::to_string(pref->skinDefaultData);
        qb::Transform* parent = skinParent ? &skinParent->transform() : &transform();
        // Creates one entry per skin, then looks for the saved record with the same id to learn
        // which entry is selected. Null records are skipped.
        for (const SkinData& x : pref->skins) {
            qb::GameObject* go = skinPrefab.Spawn(parent);
            UISkin* entry = go ? go->GetComponent<UISkin>() : nullptr;
            if (!entry) continue;
            skins.emplace_back(entry);
            entry->Initializer(x);
            for (const auto& record : pref->skinData) {
                if (record && record->id == x.id &&
                    (record->status == ESkinStatus::Used || x.id == defaultId)) {
                    pref->selectedUseSkin = entry;
                }
            }
        }
    }
    ReloadShop();
}

// Shows 0 gold without a PrefManager. The menu's labels take precedence, and a level's are
// refreshed only when no MainMenu is live.
void UICustomize::ReloadShop() {
    const int gold = PrefManager::pref ? PrefManager::pref->CurrentGold() : 0;
    if (txtCoin) txtCoin->text = "x" + std::to_string(gold);
    if (MainMenu::main) {
        MainMenu::main->ChangeGoldValue();
    } else if (UIController::uicon) {
        UIController::uicon->ChangeGoldValue();
    }
}

void UICustomize::UseSkin(UISkin* skin) {
    PrefManager* pref = PrefManager::pref;
    if (!pref || !skin) return;
    if (txtCoin) txtCoin->text = "x" + std::to_string(pref->CurrentGold());
    // The old entry is released before the new one is marked. Choosing the skin already worn
    // therefore ends with Used, not Unlock.
    if (UISkin* previous = pref->selectedUseSkin.get(); previous && previous->skinData) {
        previous->skinData->status = ESkinStatus::Unlock;
        previous->UpdateStatus(previous);
    }
    pref->selectedUseSkin = skin;
    if (skin->skinData) skin->skinData->status = ESkinStatus::Used;
    // The new entry's look is refreshed only when PrefManager accepts the change.
    if (pref->SetUsedSkin(skin)) skin->UpdateStatus(skin);

    DressDogsOfLevel();
}

// Does nothing outside a level, so UseSkin can call it from the menu as well.
void UICustomize::DressDogsOfLevel() {
    GameController* gcon = GameController::gcon;
    PrefManager* pref = PrefManager::pref;
    if (!gcon || !gcon->changeFace || !pref) return;
    const std::optional<SkinData> worn = pref->CurrentSkin();
    if (!worn) return;
    int id = 0;
    const char* end = worn->id.data() + worn->id.size();
    // The whole id has to be read as a number: "12" gives 12, while "12a" stops at the letter and
    // leaves the dogs as they are.
    if (std::from_chars(worn->id.data(), end, id).ptr != end) return;
    gcon->DogSkin = id;
    for (const auto& target : gcon->targets) {
        DogController* dog = target ? target->GetComponent<DogController>() : nullptr;
        // Passes the dog's current state along, so the new skin is applied to the state it is in.
        if (dog) gcon->changeFace->ChangeDFace(dog, dog->currentState, true);
    }
    UIController* ui = UIController::uicon;
    // The win dog is dressed only while it is showing.
    if (ui && ui->dogWin && ui->dogWin->gameObject().activeInHierarchy())
        gcon->changeFace->ChangeWinSkin(ui->dogWin.get());
}
