/*
 * Builds the map list in Awake: the star total, the Back action, then one card per map. Each card
 * fills itself through UIMap::Initializer, which receives this panel and the level list so that a
 * tap can swap one for the other.
 */
#include "menus/UISelectMap.h"

#include "menus/MenuSound.h"
#include "menus/UIMap.h"
#include "menus/UIPanel.h"
#include "menus/UISelectLevel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/GameRules.h"
#include "progress/PrefManager.h"

void UISelectMap::Awake() {
    PrefManager* pref = PrefManager::pref;
    const int layouts = pref ? static_cast<int>(pref->Maps.size()) : 0;
    const int total = pref ? pref->CurrentStar() : 0;
    if (txtCurrentStar)
        txtCurrentStar->text =
            std::to_string(total) + "/" + std::to_string(GameRules::MaxStars(layouts));

    const qb::Ref<qb::GameObject> self(&gameObject());
    if (btnBack) {
        btnBack->AddListener([self, back = uiBack] {
            menus::PlayClick();
            // With no panel to return to, the list stays open instead of leaving nothing on
            // screen.
            if (!back) return;
            back->SetActive(true);
            if (self) self->SetActive(false);
        });
    }

    if (!mapPrefab.valid()) return;
    const int maps = GameRules::MapCount(layouts);
    qb::Transform* parent = mapParent ? &mapParent->transform() : &transform();
    UIPanel* panel = gameObject().GetComponent<UIPanel>();
    for (int m = 0; m < maps; ++m) {
        qb::GameObject* entry = mapPrefab.Spawn(parent);
        UIMap* map = entry ? entry->GetComponent<UIMap>() : nullptr;
        if (!map) continue;
        // Runs before the MapStars test because it calls UnlockNewMap for a playable map; testing
        // first would use the state from before that call.
        map->Initializer(maps, m, uiSelectLevel.get(), &gameObject());
        // Enter opens the newest open map.
        if (panel && pref->MapStars.Contains(m + 1)) panel->btnMain = map->btnMap;
    }
}
