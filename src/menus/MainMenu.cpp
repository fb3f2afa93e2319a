/*
 * Opens the menu on the screen the player came from and keeps its gold and toggle labels current.
 * Start reads the return notes left in CustomLevel and PrefManager, clears them so that they work
 * once, and swaps the panels to match. With no note the panels stay as the scene has them. Other
 * code reaches the live menu through the static pointer, which Awake sets and OnDestroy clears.
 */
#include "menus/MainMenu.h"

#include "level/CustomLevel.h"
#include "menus/ScreenPanels.h"
#include "menus/UISelectLevel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "progress/GameRules.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"

MainMenu* MainMenu::main = nullptr;

void MainMenu::Awake() {
    main = this;
}

void MainMenu::OnDestroy() {
    // Another menu may have taken the pointer in its own Awake; then it must stay.
    if (main == this) main = nullptr;
}

void MainMenu::Start() {
    PrefManager* pref = PrefManager::pref;
    LabelToggle();
    if (qb::GameObject* toggle = hideUI.get()) {
        const PrefServices* services = PrefServices::Of(runtime());
        toggle->SetActive(services && services->developer);
    }
    if (!pref) return;
    pref->CloseLoading();
    const CustomLevel::Play* custom = CustomLevel::Current();
    // Copied into strings before Clear below, so the choice of panel does not depend on what
    // `custom` points to afterwards.
    const std::string returnPanel = custom ? custom->returnPanel : "";
    const std::string returnScreen = custom ? custom->returnScreen : "";
    CustomLevel::Of(runtime()).Clear();
    if (!returnPanel.empty()) {
        // Back from a level of no map: the panel it was started from.
        pref->BackToLevel = false;
        if (menus::ShowScreenPanel(runtime(), returnScreen, returnPanel) && UIMenu)
            UIMenu->SetActive(false);
    } else if (pref->BackToLevel) {
        pref->BackToLevel = false;
        if (UIMenu) UIMenu->SetActive(false);
        if (UIMap) UIMap->SetActive(true);
    }
    // Map numbers start at 1 and 0 means none, so map 3 is passed on as index 2. This runs after
    // the block above, so the level list replaces a map screen just opened.
    if (const int map = pref->BackToMapLevels; map > 0) {
        pref->BackToMapLevels = 0;
        if (uiSelectLevel && pref->MapStars.Contains(map)) {
            if (UIMenu) UIMenu->SetActive(false);
            if (UIMap) UIMap->SetActive(false);
            uiSelectLevel->gameObject().SetActive(true);
            uiSelectLevel->Initializer(pref->GetLevelData(map), GameRules::kLevelsPerMap, 0,
                                       map - 1);
        }
    }
    if (hintShoping) hintShoping->SetActive(pref->CanShoping);
    ChangeGoldValue();
}

void MainMenu::FixedUpdate() {
    PrefManager* pref = PrefManager::pref;
    if (pref && pref->loadingPop && pref->loadingPop->activeInHierarchy()) pref->CloseLoading();
}

void MainMenu::ChangeGoldValue() {
    const int gold = PrefManager::pref ? PrefManager::pref->CurrentGold() : 0;
    for (const auto& label : golds)
        if (label) label->text = "x" + std::to_string(gold);
}

void MainMenu::OpenShop() {
    if (PrefManager::pref) PrefManager::pref->OpenShop();
}

void MainMenu::ToggleHideUI() {
    if (PrefManager* pref = PrefManager::pref) pref->hideUI = !pref->hideUI;
    LabelToggle();
}

void MainMenu::LabelToggle() {
    qb::GameObject* toggle = hideUI.get();
    // Inactive children are searched too, because Start sets the label before it decides whether
    // the toggle shows.
    qb::Text* label = toggle ? toggle->GetComponentInChildren<qb::Text>(true) : nullptr;
    if (!label) return;
    const bool on = PrefManager::pref && PrefManager::pref->hideUI;
    label->text = std::string("HideUI:") + (on ? "ON" : "OFF");
}
