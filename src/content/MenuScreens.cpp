#include "content/MenuScreens.h"

#include "audio/UISetting.h"
#include "menus/PauseBox.h"
#include "menus/UIGameplay.h"
#include "menus/UIPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/ScreenLibrary.h"
#include "progress/PrefManager.h"

namespace content {

void SpawnMenuScreens(qb::Runtime& rt, const std::vector<qb::GameObject*>& roots) {
    const qb::ScreenLibrary* screens = qb::ScreenLibrary::Of(rt);
    if (!screens) return;
    for (qb::GameObject* root : roots) {
        if (qb::Transform* pop = root->transform().Find("LoadingPop"))
            screens->Spawn("LoadingOverlay", pop);
        // The shop belongs to the run's root, so a level's win panel opens the same one
        // (also in a run that goes straight to a level and never shows the menu).
        if (auto* store = root->GetComponent<PrefManager>(); store && !store->shopPop)
            store->shopPop = screens->Spawn("Shop", &root->transform());
    }

    qb::GameObject* settings = screens->Spawn("Settings");
    qb::GameObject* menu = screens->Spawn("MainMenu");
    auto* start = menu->GetComponentInChildren<UIGameplay>(true);
    auto* setting = settings->GetComponentInChildren<UISetting>(true);
    if (start && setting) {
        start->uiSettings = &setting->gameObject();
        setting->uiGameplay = &start->gameObject();
    }
}

void SpawnPauseBox(qb::Runtime& rt, qb::GameObject* hud) {
    const qb::ScreenLibrary* screens = qb::ScreenLibrary::Of(rt);
    if (!screens) return;
    qb::GameObject* pause = screens->Spawn("PauseBox");
    UIPanel* panel = hud ? hud->GetComponent<UIPanel>() : nullptr;
    if (panel) panel->pauseBox = pause->GetComponentInChildren<PauseBox>(true);
}

}  // namespace content
