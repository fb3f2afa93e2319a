// The level scene's user interface: the line grade in star bars, the attack timer, the
// check badge, the win and earn-star panels with their gold, the rating box and the
// labels; it also runs the win and next-level sequences. Reached through `uicon`.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

namespace qb {
class Animator;
class Button;
class Image;
class Text;
class UiRigAnimator;
}  // namespace qb
class UIWin;

class UIController : public qb::Component {
  public:
    /// The interface of the current level scene; null when none exists.
    static UIController* uicon;

    std::vector<qb::Ref<qb::GameObject>> CheckPauseList;
    std::vector<qb::Ref<qb::GameObject>> hideUIs;
    qb::Ref<qb::GameObject> winPanel;
    qb::Ref<qb::GameObject> _checker;  // with an Image and an Animator
    qb::Ref<qb::GameObject> RateBox;
    qb::Ref<qb::GameObject> hintShoping;
    qb::Ref<UIWin> uiwin;
    int rateStar = 0;
    std::vector<qb::Ref<qb::Image>> fillBars;
    std::vector<qb::Ref<qb::Image>> stars;
    std::vector<qb::Ref<qb::Image>> rateStars;
    qb::Ref<qb::Image> fillTime;
    qb::Ref<qb::Image> timeCD;
    std::vector<std::string> numberCD;   // one sprite per whole second
    std::vector<std::string> checkMark;  // entry 0 for a loss, entry 1 for a win
    std::string starOn;
    std::string starOff;
    qb::Ref<qb::GameObject> starLost2;
    qb::Ref<qb::GameObject> UICollectStar;
    qb::Ref<qb::Button> doubleCollect;
    qb::Ref<qb::Button> collect;
    qb::Ref<qb::Button> rateBtn;
    qb::Ref<qb::Text> goldEarn;
    qb::Ref<qb::Text> txtStarCollect;
    std::vector<qb::Ref<qb::Text>> levelTxt;
    std::vector<qb::Ref<qb::Text>> goldHolder;
    qb::Ref<qb::Animator> starAnim;
    /// Whole seconds last shown; -1 so the first time shown always sets the digits.
    int curTime = -1;
    qb::Ref<qb::UiRigAnimator> dogWin;
    std::vector<qb::Ref<qb::GameObject>> checkReplay;
    // Settings of the store page opened by a high rating on Android.
    std::string storeHost = "play.google.com";
    std::string appPackage;
    // Shown after a loss when the player is stuck on the level: skip it or try again.
    qb::Ref<qb::GameObject> lossPanel;
    // Shown instead of the level when its layout cannot be built.
    qb::Ref<qb::GameObject> levelErrorPanel;
    qb::Ref<qb::Text> levelErrorText;
    // Shown after the win panel of the game's last level, which has no next one.
    qb::Ref<qb::GameObject> gameDonePanel;
    qb::Ref<qb::Text> txtGameDoneStar;

    /// On creation: registers as `uicon` and as the answer to double-gold rewards and the
    /// rating prompt.
    void Awake() override;
    /// First frame: level labels, replay markers hidden, listed elements hidden when the
    /// store's hideUI switch is on. Other components' Start may not have run yet.
    void Start() override;
    /// Each time it is enabled: the gold labels.
    void OnEnable() override;
    /// When destroyed: clears `uicon` if it still points here and takes back its
    /// registrations. Must not start sequences.
    void OnDestroy() override;

    /// The drawn line's length changed: grades it into bars and stars.
    void _CheckLineLength(float length);
    /// The line body is finished: starts the level when a line exists.
    void StartGame();
    /// Timer bar and digits for the time left.
    void ShowTime(float time);
    /// Pauses drawing while any listed panel is shown; returns whether one is.
    bool _CheckPausing();
    void LoseLevel();
    void ResetGame(bool lose);
    /// The win results; runs on the level controller as a timed sequence.
    qb::Sequence WinLevel();
    void ShowWinPopup(bool sound);
    void CanGetCoin(bool able);
    void playAnimStar();
    void WatchADSToEarnStar();
    void CloseEarnStar();
    void WatchADSToDoubleCollect();
    void EarnDoubleCollect();
    void CollectGold();
    /// Coins, next level, reload; a timed sequence.
    qb::Sequence nextLevel();
    void ChangeGoldValue();
    void LoadSceneLoading();
    void OpenShop();
    void OpenRateUp();
    /// The rating box's close button: hides it and lets drawing go on.
    void CloseRateBox();
    void ClickRate(int star);
    void OnClickRateNow();
    void OpenUrlRate(int star);
    void ClickSound();
    /// Opens the loss panel with its skip offer; false when the HUD has none.
    bool ShowLossPanel();
    /// The loss panel's Try again: the level again, at once.
    void RetryAfterLoss();
    /// The loss panel's Skip level: a rewarded video, then the next level.
    void WatchADSToSkipLevel();

    /// Tells the player the level cannot be played and why.
    void ShowLevelError(int level, const std::string& why);
    /// The store page link a high rating opens on this platform.
    std::string StorePageLink() const;

  private:
    /// A double-gold reward: on this attempt's win panel it pays and goes on as the button
    /// says; one that outlived its win panel still pays the extra gold.
    void TakeDoubleGoldReward();
    /// A skip reward for `forLevel`: marks it and opens the next level; the level scene
    /// moves on only while this attempt's loss panel still offers it.
    void TakeSkipReward(int forLevel);
    void SetLevelLabels();
    void ShowBadge(size_t checkMarkEntry);
    void RecordPanel(const std::string& name);
};
