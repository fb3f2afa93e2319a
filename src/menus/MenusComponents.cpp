/*
 * Binds each menu component class to a text name, and its designer-set members and callable
 * methods to names of their own, in the global component registry. RegisterMenusComponents is the
 * single entry point: it registers the screen-fitting components itself, then passes the registry
 * to four helpers for the main menu, map and level selection, the shop, and the panels with their
 * keys. Each chain pairs a string with a member pointer. Renaming a member in C++ is caught by the
 * compiler, but the string is what data refers to, so changing one breaks that data without a
 * compile error.
 */
#include "menus/MenusComponents.h"

#include "menus/BGScaler.h"
#include "menus/CameraScaler.h"
#include "menus/ColliderFixing.h"
#include "menus/MainMenu.h"
#include "menus/NotDestroyOnLoad.h"
#include "menus/ObjScaler.h"
#include "menus/PanelKeys.h"
#include "menus/PauseBox.h"
#include "menus/QuitBox.h"
#include "menus/SafeArea.h"
#include "menus/ScalerUI.h"
#include "menus/UICustomize.h"
#include "menus/UIGameplay.h"
#include "menus/UILevel.h"
#include "menus/UIMap.h"
#include "menus/UIPanel.h"
#include "menus/UISelectLevel.h"
#include "menus/UISelectMap.h"
#include "menus/UISkin.h"
#include "menus/WornSkinPicture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Members go in as Field, to be filled from data, and methods as Action, to be called by name from
// it. ChangeGoldValue is left out because C++ code such as UICustomize::ReloadShop calls it
// directly through MainMenu::main. The string "hintShoping" has to keep its spelling to go on
// matching the data.
void RegisterMainMenu(qb::ComponentRegistry& r) {
    r.Register<MainMenu>("MainMenu")
        .Field("golds", &MainMenu::golds)
        .Field("UIMenu", &MainMenu::UIMenu)
        .Field("UIMap", &MainMenu::UIMap)
        .Field("uiSelectLevel", &MainMenu::uiSelectLevel)
        .Field("hideUI", &MainMenu::hideUI)
        .Field("hintShoping", &MainMenu::hintShoping)
        .Field("engMaterial", &MainMenu::engMaterial)
        .Field("japMaterial", &MainMenu::japMaterial)
        .Field("viMaterial", &MainMenu::viMaterial)
        .Action("OpenShop", &MainMenu::OpenShop)
        .Action("ToggleHideUI", &MainMenu::ToggleHideUI);
    // This type also marks the start panel: menus::BackToStartPanel finds that panel by searching
    // for a UIGameplay, not by object name.
    r.Register<UIGameplay>("UIGameplay")
        .Field("btnSelectMap", &UIGameplay::btnSelectMap)
        .Field("btnSkin", &UIGameplay::btnSkin)
        .Field("btnPlay", &UIGameplay::btnPlay)
        .Field("btnSettings", &UIGameplay::btnSettings)
        .Field("uiSelectMap", &UIGameplay::uiSelectMap)
        .Field("uiSkin", &UIGameplay::uiSkin)
        .Field("uiSettings", &UIGameplay::uiSettings)
        .Field("btnDaily", &UIGameplay::btnDaily)
        .Field("btnImport", &UIGameplay::btnImport)
        .Field("btnCreate", &UIGameplay::btnCreate);
    // Registered by name alone, with no fields for data to set.
    r.Register<WornSkinPicture>("WornSkinPicture");
}

// Covers the way from the map list to a level: the list of maps, one map's entry, the list of
// levels and one level's entry. The two lists take a parent and a prefab as fields; the entry
// types hold the widgets of a single item.
void RegisterSelection(qb::ComponentRegistry& r) {
    r.Register<UISelectMap>("UISelectMap")
        .Field("mapParent", &UISelectMap::mapParent)
        .Field("mapPrefab", &UISelectMap::mapPrefab)
        .Field("uiBack", &UISelectMap::uiBack)
        .Field("uiSelectLevel", &UISelectMap::uiSelectLevel)
        .Field("btnBack", &UISelectMap::btnBack)
        .Field("txtCurrentStar", &UISelectMap::txtCurrentStar);
    r.Register<UIMap>("UIMap")
        .Field("btnMap", &UIMap::btnMap)
        .Field("txtMapTitle", &UIMap::txtMapTitle)
        .Field("txtStarUnlock", &UIMap::txtStarUnlock)
        .Field("txtCurrentStar", &UIMap::txtCurrentStar)
        .Field("goUnlock", &UIMap::goUnlock)
        .Field("pnlStar", &UIMap::pnlStar)
        .Field("picture", &UIMap::picture)
        .Field("pictures", &UIMap::pictures)
        .Field("starFill", &UIMap::starFill);
    // MainMenu::uiSelectLevel refers to a component of this type. The two fill durations are plain
    // values next to the references, so their timing can be tuned in data without a rebuild.
    r.Register<UISelectLevel>("UISelectLevel")
        .Field("levelParent", &UISelectLevel::levelParent)
        .Field("levelPrefab", &UISelectLevel::levelPrefab)
        .Field("uiBack", &UISelectLevel::uiBack)
        .Field("btnBack", &UISelectLevel::btnBack)
        .Field("imgStarFill", &UISelectLevel::imgStarFill)
        .Field("imgUnlockFill", &UISelectLevel::imgUnlockFill)
        .Field("txtTotalStar", &UISelectLevel::txtTotalStar)
        .Field("txtTotalStarInMap", &UISelectLevel::txtTotalStarInMap)
        .Field("txtLevel", &UISelectLevel::txtLevel)
        .Field("txtUnlock", &UISelectLevel::txtUnlock)
        .Field("starFillDuration", &UISelectLevel::starFillDuration)
        .Field("unlockFillDuration", &UISelectLevel::unlockFillDuration);
    // The four line fields are registered one by one, so each needs its own entry in data, while
    // stars is a single field. OpenLevel and WatchWin are actions, which lets a button in data
    // call them by name.
    r.Register<UILevel>("UILevel")
        .Field("stars", &UILevel::stars)
        .Field("icStarOpen", &UILevel::icStarOpen)
        .Field("icStarClose", &UILevel::icStarClose)
        .Field("icLineOn1", &UILevel::icLineOn1)
        .Field("icLineOn2", &UILevel::icLineOn2)
        .Field("icLineOff1", &UILevel::icLineOff1)
        .Field("icLineOff2", &UILevel::icLineOff2)
        .Field("line1", &UILevel::line1)
        .Field("line2", &UILevel::line2)
        .Field("line3", &UILevel::line3)
        .Field("line4", &UILevel::line4)
        .Field("goUnlock", &UILevel::goUnlock)
        .Field("btnSelectLevel", &UILevel::btnSelectLevel)
        .Field("txtLevel", &UILevel::txtLevel)
        .Field("goSkipped", &UILevel::goSkipped)
        .Field("btnWatch", &UILevel::btnWatch)
        .Action("OpenLevel", &UILevel::OpenLevel)
        .Action("WatchWin", &UILevel::WatchWin);
}

// Registers the shop panel and the entry it creates for each skin.
void RegisterShop(qb::ComponentRegistry& r) {
    // UICustomize::Start spawns skinPrefab under skinParent, or under the panel itself when
    // skinParent is unset. An invalid prefab gives a shop with no entries, and an unset button or
    // label is skipped.
    r.Register<UICustomize>("UICustomize")
        .Field("skinParent", &UICustomize::skinParent)
        .Field("skinPrefab", &UICustomize::skinPrefab)
        .Field("btnBack", &UICustomize::btnBack)
        .Field("adsGold", &UICustomize::adsGold)
        .Field("txtCoin", &UICustomize::txtCoin);
    // The object spawned from UICustomize's skinPrefab must carry this component, because Start
    // looks it up there and passes over a spawned object without it.
    r.Register<UISkin>("UISkin")
        .Field("btnSkinStatus", &UISkin::btnSkinStatus)
        .Field("btnSkinPrice", &UISkin::btnSkinPrice)
        .Field("txtPrice", &UISkin::txtPrice)
        .Field("txtName", &UISkin::txtName)
        .Field("txtUseStatus", &UISkin::txtUseStatus)
        .Field("imgSkin", &UISkin::imgSkin)
        .Field("Frame", &UISkin::Frame)
        .Field("Use", &UISkin::Use)
        .Field("Used", &UISkin::Used)
        .Field("blueBtn", &UISkin::blueBtn)
        .Field("greenBtn", &UISkin::greenBtn);
}

// Registers the panels that react to keys and the component that reads those keys. PanelKeys asks
// for the top UIPanel and calls its Back or PressMain, so these types work together at run time
// without references between them in PanelKeys.
void RegisterKeys(qb::ComponentRegistry& r) {
    r.Register<UIPanel>("UIPanel")
        .Field("btnBack", &UIPanel::btnBack)
        .Field("pauseBox", &UIPanel::pauseBox)
        .Field("onBack", &UIPanel::onBack)
        .Field("btnMain", &UIPanel::btnMain);
    // Only the buttons are exposed. Resume, Restart and Home need no Action entries because
    // PauseBox::Awake attaches them to the buttons in code.
    r.Register<PauseBox>("PauseBox")
        .Field("btnResume", &PauseBox::btnResume)
        .Field("btnRestart", &PauseBox::btnRestart)
        .Field("btnHome", &PauseBox::btnHome);
    r.Register<QuitBox>("QuitBox")
        .Field("btnYes", &QuitBox::btnYes)
        .Field("btnNo", &QuitBox::btnNo);
    // Has no fields: it finds the top panel and the level controllers anew when a key goes down.
    r.Register<PanelKeys>("PanelKeys");
}

}  // namespace

// Has to run before anything looks these components up by name. A new menu component needs its
// Register call here or in one of the helpers above.
void RegisterMenusComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<NotDestroyOnLoad>("NotDestroyOnLoad");
    registry.Register<BGScaler>("BGScaler").Field("tr", &BGScaler::tr).Field("sp", &BGScaler::sp);
    // Only the inputs of Fit are fields; ratio, ratioW, ratioH, curWid and curHei are results that
    // it overwrites. currentScale must hold the scale meant for the reference screen, since the
    // object's local scale is replaced.
    registry.Register<ObjScaler>("ObjScaler")
        .Field("baseWidth", &ObjScaler::baseWidth)
        .Field("baseHeight", &ObjScaler::baseHeight)
        .Field("currentScale", &ObjScaler::currentScale)
        .Field("maxRatio", &ObjScaler::maxRatio);
    registry.Register<CameraScaler>("CameraScaler")
        .Field("baseWidth", &CameraScaler::baseWidth)
        .Field("baseHeight", &CameraScaler::baseHeight)
        .Field("baseSize", &CameraScaler::baseSize)
        .Field("cam", &CameraScaler::cam);
    // scaler may stay unset: Awake then takes the CanvasScaler on the same object.
    registry.Register<ScalerUI>("ScalerUI")
        .Field("baseWidth", &ScalerUI::baseWidth)
        .Field("baseHeight", &ScalerUI::baseHeight)
        .Field("scaler", &ScalerUI::scaler);
    registry.Register<SafeArea>("SafeArea").Field("rect", &SafeArea::rect);
    registry.Register<ColliderFixing>("ColliderFixing")
        .Field("box", &ColliderFixing::box)
        .Field("parent", &ColliderFixing::parent);
    RegisterMainMenu(registry);
    RegisterSelection(registry);
    RegisterShop(registry);
    RegisterKeys(registry);
}
