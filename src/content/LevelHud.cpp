#include "content/LevelHud.h"

#include <string>

#include "level/UIController.h"
#include "level/UIWin.h"
#include "platform/anim/Animator.h"
#include "platform/anim/UiRigAnimator.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace content {

namespace {

using qb::UiBuilder;
namespace colors = qb::ui_colors;

constexpr qb::Vec2 kCentre{0.5f, 0.5f};
constexpr qb::Vec2 kTop{0.5f, 1.0f};
constexpr qb::Vec2 kTopLeft{0.0f, 1.0f};
constexpr qb::Vec2 kTopRight{1.0f, 1.0f};
constexpr int kTimerPictures = 31;  // ui/timer/num_0 .. num_30

qb::Image* Sprite(qb::Transform& parent, const std::string& name, qb::Vec2 anchor, qb::Vec2 at,
                  qb::Vec2 size, const std::string& sprite) {
    return UiBuilder::Picture(parent, name, anchor, at, size, qb::Color::White(), sprite);
}

qb::Animator* AnimatorOn(qb::GameObject& go, const std::string& controller) {
    auto* animator = go.AddComponent<qb::Animator>();
    animator->controller = controller;
    return animator;
}

qb::Text* Outlined(qb::Text* text) {
    text->outlineColor = colors::kOutline;
    return text;
}

// A round button with a white icon on its upper part.
qb::Button* RoundButton(qb::Transform& parent, const std::string& name, const std::string& color,
                        const std::string& icon, qb::Vec2 anchor, qb::Vec2 at, float size) {
    qb::GameObject* go = UiBuilder::Element(parent, name, anchor, at, {size, size});
    auto* image = go->AddComponent<qb::Image>();
    image->sprite = "ui/button_round_" + color + ".svg";
    image->preserveAspect = true;
    auto* button = go->AddComponent<qb::Button>();
    button->disabledSprite = "ui/button_round_disabled.svg";
    Sprite(go->transform(), name + "Icon", kCentre, {0, size * 0.06f}, {size * 0.6f, size * 0.6f},
           "ui/icons/" + icon);
    return button;
}

// A pill button with a word (and an icon left of it when given).
qb::Button* PillButton(qb::Transform& parent, const std::string& name, const std::string& word,
                       const std::string& color, const std::string& icon, qb::Vec2 at,
                       qb::Vec2 size) {
    qb::Button* button =
        UiBuilder::ButtonWithLabel(parent, name, word, kCentre, at, size, {}, qb::Color::White(),
                                   "ui/button_" + color + ".svg");
    button->gameObject().GetComponent<qb::Image>()->preserveAspect = false;
    button->disabledSprite = "ui/button_disabled.svg";
    if (auto* label = button->transform().Find(name + "Label")) {
        auto* rect = label->gameObject().GetComponent<qb::RectTransform>();
        rect->SetStretch({0, 0}, {1, 1}, icon.empty() ? 16 : size.y * 0.9f, size.y * 0.15f, 16, 8);
    }
    if (!icon.empty()) {
        Sprite(button->transform(), name + "Icon", {0.0f, 0.5f}, {size.y * 0.55f, size.y * 0.07f},
               {size.y * 0.55f, size.y * 0.55f}, "ui/icons/" + icon);
    }
    return button;
}

// A centred board with a shade behind it and a ribbon heading; returns the board.
qb::GameObject* Board(qb::Transform& canvas, const std::string& name, const std::string& heading,
                      const std::string& ribbon, const std::string& panel, qb::Vec2 size,
                      qb::GameObject** root) {
    qb::GameObject* holder = UiBuilder::Element(canvas, name, kCentre, {0, 0}, {1080, 1920});
    holder->GetComponent<qb::RectTransform>()->SetStretch({0, 0}, {1, 1});
    UiBuilder::Panel(holder->transform(), name + "Shade", {0, 0}, {1, 1}, {0.1f, 0.1f, 0.15f, 0.5f})
        ->cornerRadius = 0;
    qb::GameObject* board =
        UiBuilder::Element(holder->transform(), name + "Board", kCentre, {0, -20}, size);
    auto* image = board->AddComponent<qb::Image>();
    image->sprite = "ui/" + panel + ".svg";
    image->raycastTarget = true;
    qb::Transform& b = board->transform();
    Sprite(b, name + "Ribbon", kTop, {0, 10}, {880, 180}, "ui/ribbon_" + ribbon + ".svg");
    Outlined(UiBuilder::Label(b, name + "Heading", heading, kTop, {0, 26}, {640, 100}, 70,
                              qb::Color::White()));
    holder->SetActive(false);
    *root = holder;
    return board;
}

// The top bar: home, level, gold, replay; the timer; the star bars.
qb::GameObject* BuildTopBar(qb::Transform& canvas, UIController& ui) {
    qb::Button* home =
        RoundButton(canvas, "btnHome", "blue", "home.svg", kTopLeft, {110, -120}, 150);
    qb::Button* replay =
        RoundButton(canvas, "btnReplay", "orange", "replay.svg", kTopRight, {-110, -120}, 150);
    const qb::Ref<UIController> uiRef(&ui);
    home->AddListener([uiRef] {
        if (!uiRef) return;
        uiRef->ClickSound();
        uiRef->LoadSceneLoading();
    });
    replay->AddListener([uiRef] {
        if (!uiRef) return;
        uiRef->ClickSound();
        uiRef->ResetGame(false);
    });

    qb::Image* levelPill =
        Sprite(canvas, "LevelPill", kTop, {-165, -120}, {290, 90}, "ui/pill_dark.svg");
    qb::Text* level =
        Outlined(UiBuilder::Label(levelPill->transform(), "txtLevel", "Level 1", kCentre, {0, 0},
                                  {280, 80}, 50, qb::Color::White()));
    ui.levelTxt.emplace_back(level);

    qb::Image* goldPill =
        Sprite(canvas, "GoldPill", kTop, {165, -120}, {290, 90}, "ui/pill_dark.svg");
    qb::GameObject* counter =
        &Sprite(goldPill->transform(), "icCoin", {0.0f, 0.5f}, {40, 0}, {84, 84}, "ui/coin.svg")
             ->gameObject();
    qb::Text* gold = Outlined(UiBuilder::Label(goldPill->transform(), "txtGold", "x0", kCentre,
                                               {55, 0}, {180, 80}, 50, qb::Color::White()));
    gold->alignment = qb::TextAnchor::Left;
    ui.goldHolder.emplace_back(gold);

    // Timer: frame, fill cropped by the time left, whole seconds in digits beside it.
    qb::Image* frame =
        Sprite(canvas, "TimerFrame", kTop, {-50, -262}, {600, 80}, "ui/timer_frame.svg");
    frame->preserveAspect = false;
    qb::Image* fill = Sprite(frame->transform(), "TimerFill", {0.0f, 0.5f}, {300, 0}, {580, 60},
                             "ui/timer_fill.svg");
    fill->preserveAspect = false;
    fill->fillMethod = qb::FillMethod::Horizontal;
    ui.fillTime = fill;
    qb::Image* digits =
        Sprite(canvas, "TimerDigits", kTop, {330, -262}, {150, 100}, "ui/timer/num_0.svg");
    AnimatorOn(digits->gameObject(), "hud_timer");
    ui.timeCD = digits;
    for (int s = 0; s < kTimerPictures; ++s) {
        // The last seconds show in red.
        ui.numberCD.push_back(s <= 3 ? "ui/timer/num_warn_" + std::to_string(s) + ".svg"
                                     : "ui/timer/num_" + std::to_string(s) + ".svg");
    }

    // Star bars: star icon k sits after bar k - 1 and is lit while that bar is full; the
    // bar of the third star drains first.
    ui.starOn = "ui/star_gold.svg";
    ui.starOff = "ui/star_empty.svg";
    qb::GameObject* row = UiBuilder::Element(canvas, "StarBars", kTop, {0, -375}, {960, 90});
    for (int k = 0; k < 3; ++k) {
        const float x = -390.0f + 300.0f * static_cast<float>(k);
        qb::Image* star = Sprite(row->transform(), "Star" + std::to_string(k), kCentre, {x, 0},
                                 {86, 86}, "ui/star_gold.svg");
        if (k > 0) AnimatorOn(star->gameObject(), "hud_star");
        ui.stars.emplace_back(star);
        qb::Image* barFrame = Sprite(row->transform(), "StarBar" + std::to_string(k), kCentre,
                                     {x + 165.0f, 0}, {220, 52}, "ui/starbar_frame.svg");
        barFrame->preserveAspect = false;
        qb::Image* barFill = Sprite(barFrame->transform(), "StarBarFill" + std::to_string(k),
                                    kCentre, {0, 0}, {200, 34}, "ui/starbar_fill.svg");
        barFill->preserveAspect = false;
        barFill->fillMethod = qb::FillMethod::Horizontal;
        ui.fillBars.emplace_back(barFill);
    }
    qb::Image* warning =
        Sprite(canvas, "starLost2", kTop, {-390, -470}, {96, 96}, "ui/star_lost.svg");
    qb::Animator* blink = AnimatorOn(warning->gameObject(), "hud_star_warning");
    blink->SetEnabled(false);
    ui.starLost2 = &warning->gameObject();
    return counter;
}

void BuildBadge(qb::Transform& canvas, UIController& ui) {
    qb::Image* badge =
        Sprite(canvas, "Checker", kCentre, {0, 150}, {300, 300}, "ui/badge_check.svg");
    AnimatorOn(badge->gameObject(), "hud_checker");
    badge->gameObject().SetActive(false);
    ui._checker = &badge->gameObject();
    ui.checkMark = {"ui/badge_cross.svg", "ui/badge_check.svg"};
}

void BuildEarnStar(qb::Transform& canvas, UIController& ui) {
    qb::GameObject* root = nullptr;
    qb::GameObject* board =
        Board(canvas, "UICollectStar", "Get 3 stars!", "orange", "panel_wide", {900, 640}, &root);
    qb::Transform& b = board->transform();
    Sprite(b, "BigStar", kCentre, {-150, 60}, {200, 200}, "ui/star_gold.svg");
    Sprite(b, "StarIcon", kCentre, {70, 60}, {90, 90}, "ui/icons/star.svg");
    ui.txtStarCollect = UiBuilder::Label(b, "txtStarCollect", "0/0", kCentre, {200, 60}, {280, 110},
                                         72, colors::kOutline);
    const qb::Ref<UIController> uiRef(&ui);
    PillButton(b, "btnWatchStar", "3 Stars", "orange", "video.svg", {0, -120}, {480, 150})
        ->AddListener([uiRef] {
            if (!uiRef) return;
            uiRef->ClickSound();
            uiRef->WatchADSToEarnStar();
        });
    qb::Button* skip = UiBuilder::ButtonWithLabel(b, "btnSkipStar", "No, thanks", kCentre,
                                                  {0, -250}, {360, 90}, {}, qb::Color::Clear());
    skip->transform().Find("btnSkipStarLabel")->gameObject().GetComponent<qb::Text>()->color =
        colors::kOutline;
    skip->transform()
        .Find("btnSkipStarLabel")
        ->gameObject()
        .GetComponent<qb::Text>()
        ->outlineColor = qb::Color::Clear();
    skip->AddListener([uiRef] {
        if (!uiRef) return;
        uiRef->ClickSound();
        uiRef->CloseEarnStar();
    });
    ui.UICollectStar = root;
    ui.CheckPauseList.emplace_back(root);
}

void BuildWinPanel(qb::Transform& canvas, UIController& ui, qb::GameObject* goldCounter) {
    qb::GameObject* root = nullptr;
    qb::GameObject* board =
        Board(canvas, "WinPanel", "Level complete", "green", "panel_tall", {820, 1120}, &root);
    qb::Transform& b = board->transform();
    qb::Image* starsPicture =
        Sprite(b, "WinStars", kCentre, {0, 280}, {600, 225}, "ui/win_stars_3.svg");
    ui.starAnim = AnimatorOn(starsPicture->gameObject(), "hud_win_stars");
    ui.levelTxt.emplace_back(UiBuilder::Label(b, "txtWinLevel", "Level 1", kCentre, {-150, 440},
                                              {360, 70}, 50, colors::kOutline));

    // The dog in the worn skin, posed by its rig.
    qb::GameObject* dog = UiBuilder::Element(b, "DogWin", kCentre, {0, -170}, {10, 10});
    auto* rig = dog->AddComponent<qb::UiRigAnimator>();
    rig->skeletonData = "dog_skin1.json";
    rig->animationName = "win";
    rig->pixelsPerUnit = 230.0f;
    ui.dogWin = rig;

    // The reward: gold icon and amount; the shop icon with its hint marker.
    qb::GameObject* goldIcon =
        &Sprite(b, "iconGold", kCentre, {-110, -250}, {100, 100}, "ui/coin.svg")->gameObject();
    ui.goldEarn = Outlined(UiBuilder::Label(b, "txtGoldEarn", "x20", kCentre, {40, -250},
                                            {220, 100}, 72, {1.0f, 0.81f, 0.2f, 1.0f}));
    qb::Button* shop = RoundButton(b, "btnShopWin", "blue", "skin.svg", kCentre, {300, -250}, 130);
    ui.hintShoping = &Sprite(shop->transform(), "hintShoping", kTopRight, {-12, -12}, {52, 52},
                             "ui/hint_dot.svg")
                          ->gameObject();

    const qb::Ref<UIController> uiRef(&ui);
    shop->AddListener([uiRef] {
        if (!uiRef) return;
        uiRef->ClickSound();
        uiRef->OpenShop();
    });
    qb::Button* doubled =
        PillButton(b, "btnDoubleCollect", "x2 Gold", "orange", "video.svg", {0, -350}, {520, 140});
    doubled->AddListener([uiRef] {
        if (uiRef) uiRef->WatchADSToDoubleCollect();
    });
    qb::Button* collect =
        PillButton(b, "btnCollect", "Collect", "green", "", {0, -470}, {400, 120});
    collect->AddListener([uiRef] {
        if (uiRef) uiRef->CollectGold();
    });
    ui.doubleCollect = doubled;
    ui.collect = collect;
    // The video marker on the double-gold button shows only when the win pays gold.
    if (qb::Transform* icon = doubled->transform().Find("btnDoubleCollectIcon")) {
        ui.checkReplay.emplace_back(&icon->gameObject());
    }

    // Coins fly over everything to the gold counter at the top.
    qb::GameObject* coins = UiBuilder::Element(canvas, "Coins", kCentre, {0, 0}, {1080, 1920});
    coins->GetComponent<qb::RectTransform>()->SetStretch({0, 0}, {1, 1});
    auto* win = root->AddComponent<UIWin>();
    win->iconSkin = &shop->gameObject();
    win->iconGold = goldIcon;
    win->doubleCollect = &doubled->gameObject();
    win->collect = &collect->gameObject();
    Sprite(b, "StarTotalIcon", kCentre, {150, 440}, {60, 60}, "ui/star_gold.svg");
    win->txtStar = UiBuilder::Label(b, "txtStarTotal", "0/0", kCentre, {260, 440}, {160, 70}, 46,
                                    colors::kOutline);
    win->icCoinRt = goldCounter;
    win->coinParent = coins;
    win->coinPrefab = qb::Template("Coin", [](const std::string& name) {
        qb::GameObject* coin = qb::Runtime::Current()->CreateObject(name);
        coin->AddComponent<qb::RectTransform>()->sizeDelta = {90, 90};
        auto* image = coin->AddComponent<qb::Image>();
        image->sprite = "ui/coin.svg";
        image->preserveAspect = true;
        return coin;
    });
    ui.uiwin = win;
    ui.winPanel = root;
}

void BuildRateBox(qb::Transform& canvas, UIController& ui) {
    qb::GameObject* root = nullptr;
    qb::GameObject* board =
        Board(canvas, "RateBox", "Rate us!", "blue", "panel", {840, 760}, &root);
    qb::Transform& b = board->transform();
    UiBuilder::Label(b, "txtRate", "Enjoying the game?", kCentre, {0, 140}, {720, 100}, 56,
                     colors::kOutline);
    const qb::Ref<UIController> uiRef(&ui);
    for (int i = 0; i < 5; ++i) {
        qb::GameObject* go =
            UiBuilder::Element(b, "RateStar" + std::to_string(i + 1), kCentre,
                               {-280.0f + 140.0f * static_cast<float>(i), 0}, {130, 130});
        auto* image = go->AddComponent<qb::Image>();
        image->sprite = "ui/star_empty.svg";
        image->preserveAspect = true;
        AnimatorOn(*go, "hud_rate_star");
        go->AddComponent<qb::Button>()->AddListener([uiRef, i] {
            if (uiRef) uiRef->ClickRate(i + 1);
        });
        ui.rateStars.emplace_back(image);
    }
    qb::Button* rate = PillButton(b, "btnRate", "Rate", "green", "", {0, -190}, {420, 140});
    rate->AddListener([uiRef] {
        if (uiRef) uiRef->OnClickRateNow();
    });
    RoundButton(b, "btnCloseRate", "red", "close.svg", kTopRight, {-20, -20}, 110)
        ->AddListener([uiRef] {
            if (!uiRef || !uiRef->RateBox) return;
            uiRef->ClickSound();
            uiRef->RateBox->SetActive(false);
            uiRef->_CheckPausing();
        });
    ui.rateBtn = rate;
    ui.RateBox = root;
    ui.CheckPauseList.emplace_back(root);
}

void BuildLevelError(qb::Transform& canvas, UIController& ui) {
    qb::GameObject* root = nullptr;
    qb::GameObject* board =
        Board(canvas, "LevelError", "Oops!", "red", "panel_wide", {900, 640}, &root);
    qb::Transform& b = board->transform();
    qb::Text* text = UiBuilder::Label(b, "txtLevelError", "", kCentre, {0, 40}, {800, 300}, 38,
                                      colors::kOutline);
    const qb::Ref<UIController> uiRef(&ui);
    PillButton(b, "btnErrorHome", "Home", "blue", "home.svg", {0, -200}, {420, 140})
        ->AddListener([uiRef] {
            if (!uiRef) return;
            uiRef->ClickSound();
            uiRef->LoadSceneLoading();
        });
    ui.levelErrorPanel = root;
    ui.levelErrorText = text;
}

}  // namespace

void BuildLevelHud(qb::Runtime& rt) {
    // Creation hooks wait until every field is wired.
    rt.BeginBuild();
    UIController* ui = rt.FindObjectOfType<UIController>(true);
    qb::GameObject* canvas = UiBuilder::CanvasRoot(rt, "HudCanvas", 10);
    if (!ui) ui = canvas->AddComponent<UIController>();
    qb::Transform& c = canvas->transform();
    qb::GameObject* goldCounter = BuildTopBar(c, *ui);
    BuildBadge(c, *ui);
    BuildEarnStar(c, *ui);
    BuildWinPanel(c, *ui, goldCounter);
    BuildRateBox(c, *ui);
    BuildLevelError(c, *ui);
    // The elements hidden while the store's hideUI switch is on (clean screenshots).
    for (const char* name : {"btnHome", "btnReplay", "LevelPill", "GoldPill"}) {
        if (qb::Transform* t = c.Find(name)) ui->hideUIs.emplace_back(&t->gameObject());
    }
    rt.EndBuild();
}

}  // namespace content
