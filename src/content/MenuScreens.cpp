#include "content/MenuScreens.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/UISetting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "progress/PrefManager.h"

namespace content {

namespace {

using qb::UiBuilder;
namespace colors = qb::ui_colors;

constexpr qb::Vec2 kCentre{0.5f, 0.5f};

void Click() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Button_Click_Tavik", 1, 1.0f);
}

// A round button with an icon on its upper part; returns the button.
qb::Button* IconButton(qb::Transform& parent, const std::string& name, const std::string& color,
                       const std::string& icon, qb::Vec2 anchor, qb::Vec2 position, float size) {
    qb::GameObject* go = UiBuilder::Element(parent, name, anchor, position, {size, size});
    auto* img = go->AddComponent<qb::Image>();
    img->sprite = "ui/button_round_" + color + ".svg";
    img->preserveAspect = true;
    auto* button = go->AddComponent<qb::Button>();
    if (!icon.empty()) {
        UiBuilder::Picture(go->transform(), name + "Icon", kCentre, {0, size * 0.06f},
                           {size * 0.62f, size * 0.62f}, qb::Color::White(), "ui/icons/" + icon);
    }
    return button;
}

// One switch row of the settings panel: a label and a round button with both icons.
qb::Button* SwitchRow(qb::Transform& panel, const std::string& label, const std::string& button,
                      const std::string& onName, const std::string& offName,
                      const std::string& iconStem, float y) {
    UiBuilder::Label(panel, label + "Label", label, kCentre, {-110, y}, {360, 120}, 64,
                     colors::kOutline)
        ->alignment = qb::TextAnchor::Left;
    qb::Button* b = IconButton(panel, button, "blue", "", kCentre, {200, y}, 170);
    qb::Transform& t = b->transform();
    UiBuilder::Picture(t, onName, kCentre, {0, 10}, {106, 106}, qb::Color::White(),
                       "ui/icons/" + iconStem + "_on.svg");
    UiBuilder::Picture(t, offName, kCentre, {0, 10}, {106, 106}, qb::Color::White(),
                       "ui/icons/" + iconStem + "_off.svg")
        ->gameObject()
        .SetActive(false);
    return b;
}

}  // namespace

void BuildLoadingOverlay(qb::GameObject& loadingPop) {
    loadingPop.AddComponent<qb::RectTransform>();
    loadingPop.AddComponent<qb::Canvas>()->sortingOrder = 1000;
    loadingPop.AddComponent<qb::CanvasScaler>();
    qb::Transform& t = loadingPop.transform();
    UiBuilder::Panel(t, "LoadingBackground", {0, 0}, {1, 1}, {0.33f, 0.62f, 0.93f, 1})
        ->cornerRadius = 0;
    UiBuilder::Picture(t, "LoadingPaw", kCentre, {0, 80}, {220, 220}, qb::Color::White(),
                       "ui/paw.svg");
    UiBuilder::Label(t, "LoadingText", "Loading...", kCentre, {0, -120}, {800, 120}, 72,
                     qb::Color::White())
        ->outlineColor = colors::kOutline;
}

void BuildMenuScreens(qb::Runtime& rt) {
    qb::GameObject* canvas = UiBuilder::CanvasRoot(rt, "MenuCanvas");
    qb::Transform& root = canvas->transform();
    UiBuilder::Panel(root, "Sky", {0, 0}, {1, 1}, qb::Color::White(), "bg/morning.svg")
        ->raycastTarget = false;

    // The start panel (temporary until the main menu is built).
    qb::GameObject* menu = UiBuilder::Element(root, "UIMenu", kCentre, {0, 0}, {1080, 1920});
    qb::Transform& m = menu->transform();
    std::string portrait = "dog/skin1/portrait.svg";
    if (PrefManager::pref) {
        if (auto skin = PrefManager::pref->CurrentSkin(); skin && !skin->icon.empty())
            portrait = skin->icon;
    }
    UiBuilder::Picture(m, "Dog", kCentre, {0, 120}, {520, 600}, qb::Color::White(), portrait);
    // Button pictures carry their own colour; a tint would darken them.
    qb::Button* play =
        UiBuilder::ButtonWithLabel(m, "btnPlay", "Play", kCentre, {0, -400}, {520, 186}, {},
                                   qb::Color::White(), "ui/button_green.svg");
    play->AddListener([] {
        Click();
        if (PrefManager* pref = PrefManager::pref) {
            pref->SetSelectedLevel(pref->CurrentLevel());
            qb::Runtime::Current()->scenes().LoadSceneAsync("GamePlay");
        }
    });
    // The title and the corner button keep clear of a notch or a rounded corner.
    qb::GameObject* safe = UiBuilder::Element(m, "MenuSafeArea", kCentre, {0, 0}, {0, 0});
    auto* safeRect = safe->GetComponent<qb::RectTransform>();
    safeRect->SetStretch({0, 0}, {1, 1});
    safeRect->fitSafeArea = true;
    UiBuilder::Picture(safe->transform(), "Ribbon", {0.5f, 1.0f}, {0, -330}, {960, 196},
                       qb::Color::White(), "ui/ribbon_orange.svg");
    auto* title = UiBuilder::Label(safe->transform(), "Title", "Quellbrook", {0.5f, 1.0f},
                                   {0, -310}, {720, 120}, 92, qb::Color::White());
    title->outlineColor = colors::kOutline;
    qb::Button* settings = IconButton(safe->transform(), "btnSettings", "orange", "settings.svg",
                                      {1, 1}, {-125, -125}, 170);

    // The settings panel.
    qb::GameObject* panelRoot =
        UiBuilder::Element(root, "UISettings", kCentre, {0, 0}, {1080, 1920});
    qb::Transform& s = panelRoot->transform();
    UiBuilder::Panel(s, "Shade", {0, 0}, {1, 1}, {0.1f, 0.1f, 0.15f, 0.45f})->cornerRadius = 0;
    // The panel picture's lower 13% is a grey base; everything sits on the white above it.
    qb::GameObject* board = UiBuilder::Element(s, "Board", kCentre, {0, -20}, {820, 940});
    auto* boardImage = board->AddComponent<qb::Image>();
    boardImage->sprite = "ui/panel.svg";
    boardImage->raycastTarget = true;
    qb::Transform& b = board->transform();
    UiBuilder::Picture(b, "Ribbon", {0.5f, 1.0f}, {0, 10}, {880, 180}, qb::Color::White(),
                       "ui/ribbon_blue.svg");
    UiBuilder::Label(b, "Heading", "Settings", {0.5f, 1.0f}, {0, 26}, {640, 100}, 72,
                     qb::Color::White())
        ->outlineColor = colors::kOutline;
    qb::Button* sound = SwitchRow(b, "Sound", "btnSound", "icSoundOn", "icSoundOff", "sound", 215);
    qb::Button* music = SwitchRow(b, "Music", "btnMusic", "icMusicOn", "icMusicOff", "music", 0);
    qb::Button* back =
        UiBuilder::ButtonWithLabel(b, "btnBack", "Back", kCentre, {0, -215}, {420, 150}, {},
                                   qb::Color::White(), "ui/button_orange.svg");

    auto* setting = panelRoot->AddComponent<UISetting>();
    setting->btnSound = sound;
    setting->btnMusic = music;
    setting->btnBack = back;
    auto child = [](qb::Button* button, const char* name) {
        return &button->transform().Find(name)->gameObject();
    };
    setting->icSoundOn = child(sound, "icSoundOn");
    setting->icSoundOff = child(sound, "icSoundOff");
    setting->icMusicOn = child(music, "icMusicOn");
    setting->icMusicOff = child(music, "icMusicOff");
    setting->uiGameplay = menu;
    panelRoot->SetActive(false);

    qb::Ref<qb::GameObject> menuRef(menu), panelRef(panelRoot);
    settings->AddListener([menuRef, panelRef] {
        Click();
        if (menuRef) menuRef->SetActive(false);
        if (panelRef) panelRef->SetActive(true);
    });
}

}  // namespace content
