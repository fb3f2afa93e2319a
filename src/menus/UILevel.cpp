/*
 * Fills one entry of the level list and answers its taps. UISelectLevel calls Initializer right
 * after spawning the entry, then sets stars and marks. Initializer also stores levelthis, which
 * OpenLevel and WatchWin act on later.
 */
#include "menus/UILevel.h"

#include <algorithm>
#include <cmath>

#include "level/KeptWinWatch.h"
#include "menus/MenuSound.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GameRules.h"
#include "progress/PrefManager.h"

bool UILevel::MovesBack(int k) {
    if (k % 2 == 0) return false;
    const float x = -1.0f;  // (-1) to the power k
    // For odd k this is (k - 1) / 2 modulo 2, so it is nonzero for k = 3, 7, 11: k = 3 gives (-1 +
    // 6 - 1) * 0.25 = 1, while k = 5 gives 2, which wraps to 0.
    const float v = std::fmod((x - 2.0f * x * static_cast<float>(k) - 1.0f) * 0.25f, 2.0f);
    return v != 0.0f;
}

// Positions 0 to 3 come with c = 0, 1, 1, 2 and give connectors 1, 2, 3, 4; then the cycle
// repeats.
int UILevel::ConnectorOf(int k, int c) {
    if (k == GameRules::kLevelsPerMap - 1) return 0;
    const bool kOdd = k % 2 == 1;
    const bool cOdd = c % 2 == 1;
    if (!kOdd) return cOdd ? 3 : 1;
    return cOdd ? 2 : 4;
}

void UILevel::Initializer(int index, int level, bool unlock, int k, int c) {
    // The entry is taken to be the last child, at childCount() - 1, so childCount() - 2 puts it
    // before its predecessor. Adding siblings before this call would misplace it.
    if (MovesBack(k) && transform().parent()) {
        transform().SetSiblingIndex(transform().parent()->childCount() - 2);
    }

    const qb::Ref<qb::Image>* pieces[] = {&line1, &line2, &line3, &line4};
    for (const auto* piece : pieces)
        if (*piece) (*piece)->gameObject().SetActive(false);
    if (const int shown = ConnectorOf(k, c); shown > 0) {
        if (const auto& piece = *pieces[shown - 1]) piece->gameObject().SetActive(true);
    }
    if (line1) line1->sprite = unlock ? icLineOn1 : icLineOff1;
    if (line3) line3->sprite = unlock ? icLineOn1 : icLineOff1;
    if (line2) line2->sprite = unlock ? icLineOn2 : icLineOff2;
    if (line4) line4->sprite = unlock ? icLineOn2 : icLineOff2;

    if (txtLevel) txtLevel->text = "Level " + std::to_string(index + 1);
    if (btnSelectLevel) {
        btnSelectLevel->interactable = unlock;
        btnSelectLevel->gameObject().name = "btnLevel" + std::to_string(level);
    }
    if (btnWatch) btnWatch->name = "btnWatch" + std::to_string(level);
    levelthis = level;
}

void UILevel::UnlockStar(int amountStar) {
    // Clamped before the cast, because a negative amount would become a huge size_t and light
    // every star.
    const size_t earned = static_cast<size_t>(std::clamp<int>(amountStar, 0, int(stars.size())));
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->sprite = i < earned ? icStarOpen : icStarClose;
}

void UILevel::OpenLevel() {
    menus::PlayClick();
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    pref->SetSelectedLevel(levelthis);
    StartSequence(pref->LoadSlider(1, false, false));
}

void UILevel::UnlockLevel(bool value) {
    if (goUnlock) goUnlock->SetActive(!value);
}

void UILevel::ShowMarks(bool skipped, bool watchable) {
    if (goSkipped) goSkipped->SetActive(skipped);
    if (btnWatch) btnWatch->SetActive(watchable);
}

void UILevel::WatchWin() {
    menus::PlayClick();
    KeptWinWatch::Start(levelthis);
}
