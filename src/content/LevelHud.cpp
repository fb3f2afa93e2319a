#include "content/LevelHud.h"

#include <string>

#include "level/Banner.h"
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
        rect->SetStretch({0, 0}, {1, 1}, icon.empty() ? 16 : size.y * 0.8f, size.y * 0.15f,
                         icon.empty() ? 16 : 12, 8);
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
                      qb::GameObject** root, float ribbonWidth = 880) {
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
    Sprite(b, name + "Ribbon", kTop, {0, 10}, {ribbonWidth, 180}, "ui/ribbon_" + ribbon + ".svg")
        ->preserveAspect = false;
    Outlined(UiBuilder::Label(b, name + "Heading", heading, kTop, {0, 26}, {640, 100}, 70,
                              qb::Color::White()));
    holder->SetActive(false);
    *root = holder;
    return board;
}

// The top bar: home, level, gold, replay; the timer; the star bars. Laid out on `bar`, an
// element following the screen's safe area, in three rows from its top edge.
qb::GameObject* BuildTopBar(qb::Transform& bar, UIController& ui) {
    constexpr float kButtonsY = -94;  // the row of buttons and pills
    constexpr float kTimerY = -206;
    constexpr float kStarsY = -296;
    qb::Button* home =
        RoundButton(bar, "btnHome", "blue", "home.svg", kTopLeft, {95, kButtonsY}, 140);
    qb::Button* replay =
        RoundButton(bar, "btnReplay", "orange", "replay.svg", kTopRight, {-95, kButtonsY}, 140);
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

    // Between the buttons (inner edges 165 from the sides): two pills 300 wide, 30 apart.
    qb::Image* levelPill =
        Sprite(bar, "LevelPill", kTop, {-165, kButtonsY}, {300, 96}, "ui/pill_dark.svg");
    levelPill->preserveAspect = false;
    qb::Text* level =
        Outlined(UiBuilder::Label(levelPill->transform(), "txtLevel", "Level 1", kCentre, {0, 0},
                                  {280, 84}, 52, qb::Color::White()));
    ui.levelTxt.emplace_back(level);

    qb::Image* goldPill =
        Sprite(bar, "GoldPill", kTop, {165, kButtonsY}, {300, 96}, "ui/pill_dark.svg");
    goldPill->preserveAspect = false;
    qb::GameObject* counter =
        &Sprite(goldPill->transform(), "icCoin", {0.0f, 0.5f}, {44, 0}, {84, 84}, "ui/coin.svg")
             ->gameObject();
    qb::Text* gold = Outlined(UiBuilder::Label(goldPill->transform(), "txtGold", "x0", kCentre,
                                               {50, 0}, {180, 84}, 52, qb::Color::White()));
    gold->alignment = qb::TextAnchor::Left;
    ui.goldHolder.emplace_back(gold);

    // Timer: frame, fill cropped by the time left, whole seconds in digits beside it; the
    // pair is centred on the screen.
    qb::Image* frame =
        Sprite(bar, "TimerFrame", kTop, {-60, kTimerY}, {600, 66}, "ui/timer_frame.svg");
    frame->preserveAspect = false;
    qb::Image* fill = Sprite(frame->transform(), "TimerFill", {0.0f, 0.5f}, {300, 0}, {580, 48},
                             "ui/timer_fill.svg");
    fill->preserveAspect = false;
    fill->fillMethod = qb::FillMethod::Horizontal;
    ui.fillTime = fill;
    qb::Image* digits =
        Sprite(bar, "TimerDigits", kTop, {320, kTimerY}, {120, 90}, "ui/timer/num_0.svg");
    AnimatorOn(digits->gameObject(), "hud_timer");
    ui.timeCD = digits;
    for (int s = 0; s < kTimerPictures; ++s) {
        // The last seconds show in red.
        ui.numberCD.push_back(s <= 3 ? "ui/timer/num_warn_" + std::to_string(s) + ".svg"
                                     : "ui/timer/num_" + std::to_string(s) + ".svg");
    }

    // Star bars: star icon k sits before bar k and is lit while bar k - 1 is full; the bar
    // of the third star drains first. Each star keeps 12 units clear of the bars beside it.
    ui.starOn = "ui/star_gold.svg";
    ui.starOff = "ui/star_empty.svg";
    qb::GameObject* row = UiBuilder::Element(bar, "StarBars", kTop, {0, kStarsY}, {900, 80});
    for (int k = 0; k < 3; ++k) {
        const float x = -405.0f + 300.0f * static_cast<float>(k);
        qb::Image* star = Sprite(row->transform(), "Star" + std::to_string(k), kCentre, {x, 0},
                                 {80, 80}, "ui/star_gold.svg");
        if (k > 0) AnimatorOn(star->gameObject(), "hud_star");
        ui.stars.emplace_back(star);
        qb::Image* barFrame = Sprite(row->transform(), "StarBar" + std::to_string(k), kCentre,
                                     {x + 150.0f, 0}, {196, 46}, "ui/starbar_frame.svg");
        barFrame->preserveAspect = false;
        qb::Image* barFill = Sprite(barFrame->transform(), "StarBarFill" + std::to_string(k),
                                    kCentre, {0, 0}, {178, 30}, "ui/starbar_fill.svg");
        barFill->preserveAspect = false;
        barFill->fillMethod = qb::FillMethod::Horizontal;
        ui.fillBars.emplace_back(barFill);
    }
    // The warning blinks over the first star while the line is worth a single star.
    qb::Image* warning =
        Sprite(bar, "starLost2", kTop, {-405, kStarsY}, {94, 94}, "ui/star_lost.svg");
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

// The panel pictures end in a grey base (the lower 13.5% of the picture, its outline and
// shadow included); buttons sit on the white above it, words that only inform may sit on
// the base.
constexpr float kPanelBase = 0.135f;

void BuildEarnStar(qb::Transform& canvas, UIController& ui) {
    constexpr qb::Vec2 kSize{900, 780};
    qb::GameObject* root = nullptr;
    qb::GameObject* board =
        Board(canvas, "UICollectStar", "Get 3 stars!", "orange", "panel_wide", kSize, &root);
    qb::Transform& b = board->transform();
    UiBuilder::Label(b, "txtEarnStarHint", "Watch a video for all 3 stars", kCentre, {0, 240},
                     {800, 70}, 44, colors::kOutline);
    // The star total beside a big star.
    Sprite(b, "BigStar", kCentre, {-120, 110}, {180, 180}, "ui/star_gold.svg");
    ui.txtStarCollect = UiBuilder::Label(b, "txtStarCollect", "0/0", kCentre, {110, 110},
                                         {260, 110}, 76, colors::kOutline);
    const qb::Ref<UIController> uiRef(&ui);
    PillButton(b, "btnWatchStar", "3 Stars", "orange", "video.svg", {0, -75}, {480, 150})
        ->AddListener([uiRef] {
            if (!uiRef) return;
            uiRef->ClickSound();
            uiRef->WatchADSToEarnStar();
        });
    // A quiet way out just above the base, its press area as tall as any button.
    qb::Button* skip = UiBuilder::ButtonWithLabel(b, "btnSkipStar", "No, thanks", kCentre,
                                                  {0, -kSize.y * (0.5f - kPanelBase) + 65},
                                                  {420, 130}, {}, qb::Color::Clear());
    qb::Text* skipLabel =
        skip->transform().Find("btnSkipStarLabel")->gameObject().GetComponent<qb::Text>();
    skipLabel->color = colors::kOutline;
    skipLabel->outlineColor = qb::Color::Clear();
    skipLabel->fontSize = 44;
    skip->AddListener([uiRef] {
        if (!uiRef) return;
        uiRef->ClickSound();
        uiRef->CloseEarnStar();
    });
    ui.UICollectStar = root;
    ui.CheckPauseList.emplace_back(root);
}

void BuildWinPanel(qb::Transform& canvas, UIController& ui, qb::GameObject* goldCounter) {
    constexpr qb::Vec2 kSize{820, 1200};
    qb::GameObject* root = nullptr;
    qb::GameObject* board =
        Board(canvas, "WinPanel", "Level complete", "green", "panel_tall", kSize, &root);
    qb::Transform& b = board->transform();
    // From the top: the ribbon, the stars, the dog, the gold row, the two buttons side by
    // side, and the level and star total on the base.
    qb::Image* starsPicture =
        Sprite(b, "WinStars", kCentre, {0, 365}, {600, 225}, "ui/win_stars_3.svg");
    ui.starAnim = AnimatorOn(starsPicture->gameObject(), "hud_win_stars");
    starsPicture->gameObject().AddComponent<Banner>();  // a "Star" as each star pops in

    // The dog in the worn skin, posed by its rig; the rig stands on its origin.
    qb::GameObject* dog = UiBuilder::Element(b, "DogWin", kCentre, {0, -60}, {10, 10});
    auto* rig = dog->AddComponent<qb::UiRigAnimator>();
    rig->skeletonData = "dog_skin1.json";
    rig->animationName = "win";
    rig->pixelsPerUnit = 220.0f;
    ui.dogWin = rig;

    // The reward: gold icon and amount; the shop icon with its hint marker.
    constexpr float kGoldY = -140;
    qb::GameObject* goldIcon =
        &Sprite(b, "iconGold", kCentre, {-100, kGoldY}, {100, 100}, "ui/coin.svg")->gameObject();
    ui.goldEarn = Outlined(UiBuilder::Label(b, "txtGoldEarn", "x20", kCentre, {50, kGoldY},
                                            {180, 100}, 72, {1.0f, 0.81f, 0.2f, 1.0f}));
    ui.goldEarn->alignment = qb::TextAnchor::Left;
    qb::Button* shop =
        RoundButton(b, "btnShopWin", "blue", "skin.svg", kCentre, {300, kGoldY}, 130);
    ui.hintShoping = &Sprite(shop->transform(), "hintShoping", kTopRight, {-12, -12}, {52, 52},
                             "ui/hint_dot.svg")
                          ->gameObject();

    const qb::Ref<UIController> uiRef(&ui);
    shop->AddListener([uiRef] {
        if (!uiRef) return;
        uiRef->ClickSound();
        uiRef->OpenShop();
    });
    constexpr float kButtonsY = -305;
    qb::Button* doubled = PillButton(b, "btnDoubleCollect", "x2 Gold", "orange", "video.svg",
                                     {-187, kButtonsY}, {350, 140});
    // One line beside the video icon.
    doubled->transform()
        .Find("btnDoubleCollectLabel")
        ->gameObject()
        .GetComponent<qb::Text>()
        ->fontSize = 50;
    doubled->AddListener([uiRef] {
        if (uiRef) uiRef->WatchADSToDoubleCollect();
    });
    qb::Button* collect =
        PillButton(b, "btnCollect", "Collect", "green", "", {187, kButtonsY}, {350, 140});
    collect->AddListener([uiRef] {
        if (uiRef) uiRef->CollectGold();
    });
    ui.doubleCollect = doubled;
    ui.collect = collect;
    // The video marker on the double-gold button shows only when the win pays gold.
    if (qb::Transform* icon = doubled->transform().Find("btnDoubleCollectIcon")) {
        ui.checkReplay.emplace_back(&icon->gameObject());
    }

    // The base: level on the left, the star total on the right (the middle of the base
    // lies a little above the middle of its share, the shadow being below the outline).
    const float baseY = -kSize.y * 0.5f + kSize.y * kPanelBase * 0.5f + 6.0f;
    ui.levelTxt.emplace_back(UiBuilder::Label(b, "txtWinLevel", "Level 1", kCentre, {-170, baseY},
                                              {340, 80}, 52, colors::kOutline));

    // Coins fly over everything to the gold counter at the top.
    qb::GameObject* coins = UiBuilder::Element(canvas, "Coins", kCentre, {0, 0}, {1080, 1920});
    coins->GetComponent<qb::RectTransform>()->SetStretch({0, 0}, {1, 1});
    auto* win = root->AddComponent<UIWin>();
    win->iconSkin = &shop->gameObject();
    win->iconGold = goldIcon;
    win->doubleCollect = &doubled->gameObject();
    win->collect = &collect->gameObject();
    Sprite(b, "StarTotalIcon", kCentre, {110, baseY}, {70, 70}, "ui/star_gold.svg");
    win->txtStar = UiBuilder::Label(b, "txtStarTotal", "0/0", kCentre, {240, baseY}, {180, 80}, 52,
                                    colors::kOutline);
    win->txtStar->alignment = qb::TextAnchor::Left;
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
        Board(canvas, "RateBox", "Rate us!", "blue", "panel", {840, 760}, &root, 600);
    qb::Transform& b = board->transform();
    UiBuilder::Label(b, "txtRate", "Enjoying the game?", kCentre, {0, 140}, {720, 100}, 56,
                     colors::kOutline);
    const qb::Ref<UIController> uiRef(&ui);
    for (int i = 0; i < 5; ++i) {
        qb::GameObject* go =
            UiBuilder::Element(b, "RateStar" + std::to_string(i + 1), kCentre,
                               {-304.0f + 152.0f * static_cast<float>(i), 0}, {130, 130});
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
    // The close button sits in the corner, clear of the shortened ribbon.
    RoundButton(b, "btnCloseRate", "red", "close.svg", kTopRight, {-50, -55}, 130)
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
        Board(canvas, "LevelError", "Oops!", "red", "panel_wide", {900, 760}, &root);
    qb::Transform& b = board->transform();
    qb::Text* text = UiBuilder::Label(b, "txtLevelError", "", kCentre, {0, 60}, {800, 300}, 40,
                                      colors::kOutline);
    const qb::Ref<UIController> uiRef(&ui);
    PillButton(b, "btnErrorHome", "Home", "blue", "home.svg", {0, -175}, {420, 140})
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
    // The top bar keeps clear of a notch or rounded corners; the panels stay centred.
    qb::GameObject* safe = UiBuilder::Element(c, "HudSafeArea", kCentre, {0, 0}, {0, 0});
    auto* safeRect = safe->GetComponent<qb::RectTransform>();
    safeRect->SetStretch({0, 0}, {1, 1});
    safeRect->fitSafeArea = true;
    qb::GameObject* goldCounter = BuildTopBar(safe->transform(), *ui);
    BuildBadge(c, *ui);
    BuildEarnStar(c, *ui);
    BuildWinPanel(c, *ui, goldCounter);
    BuildRateBox(c, *ui);
    BuildLevelError(c, *ui);
    // The elements hidden while the store's hideUI switch is on (clean screenshots).
    for (const char* name : {"btnHome", "btnReplay", "LevelPill", "GoldPill"}) {
        if (qb::Transform* t = safe->transform().Find(name))
            ui->hideUIs.emplace_back(&t->gameObject());
    }
    rt.EndBuild();
}

}  // namespace content
