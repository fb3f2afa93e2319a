/*
 * Rebuilds the level list of one map on each call of Initializer. The size of levelData says how
 * many levels are open and its sum how many stars they earned; the labels, bars and entries are
 * set from these and the store. Old animations and entries are cleared first, as they would share
 * images and parent with the new ones.
 */
#include "menus/UISelectLevel.h"

#include <numeric>
#include <string>

#include "level/KeptWinWatch.h"
#include "menus/UILevel.h"
#include "menus/UIPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GameRules.h"
#include "progress/PrefManager.h"

namespace {

void SetText(const qb::Ref<qb::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

std::string Ratio(int value, int of) {
    return std::to_string(value) + "/" + std::to_string(of);
}

}  // namespace

void UISelectLevel::Awake() {
    if (!btnBack) return;
    const qb::Ref<qb::GameObject> self(&gameObject());
    // uiBack is copied into the listener here, so assigning another panel to it after Awake
    // doesn't change where Back leads.
    btnBack->AddListener([self, back = uiBack] {
        if (back) back->SetActive(true);
        if (self) self->SetActive(false);
    });
}

void UISelectLevel::OnDestroy() {
    starFill_.Kill();
    unlockFill_.Kill();
}

void UISelectLevel::Initializer(const std::vector<int>& levelData, int totalLevel, int /*totalMap*/,
                                int m) {
    PrefManager* pref = PrefManager::pref;
    const int s = std::accumulate(levelData.begin(), levelData.end(), 0);
    const int open = static_cast<int>(levelData.size());
    const int layouts = pref ? static_cast<int>(pref->Maps.size()) : 0;
    const int first = GameRules::kLevelsPerMap * m;
    SetText(txtTotalStar, Ratio(pref ? pref->CurrentStar() : 0, GameRules::MaxStars(layouts)));
    SetText(txtTotalStarInMap, Ratio(s, totalLevel * GameRules::kStarsPerLevel));
    SetText(txtLevel, "Level " + std::to_string(first + 1) + "-" +
                          std::to_string(first + GameRules::kLevelsPerMap));
    SetText(txtUnlock, Ratio(open, totalLevel));

    // An earlier fill still running would write to the same image as the new one.
    starFill_.Kill();
    unlockFill_.Kill();
    // Guards the divisions below; with 4 of 10 levels open, the second bar fills to 0.4.
    if (totalLevel > 0) {
        if (imgStarFill) {
            starFill_ = qb::Tween::Fill(
                imgStarFill.get(),
                static_cast<float>(s) / float(GameRules::kStarsPerLevel * totalLevel),
                starFillDuration);
        }
        if (imgUnlockFill) {
            unlockFill_ = qb::Tween::Fill(
                imgUnlockFill.get(), static_cast<float>(open) / totalLevel, unlockFillDuration);
        }
    }

    // The old entries go at once, so the new ones take the places of the path.
    for (const auto& entry : levels)
        if (entry) runtime().DestroyImmediate(&entry->gameObject());
    levels.clear();
    if (!levelPrefab.valid()) return;

    qb::Transform* parent = levelParent ? &levelParent->transform() : &transform();
    int c = 0;
    for (int k = 0; k < totalLevel; ++k) {
        qb::GameObject* go = levelPrefab.Spawn(parent);
        UILevel* entry = go ? go->GetComponent<UILevel>() : nullptr;
        if (!entry) continue;
        // Counts the odd positions up to and including k, so it grows before Initializer reads it:
        // k = 0 to 4 gives 0, 1, 1, 2, 2.
        if (k % 2 == 1) ++c;
        // Has to come before the next Spawn, since Initializer places the entry relative to the
        // last child. The index is 0-based and the level 1-based: with ten levels per map, m = 2
        // and k = 4 give 24 and 25.
        entry->Initializer(first + k, first + k + 1, k < open, k, c);
        levels.emplace_back(entry);
        if (k < open) {
            // Enter plays the newest open level.
            if (UIPanel* panel = gameObject().GetComponent<UIPanel>())
                panel->btnMain = entry->btnSelectLevel;
            if (entry->goUnlock) entry->goUnlock->SetActive(false);
            // In range because k < open, the size of levelData.
            const int stars = levelData[static_cast<size_t>(k)];
            entry->UnlockStar(stars);
            const int level = first + k + 1;
            entry->ShowMarks(pref && pref->skipped().Contains(level),
                             stars > 0 && KeptWinWatch::CanWatch(level));
        } else {
            entry->UnlockStar(0);
        }
    }
}
