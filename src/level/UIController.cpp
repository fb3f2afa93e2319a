/*
 * Turns the state of the running attempt into what the HUD shows and carries the player from a
 * finished attempt to the next scene. While a line is drawn, its length sets the bars and the star
 * grade in GameController, which the win steps read later. WinLevel shows the badge, settles gold
 * and progress, then opens either the star offer or the win panel; the collect buttons there lead
 * into nextLevel. Rewards from videos come back through callbacks registered in Awake. Scene loads
 * are started on PrefManager, and code that resumes after a wait looks its objects up again.
 */
#include "level/UIController.h"

#include <algorithm>
#include <exception>
#include <string>

#include "audio/AudioManager.h"
#include "characters/ChangeDogFace.h"
#include "level/AttemptCalls.h"
#include "level/AttemptRecorder.h"
#include "level/CustomLevel.h"
#include "level/GameController.h"
#include "level/KeptWinWatch.h"
#include "level/LevelContainter.h"
#include "level/LevelRunRecord.h"
#include "level/SendMailClass.h"
#include "level/UIWin.h"
#include "platform/anim/Animator.h"
#include "platform/anim/UiRigAnimator.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GameRules.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"
#include "services/AdReward.h"
#include "services/AppLovinInitializer.h"
#include "services/LogEventManager.h"

UIController* UIController::uicon = nullptr;

namespace {

constexpr int kPulseSeconds = 3;

// True when `level` is the game's last playable level (the last of its whole maps).
bool IsGameDone(const PrefManager& pref, int level) {
    // A custom level belongs to no map and so never ends the game. The comparison also covers
    // level numbers beyond the last one.
    return !CustomLevel::Current() &&
           level >= GameRules::LastLevel(static_cast<int>(pref.Maps.size()));
}

// An unset reference is skipped, here and in the helpers below, so a HUD without one of these
// elements still runs.
void Show(const qb::Ref<qb::GameObject>& object, bool on) {
    if (qb::GameObject* go = object.get()) go->SetActive(on);
}

void SetText(const qb::Ref<qb::Text>& label, const std::string& text) {
    if (qb::Text* t = label.get()) t->text = text;
}

void SetInteractable(const qb::Ref<qb::Button>& button, bool on) {
    if (qb::Button* b = button.get()) b->interactable = on;
}

void SetFill(const std::vector<qb::Ref<qb::Image>>& bars, size_t i, float amount) {
    if (i < bars.size() && bars[i]) bars[i]->SetFillAmount(amount);
}

// A level scene without a layout (opened on its own) has no star lengths; its bars read 0
// instead of dividing by zero. Layout files always give lengths that grade.
float Ratio(float num, float den) {
    return den != 0.0f ? num / den : 0.0f;
}

float FillOf(const std::vector<qb::Ref<qb::Image>>& bars, size_t i) {
    return i < bars.size() && bars[i] ? bars[i]->fillAmount() : 0.0f;
}

}  // namespace

void UIController::Awake() {
    uicon = this;
    // The callbacks capture this object, so OnDestroy has to take them back. Only the skip
    // callback uses its number, the level the skip was offered for.
    AttemptCalls& calls = AttemptCalls::Of(runtime());
    calls.Register(AttemptCall::EarnDoubleCollect, *this, [this](int) { TakeDoubleGoldReward(); });
    calls.Register(AttemptCall::OpenRateBox, *this, [this](int) { OpenRateUp(); });
    calls.Register(AttemptCall::SkipLevel, *this,
                   [this](int forLevel) { TakeSkipReward(forLevel); });
}

void UIController::Start() {
    rateStar = 0;
    for (const auto& ref : checkReplay)
        Show(ref, false);
    SetLevelLabels();
    if (PrefManager::pref && PrefManager::pref->hideUI) {
        for (const auto& ref : hideUIs)
            Show(ref, false);
    }
}

void UIController::OnEnable() {
    ChangeGoldValue();
}

void UIController::OnDestroy() {
    // Another interface may have put itself into uicon in the meantime; its registration must
    // survive the end of this one.
    if (uicon == this) uicon = nullptr;
    AttemptCalls::Of(runtime()).Remove(*this);
}

void UIController::_CheckLineLength(float length) {
    const LevelContainter* lcon = LevelContainter::lcon;
    GameController* gcon = GameController::gcon;
    if (!lcon || !gcon) return;
    const float f3 = lcon->fill3Star;
    const float f2 = lcon->fill2Star;
    const float m = lcon->maxLength;
    qb::Animator* warning = starLost2 ? starLost2->GetComponent<qb::Animator>() : nullptr;
    // The bars empty from the last to the first, each over its own stretch of length. With limits
    // of 10, 15 and 20, a length of 4 leaves bar 2 at 0.6, a length of 12 leaves bar 1 at 3/5, and
    // a length of 17 leaves bar 0 at 3/5. A length exactly on a star limit still earns the better
    // grade.
    if (length <= f3) {
        SetFill(fillBars, 0, 1.0f);
        SetFill(fillBars, 1, 1.0f);
        SetFill(fillBars, 2, Ratio(f3 - length, f3));
        gcon->starGet = 3;
        if (warning) warning->SetEnabled(false);
    } else if (length <= f2) {
        SetFill(fillBars, 0, 1.0f);
        SetFill(fillBars, 1, Ratio(f2 - length, f2 - f3));
        SetFill(fillBars, 2, 0.0f);
        gcon->starGet = 2;
        if (warning) warning->SetEnabled(false);
    } else {
        SetFill(fillBars, 0, Ratio(m - length, m - f2));
        SetFill(fillBars, 1, 0.0f);
        SetFill(fillBars, 2, 0.0f);
        gcon->starGet = 1;
        if (warning) warning->SetEnabled(true);
    }
    // Icon k follows bar k - 1, and entry 0 is left alone. An icon is lit only at a fill of
    // exactly 1, so a bar that has begun to empty turns its icon off.
    for (size_t k = 1; k < stars.size(); ++k) {
        qb::Image* icon = stars[k].get();
        if (!icon) continue;
        const bool full = FillOf(fillBars, k - 1) == 1.0f;
        icon->sprite = full ? starOn : starOff;
        if (auto* animator = icon->gameObject().GetComponentInParent<qb::Animator>()) {
            animator->SetEnabled(full);
        }
    }
}

void UIController::StartGame() {
    GameController* gcon = GameController::gcon;
    // Without a drawn line the attempt must not begin, so the call is dropped.
    if (!gcon || gcon->DrewLines.empty()) return;
    gcon->StartGame();
    Show(winPanel, false);
}

void UIController::ShowTime(float time) {
    const GameController* gcon = GameController::gcon;
    // The bar moves on every call, while the digits below change only with the whole second. The
    // zero check avoids a division by zero before a time is set.
    if (fillTime && gcon && gcon->_setTime != 0.0f) fillTime->SetFillAmount(time / gcon->_setTime);
    const int s = static_cast<int>(time);  // toward zero
    if (s == curTime) return;
    curTime = s;
    if (timeCD && !numberCD.empty()) {
        const int last = static_cast<int>(numberCD.size()) - 1;
        // Times outside the sprite list use its nearest end: with ten sprites, 12 seconds shows
        // entry 9.
        timeCD->sprite = numberCD[static_cast<size_t>(std::clamp(s, 0, last))];
        // The last seconds of a running attack beat once each.
        const GameController* level = GameController::gcon;
        // The check for a new second above makes this run once per second: a time of 2.9 gives s =
        // 2 and starts a beat, and further calls within that second do not restart it.
        if (s < kPulseSeconds && level && level->playing) {
            if (auto* beat = timeCD->gameObject().GetComponent<qb::Animator>()) beat->Play("pulse");
        }
    }
}

bool UIController::_CheckPausing() {
    // A panel that is active under a hidden parent does not count as shown.
    const bool shown = std::any_of(
        CheckPauseList.begin(), CheckPauseList.end(),
        [](const qb::Ref<qb::GameObject>& ref) { return ref && ref->activeInHierarchy(); });
    // The flag is written both ways, so this has to be called after a listed panel opens and again
    // after it closes. ReplayControls also reads it before leaving a finished playback.
    if (GameController::gcon) GameController::gcon->pausing = shown;
    return shown;
}

void UIController::ShowBadge(size_t checkMarkEntry) {
    qb::GameObject* badge = _checker.get();
    if (!badge) return;
    badge->SetActive(true);
    if (auto* image = badge->GetComponent<qb::Image>()) {
        if (checkMarkEntry < checkMark.size()) image->sprite = checkMark[checkMarkEntry];
    }
    if (auto* animator = badge->GetComponent<qb::Animator>()) animator->Play("Check");
}

void UIController::LoseLevel() {
    ShowBadge(0);
    RecordPanel("checkLoss");
    ResetGame(true);
}

void UIController::ResetGame(bool lose) {
    if (lose) AudioManager::Play("Lose_1");
    // The reset is a sequence made by the level controller but started on this component.
    if (GameController* gcon = GameController::gcon) StartSequence(gcon->ResetGame(lose));
}

qb::Sequence UIController::WinLevel() {
    // This sequence can outlive the interface, so a checked reference is kept for the test after
    // the wait.
    const qb::Ref<UIController> self(this);
    GameController* gcon = GameController::gcon;
    if (gcon) {
        // Both flags are set before the wait, so that other code sees the attempt as won while the
        // badge is still showing.
        gcon->playing = false;
        gcon->victory = true;
    }
    ShowBadge(1);
    RecordPanel("checkWin");
    AudioManager::Play("Done");
    co_await qb::Wait(1.5);
    // The scene may have changed during the wait; pointers read before it can no longer be used.
    gcon = GameController::gcon;
    PrefManager* pref = PrefManager::pref;
    if (!self || !gcon || !pref) co_return;
    // A kept win watched from the level list ends on its badge and goes back there.
    if (KeptWinWatch::Active()) {
        KeptWinWatch::BackToLevelList();
        co_return;
    }

    const int level = pref->CurrentLevel();
    // A win watched again had its ad the first time.
    const AttemptRecorder* recorder = AttemptRecorder::Current();
    const bool watched = recorder && recorder->watchedWin();
    // Levels 1 and 2 finish without an ad.
    if (level >= 3 && !watched) {
        if (AppLovinInitializer* ads = AppLovinInitializer::instance) {
            // Consent matters only when cmp is set. If it is set and not accepted, no ad is shown
            // for this win and the consent check runs instead.
            if (!ads->cmp || ads->CMP_ACCEPT()) {
                ads->ShowInterstitial();
            } else {
                ads->CheckReloadCMP_With_Level(level, [](bool) {});
            }
        }
    }
    pref->PayOwedGold();

    const int next = level + 1;
    // The next level gets its entry only if it exists and its map can be played with the stars
    // held now.
    if (!CustomLevel::Current() && !IsGameDone(*pref, level) &&
        GameRules::MapPlayable(GameRules::MapOfLevel(next), pref->CurrentStar())) {
        // A failure to store progress is logged and goes no further, so the player still gets a
        // panel to continue from.
        try {
            pref->SetStar(next, 0, true);
        } catch (const std::exception&) {
            qb::LogError("exception");
        }
    }

    // Fewer than three stars leads to the star offer first; closing that offer opens the win panel
    // through CloseEarnStar.
    if (gcon->starGet == 3) {
        ShowWinPopup(true);
    } else {
        SetText(txtStarCollect, pref->StarTotalText());
        Show(UICollectStar, true);
        RecordPanel("earnStar");
    }
}

void UIController::ShowWinPopup(bool sound) {
    if (sound) AudioManager::Play("26451 Cartoon proud woman laughter-full");
    Show(UICollectStar, false);
    Show(winPanel, true);
    RecordPanel("win");
    GameController* gcon = GameController::gcon;
    if (gcon && gcon->changeFace && dogWin) gcon->changeFace->ChangeWinSkin(dogWin.get());
    if (PrefManager::pref) PrefManager::pref->CheckRate();
    // Gold is for a first win only: the level had no stars before this attempt and is not a custom
    // one.
    CanGetCoin(gcon && gcon->starCurrent == 0 && !CustomLevel::Current());
    SetLevelLabels();
    Show(hintShoping, PrefManager::pref && PrefManager::pref->CanShoping);
    playAnimStar();
}

void UIController::CanGetCoin(bool able) {
    // The amount, the double button and the checkReplay objects all follow the same answer, so a
    // repeat win cannot offer doubling.
    SetText(goldEarn, "x" + std::to_string(GameRules::WinGold(able)));
    SetInteractable(doubleCollect, able);
    for (const auto& ref : checkReplay)
        Show(ref, able);
}

void UIController::playAnimStar() {
    const GameController* gcon = GameController::gcon;
    if (starAnim && gcon) starAnim->Play("win" + std::to_string(gcon->starGet) + "Star");
}

void UIController::WatchADSToEarnStar() {
    if (AppLovinInitializer::instance) {
        AppLovinInitializer::instance->ShowRewarded(AdReward::StarLost, 0);
    }
}

void UIController::CloseEarnStar() {
    Show(UICollectStar, false);
    ShowWinPopup(false);
}

void UIController::WatchADSToDoubleCollect() {
    ClickSound();
    if (AppLovinInitializer::instance) {
        AppLovinInitializer::instance->ShowRewarded(AdReward::DoubleWin, 0);
    }
}

void UIController::EarnDoubleCollect() {
    // Turning off both buttons prevents a second nextLevel sequence. It also tells
    // TakeDoubleGoldReward that this panel has been used.
    SetInteractable(doubleCollect, false);
    SetInteractable(collect, false);
    // Only the difference between the doubled and the first-win amount is added, while the label
    // and goldEarn take the full doubled amount.
    if (PrefManager::pref)
        PrefManager::pref->AddGold(GameRules::kDoubledWinGold - GameRules::kFirstWinGold);
    if (GameController::gcon) GameController::gcon->goldEarn = GameRules::kDoubledWinGold;
    SetText(goldEarn, "x" + std::to_string(GameRules::kDoubledWinGold));
    StartSequence(nextLevel());
}

void UIController::TakeDoubleGoldReward() {
    const GameController* gcon = GameController::gcon;
    const qb::Button* collectButton = collect.get();
    // The reward may arrive late. The panel route is taken only while the attempt is won and
    // Collect can still be pressed; otherwise the gold is added without moving on to another
    // level.
    if (gcon && gcon->victory && collectButton && collectButton->interactable) {
        EarnDoubleCollect();
        return;
    }
    if (PrefManager::pref) {
        PrefManager::pref->AddGold(GameRules::kDoubledWinGold - GameRules::kFirstWinGold);
    }
    ChangeGoldValue();
}

void UIController::CollectGold() {
    SetInteractable(collect, false);
    SetInteractable(doubleCollect, false);
    ClickSound();
    StartSequence(nextLevel());
}

qb::Sequence UIController::nextLevel() {
    const qb::Ref<UIController> self(this);
    GameController* gcon = GameController::gcon;
    // With no gold earned there are no coins to animate, and the two-second wait is left out.
    if (gcon && gcon->goldEarn > 0) {
        if (uiwin) uiwin->DoAnimation();
        co_await qb::Wait(2.0);
        if (!self) co_return;
    }
    // The labels are refreshed after the coin animation, so the total changes at its end.
    ChangeGoldValue();
    PrefManager* pref = PrefManager::pref;
    if (!pref) co_return;
    if (CustomLevel::Current()) {
        // A level of no map has no next level: back to the panel it was started from.
        co_await qb::Wait(0.15);
        if (PrefManager* store = PrefManager::pref)
            store->StartSequence(store->LoadSlider(0, false, false));
        co_return;
    }
    if (IsGameDone(*pref, pref->CurrentLevel())) {
        // The last level has no next one: the game's end, and Home from there.
        Show(winPanel, false);
        SetText(txtGameDoneStar, pref->StarTotalText());
        Show(gameDonePanel, true);
        RecordPanel("gameDone");
        co_return;
    }
    const int next = pref->CurrentLevel() + 1;
    const int nextMap = GameRules::MapOfLevel(next);
    // A map that already has star entries just gains one for the next level. Otherwise the map is
    // unlocked first, by its number less one: for map 3 the call gets 2.
    if (pref->MapStars.Contains(nextMap)) {
        pref->SetStar(next, 0, true);
    } else {
        pref->UnlockNewMap(nextMap - 1);
    }
    // If the next map cannot be played yet, the selected level stays as it was.
    if (GameRules::MapPlayable(nextMap, pref->CurrentStar())) pref->SetSelectedLevel(next);
    co_await qb::Wait(0.15);
    // The interface may be gone after this wait, so only the store, read afresh, is used from here
    // on.
    if (PrefManager* store = PrefManager::pref) {
        store->StartSequence(store->LoadSlider(1, false, false));
    }
}

void UIController::ChangeGoldValue() {
    const int gold = PrefManager::pref ? PrefManager::pref->CurrentGold() : 0;
    for (const auto& ref : goldHolder)
        SetText(ref, "x" + std::to_string(gold));
}

void UIController::LoadSceneLoading() {
    if (PrefManager* pref = PrefManager::pref)
        pref->StartSequence(pref->LoadSlider(0, false, true));
}

void UIController::OpenShop() {
    if (PrefManager::pref) PrefManager::pref->OpenShop();
}

void UIController::OpenRateUp() {
    Show(RateBox, true);
    RecordPanel("rate");
    // The box opens with no star chosen, which also keeps the rate button off until one is
    // clicked.
    ClickRate(0);
}

void UIController::CloseRateBox() {
    Show(RateBox, false);
    _CheckPausing();
}

void UIController::ClickRate(int star) {
    rateStar = star;
    for (size_t i = 0; i < rateStars.size(); ++i) {
        qb::Image* image = rateStars[i].get();
        if (!image) continue;
        if (auto* animator = image->gameObject().GetComponent<qb::Animator>()) {
            // Stars below the chosen count are lit: for a rating of 3, entries 0 to 2 play "Star0"
            // and the rest play "Hide".
            animator->Play(static_cast<int>(i) >= star ? "Hide" : "Star0");
        }
    }
    SetInteractable(rateBtn, rateStar > 0);
}

void UIController::OnClickRateNow() {
    ClickSound();
    if (rateStar == 0) return;
    if (PrefManager::pref) PrefManager::pref->rateApp = true;
    OpenUrlRate(rateStar);
    Show(RateBox, false);
}

void UIController::OpenUrlRate(int star) {
    // One to three stars open a feedback mail, four or five the store page; another number does
    // nothing.
    if (star >= 1 && star <= 3) {
        SendMailClass::SendEmail();
    } else if (star == 4 || star == 5) {
        if (PrefServices* services = PrefServices::Of(runtime())) {
            qb::KeyValueStore& store = services->store();
            // The mark is written once and then left alone, so later ratings do not store it
            // again.
            if (!store.HasKey("FirstRate")) store.SetString("FirstRate", "done");
        }
        qb::OpenURL(StorePageLink());
    }
}

std::string UIController::StorePageLink() const {
#if defined(__ANDROID__)
    return "https://" + storeHost + "/store/apps/details?id=" + appPackage;
#else
    return PrefManager::pref ? PrefManager::pref->linkIOSStore : "";
#endif
}

void UIController::ClickSound() {
    AudioManager::PlayClick();
}

bool UIController::ShowLossPanel() {
    // The result tells the caller whether a panel is there to wait for, so a HUD without one can
    // be handled differently.
    if (!lossPanel) return false;
    Show(lossPanel, true);
    RecordPanel("loss");
    // Checked after the panel is shown, since an inactive panel would not count as pausing.
    _CheckPausing();
    return true;
}

void UIController::RetryAfterLoss() {
    Show(lossPanel, false);
    if (GameController* gcon = GameController::gcon) gcon->Reload(true);
}

void UIController::WatchADSToSkipLevel() {
    if (AppLovinInitializer::instance) {
        AppLovinInitializer::instance->ShowRewarded(AdReward::SkipLevel, 0);
    }
}

void UIController::TakeSkipReward(int forLevel) {
    PrefManager* pref = PrefManager::pref;
    // The level number comes with the reward, so the skip is booked for the level it was offered
    // on even if another one is open by now. A refused skip is neither logged nor acted on.
    if (!pref || !pref->SkipLevel(forLevel)) return;
    LogEventManager::TrackEvent("SKIP_LEVEL_" + std::to_string(forLevel));
    // The skip stays booked when the loss panel is gone; only the scene change is dropped, so an
    // attempt in progress is not cut off.
    if (!lossPanel || !lossPanel->activeInHierarchy()) return;
    Show(lossPanel, false);
    pref->StartSequence(pref->LoadSlider(1, false, false));
}

void UIController::ShowLevelError(int level, const std::string& why) {
    Show(levelErrorPanel, true);
    const CustomLevel::Play* custom = CustomLevel::Current();
    // A custom level is named by its title, another by its number, as in "Level 12 cannot be
    // played." with the reason on the next line.
    const std::string name = custom ? custom->title : "Level " + std::to_string(level);
    SetText(levelErrorText, name + " cannot be played.\n" + why);
    RecordPanel("levelError");
    // The loading overlay would hide the message.
    if (PrefManager::pref) PrefManager::pref->CloseLoading();
}

void UIController::SetLevelLabels() {
    const CustomLevel::Play* custom = CustomLevel::Current();
    const std::string name =
        custom ? custom->title : "Level " + std::to_string(PrefManager::CurrentLevelNumber());
    for (const auto& ref : levelTxt)
        SetText(ref, name);
}

void UIController::RecordPanel(const std::string& name) {
    // Panel names are added in the order they are shown, and nothing is kept when the attempt has
    // no run record.
    if (LevelRunRecord* record = LevelRunRecord::For(GameController::gcon)) {
        record->panels.push_back(name);
    }
}
