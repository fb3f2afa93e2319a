/*
 * Binds the text keys used in level and scene data to members and methods of the level components.
 * Field ties a key to a member, Custom reads a value through a function that can apply limits, and
 * Action ties a key to a call. Three helpers cover the layout, the scene and the HUD, and
 * RegisterLevelComponents runs them on the one global registry. The keys are part of the data
 * format: a member can be renamed freely, but a changed key no longer matches data that uses the
 * old one.
 */
#include "level/LevelComponents.h"

#include "characters/ChangeDogFace.h"
#include "drawing/DrawingManager.h"
#include "hazards/PushMachine.h"
#include "level/Banner.h"
#include "level/GameController.h"
#include "level/HintControls.h"
#include "level/LevelContainter.h"
#include "level/MapController.h"
#include "level/ReplayControls.h"
#include "level/UIController.h"
#include "level/UIWin.h"
#include "platform/anim/Animator.h"
#include "platform/anim/UiRigAnimator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using qb::Bounded;

// The settings a level layout carries. Values that need a range go through Custom instead of
// Field: with two numbers Bounded sets a lower and an upper limit, as for _timePlay (0.1 to 600),
// and with one number just a lower limit, as for the line lengths (0 or more).
void RegisterLayout(qb::ComponentRegistry& r) {
    // numberOfBees is read as a whole number from 0 to 1000 and is the one entry here marked
    // Required, so a layout has to state it, even when it is 0. The text beside it describes the
    // missing value.
    r.Register<MapController>("MapController")
        .Field("beeBoxes", &MapController::beeBoxes)
        .Field("dogs", &MapController::dogs)
        .Field("hedgehog", &MapController::hedgehog)
        .Field("blocksCanFall", &MapController::blocksCanFall)
        .Field("machines", &MapController::machines)
        .Custom("numberOfBees", [](MapController& m, const qb::Json& v, const qb::JsonContext& ctx,
                                   qb::LoadScope&) { m.numberOfBees = qb::AsInt(v, ctx, 0, 1000); })
        .Required("numberOfBees", "the number of bees to spread over the hives (0 to 1000)")
        .Field("BanRange", &MapController::BanRange)
        .Field("hardMode", &MapController::hardMode)
        .Field("shootBee", &MapController::shootBee)
        .Field("largeBee", &MapController::largeBee)
        .Field("kingBee", &MapController::kingBee)
        .Custom("_timePlay", Bounded(&MapController::_timePlay, 0.1f, 600.0f))
        .Custom("_maxLength", Bounded(&MapController::_maxLength, 0.0f))
        .Custom("_length2Star", Bounded(&MapController::_length2Star, 0.0f))
        .Custom("_length3Star", Bounded(&MapController::_length3Star, 0.0f));
}

// Exposes the controller's tuning values and references, and the templates the level is built
// from. State that belongs to a running attempt is left out on purpose of the data: CreateMap, for
// example, clears and refills targets and Enemies itself.
void RegisterScene(qb::ComponentRegistry& r) {
    r.Register<GameController>("GameController")
        .Field("drawTool", &GameController::drawTool)
        .Field("_Gravity", &GameController::_Gravity)
        .Field("_BeeSpeed", &GameController::_BeeSpeed)
        .Field("_setTime", &GameController::_setTime)
        .Field("changeFace", &GameController::changeFace)
        .Field("sizeDog", &GameController::sizeDog);
    // ObjContainter is the parent that layouts are spawned under; CreateMap refuses to build
    // without it. The other five entries are the templates for bees, dogs and the three special
    // kinds, and spawnSpecial picks among the last three.
    r.Register<LevelContainter>("LevelContainter")
        .Field("ObjContainter", &LevelContainter::ObjContainter)
        .Field("bee", &LevelContainter::bee)
        .Field("dog", &LevelContainter::dog)
        .Field("shotBee", &LevelContainter::shotBee)
        .Field("kingBee", &LevelContainter::kingBee)
        .Field("redBee", &LevelContainter::redBee);
}

// The HUD's components, with both the objects they work on and the actions that data can trigger
// by key.
void RegisterHud(qb::ComponentRegistry& r) {
    // An action receives the component and nothing else, so methods that need an argument are
    // wrapped in small functions that fix it. ResetGame passes false, and ClickRate1 to ClickRate5
    // pass their own number: the key ClickRate4 calls ClickRate(4). A new action with a parameter
    // needs the same kind of wrapper.
    r.Register<UIController>("UIController")
        .Field("CheckPauseList", &UIController::CheckPauseList)
        .Field("hideUIs", &UIController::hideUIs)
        .Field("winPanel", &UIController::winPanel)
        .Field("_checker", &UIController::_checker)
        .Field("RateBox", &UIController::RateBox)
        .Field("hintShoping", &UIController::hintShoping)
        .Field("uiwin", &UIController::uiwin)
        .Field("fillBars", &UIController::fillBars)
        .Field("stars", &UIController::stars)
        .Field("rateStars", &UIController::rateStars)
        .Field("fillTime", &UIController::fillTime)
        .Field("timeCD", &UIController::timeCD)
        .Field("numberCD", &UIController::numberCD)
        .Field("checkMark", &UIController::checkMark)
        .Field("starOn", &UIController::starOn)
        .Field("starOff", &UIController::starOff)
        .Field("starLost2", &UIController::starLost2)
        .Field("UICollectStar", &UIController::UICollectStar)
        .Field("doubleCollect", &UIController::doubleCollect)
        .Field("collect", &UIController::collect)
        .Field("rateBtn", &UIController::rateBtn)
        .Field("goldEarn", &UIController::goldEarn)
        .Field("txtStarCollect", &UIController::txtStarCollect)
        .Field("levelTxt", &UIController::levelTxt)
        .Field("goldHolder", &UIController::goldHolder)
        .Field("starAnim", &UIController::starAnim)
        .Field("dogWin", &UIController::dogWin)
        .Field("checkReplay", &UIController::checkReplay)
        .Field("storeHost", &UIController::storeHost)
        .Field("appPackage", &UIController::appPackage)
        .Field("levelErrorPanel", &UIController::levelErrorPanel)
        .Field("levelErrorText", &UIController::levelErrorText)
        .Field("lossPanel", &UIController::lossPanel)
        .Field("gameDonePanel", &UIController::gameDonePanel)
        .Field("txtGameDoneStar", &UIController::txtGameDoneStar)
        .Action("ClickSound", &UIController::ClickSound)
        .Action("LoadSceneLoading", &UIController::LoadSceneLoading)
        .Action("ResetGame", [](UIController& ui) { ui.ResetGame(false); })
        .Action("WatchADSToEarnStar", &UIController::WatchADSToEarnStar)
        .Action("CloseEarnStar", &UIController::CloseEarnStar)
        .Action("WatchADSToDoubleCollect", &UIController::WatchADSToDoubleCollect)
        .Action("CollectGold", &UIController::CollectGold)
        .Action("RetryAfterLoss", &UIController::RetryAfterLoss)
        .Action("WatchADSToSkipLevel", &UIController::WatchADSToSkipLevel)
        .Action("OpenShop", &UIController::OpenShop)
        .Action("OpenRateUp", &UIController::OpenRateUp)
        .Action("OnClickRateNow", &UIController::OnClickRateNow)
        .Action("CloseRateBox", &UIController::CloseRateBox)
        .Action("ClickRate1", [](UIController& ui) { ui.ClickRate(1); })
        .Action("ClickRate2", [](UIController& ui) { ui.ClickRate(2); })
        .Action("ClickRate3", [](UIController& ui) { ui.ClickRate(3); })
        .Action("ClickRate4", [](UIController& ui) { ui.ClickRate(4); })
        .Action("ClickRate5", [](UIController& ui) { ui.ClickRate(5); });
    // These three actions need no fixed argument, so the methods are bound directly.
    r.Register<ReplayControls>("ReplayControls")
        .Field("bar", &ReplayControls::bar)
        .Field("hideWhileWatching", &ReplayControls::hideWhileWatching)
        .Field("speedLabel", &ReplayControls::speedLabel)
        .Field("backButton", &ReplayControls::backButton)
        .Action("BackToList", &ReplayControls::BackToList)
        .Action("Watch", &ReplayControls::Watch)
        .Action("ToggleSpeed", &ReplayControls::ToggleSpeed);
    // The ghost entries override the defaults taken from HintGhostLook, and LateUpdate copies them
    // when it builds a ghost. A ghostDotSpacing of 0 leaves a single dot on the first point, and a
    // ghostRimWidth not above ghostDotWidth turns the rim off.
    r.Register<HintControls>("HintControls")
        .Field("button", &HintControls::button)
        .Field("ghostDotSpacing", &HintControls::ghostDotSpacing)
        .Field("ghostDotWidth", &HintControls::ghostDotWidth)
        .Field("ghostColor", &HintControls::ghostColor)
        .Field("ghostRimWidth", &HintControls::ghostRimWidth)
        .Field("ghostRimColor", &HintControls::ghostRimColor)
        .Field("ghostSortingOrder", &HintControls::ghostSortingOrder)
        .Action("AskHint", &HintControls::AskHint);
    // Delays, and moveDuration with them, may be 0, which means no wait or no travel time. The
    // other three durations have a floor of 0.01, so they cannot be set to zero; keep that floor
    // when adding a similar duration. minScale and shakeRotation are taken without limits.
    r.Register<UIWin>("UIWin")
        .Field("iconSkin", &UIWin::iconSkin)
        .Field("iconGold", &UIWin::iconGold)
        .Field("doubleCollect", &UIWin::doubleCollect)
        .Field("collect", &UIWin::collect)
        .Field("txtStar", &UIWin::txtStar)
        .Field("icCoinRt", &UIWin::icCoinRt)
        .Field("coinPrefab", &UIWin::coinPrefab)
        .Field("coinParent", &UIWin::coinParent)
        .Field("minScale", &UIWin::minScale)
        .Field("shakeRotation", &UIWin::shakeRotation)
        .Custom("delayIconSkin", Bounded(&UIWin::delayIconSkin, 0.0f))
        .Custom("delayDoubleCollect", Bounded(&UIWin::delayDoubleCollect, 0.0f))
        .Custom("delayIconGold", Bounded(&UIWin::delayIconGold, 0.0f))
        .Custom("iconSkinDuration", Bounded(&UIWin::iconSkinDuration, 0.01f))
        .Custom("doubleCollectDuration", Bounded(&UIWin::doubleCollectDuration, 0.01f))
        .Custom("iconGoldDuration", Bounded(&UIWin::iconGoldDuration, 0.01f))
        .Custom("moveDuration", Bounded(&UIWin::moveDuration, 0.0f))
        .Custom("delaycoin", Bounded(&UIWin::delaycoin, 0.0f));
    // Has no designer settings, but still needs an entry so that data can name it as a component.
    r.Register<Banner>("Banner");
}

}  // namespace

// Call this before loading any scene or layout that names these components, since the registry is
// where their keys are looked up.
void RegisterLevelComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    RegisterLayout(registry);
    RegisterScene(registry);
    RegisterHud(registry);
}
