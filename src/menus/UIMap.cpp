/*
 * Fills one card of the map list from the store and binds its tap. The star total chooses the
 * locked or open look when the card is built, whereas the tap asks MapStars afresh. For an open
 * map the tap hides the current panel and hands the map's stars to UISelectLevel.
 */
#include "menus/UIMap.h"

#include <numeric>

#include "menus/MenuSound.h"
#include "menus/UISelectLevel.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GameRules.h"
#include "progress/PrefManager.h"

namespace {

void SetText(const qb::Ref<qb::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void Show(const qb::Ref<qb::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void UIMap::Initializer(int /*totalMap*/, int m, UISelectLevel* uiSelectLevel,
                        qb::GameObject* uiCurrent) {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    const int total = pref->CurrentStar();
    const int levels = GameRules::kLevelsPerMap;
    // With ten levels per map, m = 2 gives "21 - 30".
    SetText(txtMapTitle,
            std::to_string(levels * m + 1) + " - " + std::to_string(levels * m + levels));
    SetText(txtStarUnlock, std::to_string(GameRules::StarsToOpenMap(m + 1)));
    // The index wraps round: with 4 pictures, m = 5 takes entry 1. The empty check also keeps the
    // modulo from dividing by zero.
    if (picture && !pictures.empty()) picture->sprite = pictures[size_t(m) % pictures.size()];
    const int mapStars = levels * GameRules::kStarsPerLevel;
    // Stays 0 for a locked map, so the bar below is set to empty.
    int earned = 0;
    if (!GameRules::MapPlayable(m + 1, total)) {
        Show(goUnlock, true);
        Show(pnlStar, false);
    } else {
        const std::vector<int> stars = pref->GetLevelData(m + 1);
        earned = std::accumulate(stars.begin(), stars.end(), 0);
        SetText(txtCurrentStar, std::to_string(earned) + "/" + std::to_string(mapStars));
        Show(goUnlock, false);
        Show(pnlStar, true);
        pref->UnlockNewMap(m);
    }
    if (starFill) starFill->SetFillAmount(float(earned) / float(mapStars));

    qb::Button* button = btnMap.get();
    if (!button) return;
    button->gameObject().name = "btnMap" + std::to_string(m + 1);
    // Without this, a second Initializer on the same card would add another listener and one tap
    // would run both.
    button->RemoveAllListeners();
    // The listener outlives this call, so it holds Refs and tests them at the tap.
    const qb::Ref<UISelectLevel> list(uiSelectLevel);
    const qb::Ref<qb::GameObject> current(uiCurrent), lock(goUnlock);
    button->AddListener([m, list, current, lock] {
        menus::PlayClick();
        PrefManager* store = PrefManager::pref;
        if (!store || !store->MapStars.Contains(m + 1)) {
            // Still locked: a little shake says so, and the list stays.
            if (lock) qb::Tween::PunchScale(lock.get(), {0.15f, 0.15f, 0}, 0.35f, 8, 0.5f);
            return;
        }
        if (current) current->SetActive(false);
        if (!list) return;
        list->gameObject().SetActive(true);
        list->Initializer(store->GetLevelData(m + 1), GameRules::kLevelsPerMap, 0, m);
    });
}
