#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

using namespace qb;

namespace {

// What the game's pointer queries said during each Update.
class PointerProbe : public Component {
  public:
    int downs = 0, helds = 0, ups = 0;
    void Update() override {
        const Input& in = runtime().input();
        downs += in.GetPointerDown();
        helds += in.GetPointer();
        ups += in.GetPointerUp();
    }
};

constexpr Vec2 kCentre{540, 960};   // btnPlay covers x 340..740, y 880..1040 (pixels)
constexpr Vec2 kOnEdge{735, 1035};  // inside, near its bottom-right corner
constexpr Vec2 kBeside{900, 960};   // the world, right of the button
constexpr Vec2 kFarAway{100, 1800};

class UiInput : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        ui = rt.AddSystem(std::make_unique<UiSystem>(rt));
        probe = rt.CreateObject("probe")->AddComponent<PointerProbe>();
        canvas = UiBuilder::CanvasRoot(rt, "Canvas");
        play = UiBuilder::ButtonWithLabel(canvas->transform(), "btnPlay", "Play", {0.5f, 0.5f},
                                          {0, 0}, {400, 160}, [this] { ++clicks; });
        rt.RunFrames(1);
    }

    void Press(Vec2 p) {
        Step([&] { rt.input().PointerDown(p); });
    }
    void Move(Vec2 p) {
        Step([&] { rt.input().PointerMove(p); });
    }
    void Release(Vec2 p) {
        Step([&] { rt.input().PointerUp(p); });
    }
    template <class F>
    void Step(F feed) {
        rt.input().BeginFrame();
        feed();
        rt.Frame(1.0f / 60);
    }

    Runtime rt;
    UiSystem* ui = nullptr;
    PointerProbe* probe = nullptr;
    GameObject* canvas = nullptr;
    Button* play = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(UiInput, PressOnAButtonIsClaimedAndClicksOnReleaseOverIt) {
    Press(kCentre);
    EXPECT_EQ(probe->downs, 0) << "the game does not see a press on the UI";
    EXPECT_TRUE(play->pressed());
    EXPECT_EQ(clicks, 0) << "nothing happens on the way down";
    Move(kOnEdge);
    EXPECT_TRUE(play->pressed());
    Release(kOnEdge);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(play->pressed());
    EXPECT_EQ(probe->helds + probe->ups, 0);

    // Down and up inside one frame (a quick tap between two frames) still clicks.
    Step([&] {
        rt.input().PointerDown(kCentre);
        rt.input().PointerUp(kCentre);
    });
    EXPECT_EQ(clicks, 2);

    // Beside the button the press belongs to the game.
    Press(kBeside);
    Release(kBeside);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInput, ReleaseAwayFromTheButtonDoesNotClick) {
    Press(kCentre);
    Move(kFarAway);
    EXPECT_FALSE(play->pressed()) << "the squash lets go when the finger slides off";
    Release(kFarAway);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->downs + probe->helds + probe->ups, 0) << "the press stays the UI's";

    // Sliding off and back on before letting go clicks, as on a phone.
    Press(kCentre);
    Move(kFarAway);
    Move(kCentre);
    Release(kCentre);
    EXPECT_EQ(clicks, 1);

    // A press that starts beside the button and ends on it is the game's.
    Press(kBeside);
    Release(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(UiInput, ButtonsThatAreOffTakeThePressButNeverClick) {
    const struct {
        const char* name;
        std::function<void()> whilePressed;  // null: off before the press
    } cases[] = {
        {"not interactable", nullptr},
        {"turned off while held", [this] { play->interactable = false; }},
        {"hidden while held", [this] { play->gameObject().SetActive(false); }},
        {"destroyed while held", [this] { rt.Destroy(&play->gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.whilePressed) play->interactable = false;
        const int downs = probe->downs;
        Press(kCentre);
        EXPECT_EQ(probe->downs, downs) << "the press still lands on the UI";
        if (c.whilePressed) c.whilePressed();
        Release(kCentre);
        EXPECT_EQ(clicks, 0);
        if (rt.Find("btnPlay") == nullptr) break;  // destroyed: the last case
        play->interactable = true;
        play->gameObject().SetActive(true);
    }
}

TEST_F(UiInput, TheTopMostElementTakesThePress) {
    // A panel over the button inside the same canvas blocks it; one on a canvas drawn
    // below does not; a picture inside the button passes its press to the button.
    Image* cover = UiBuilder::Panel(canvas->transform(), "cover", {0, 0.4f}, {1, 0.6f});
    GameObject* low = UiBuilder::CanvasRoot(rt, "Low", -1);
    Image* under = UiBuilder::Panel(low->transform(), "under", {0, 0}, {1, 1});
    Image* icon = UiBuilder::Picture(play->transform(), "icon", {0.5f, 0.5f}, {}, {80, 80});
    icon->raycastTarget = true;

    EXPECT_EQ(ui->ElementAt(kCentre), &cover->gameObject());
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(clicks, 0);

    cover->gameObject().SetActive(false);
    EXPECT_EQ(ui->ElementAt(kCentre), &icon->gameObject());
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(clicks, 1) << "the icon's press is the button's";

    EXPECT_EQ(ui->ElementAt(kBeside), &under->gameObject()) << "the full-screen lower panel";
    under->raycastTarget = false;
    EXPECT_EQ(ui->ElementAt(kBeside), nullptr) << "a picture that is not a target lets presses by";
    Press(kBeside);
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(UiInput, TapByNameClicksTheNamedActiveElement) {
    // A hidden menu holds another button of the same name and one of its own.
    Image* menu = UiBuilder::Panel(canvas->transform(), "menu", {0, 0}, {1, 1});
    int hiddenClicks = 0;
    UiBuilder::ButtonWithLabel(menu->transform(), "btnPlay", "Play", {0.5f, 0.2f}, {}, {300, 120},
                               [&] { ++hiddenClicks; });
    UiBuilder::ButtonWithLabel(menu->transform(), "btnShop", "Shop", {0.5f, 0.8f}, {}, {300, 120});
    menu->gameObject().SetActive(false);

    EXPECT_TRUE(ui->TapByName("btnPlay"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_FALSE(rt.input().rawHeld()) << "a tap leaves no pointer behind";
    rt.RunFrames(1);
    EXPECT_EQ(probe->downs, 0) << "and the game never sees it";

    const struct {
        const char* name;
        std::function<void()> setup;
        const char* error;
    } failures[] = {
        {"nope", [] {}, "UI tap: no active interactive element named 'nope'"},
        {"btnShop", [] {}, "no active interactive element named 'btnShop'"},
        {"btnPlayLabel", [] {}, "no active interactive element named 'btnPlayLabel'"},
        {"btnPlay", [&] { play->interactable = false; }, "button 'btnPlay' is not interactable"},
        {"btnPlay",
         [&] {
             play->interactable = true;
             UiBuilder::Panel(canvas->transform(), "cover", {0, 0.4f}, {1, 0.6f});
         },
         "'btnPlay' is covered by 'cover'"},
    };
    for (const auto& f : failures) {
        f.setup();
        rt.log().Clear();
        EXPECT_FALSE(ui->TapByName(f.name)) << f.name;
        EXPECT_TRUE(rt.log().Contains(f.error)) << f.name << ": " << f.error;
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, ListenersRunInOrderAndCanBeRemovedMidClick) {
    std::vector<std::string> calls;
    play->RemoveAllListeners();
    int second = 0;
    play->AddListener([&] {
        calls.push_back("first");
        play->RemoveListener(second);  // the running click still calls it
        play->AddListener([&] { calls.push_back("late"); });
    });
    second = play->AddListener([&] { calls.push_back("second"); });
    play->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    play->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
    play->RemoveListener(12345);  // unknown ids are ignored
    EXPECT_EQ(play->listenerCount(), 3);
}

TEST_F(UiInput, SliderFollowsTheDragAndKeepsThePress) {
    // 600 units wide at the centre: x 240..840 in pixels.
    Slider* s =
        UiBuilder::SliderBar(canvas->transform(), "volume", {0.5f, 0.25f}, {}, {600, 40}, 0, 10, 5);
    const float y = 1920 * 0.75f;
    std::vector<float> seen;
    s->onValueChanged = [&](float v) { seen.push_back(v); };
    Press({390, y});
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
    Move({990, y});
    EXPECT_FLOAT_EQ(s->value(), 10) << "past the end it stops at the maximum";
    Release({690, y});
    EXPECT_FLOAT_EQ(s->value(), 7.5f);
    Move({240, y});
    EXPECT_FLOAT_EQ(s->value(), 7.5f) << "released: moving the pointer no longer drags";
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10, 7.5f}));
    EXPECT_EQ(probe->downs + probe->helds + probe->ups, 0);

    s->interactable = false;
    Press({240, y});
    Release({240, y});
    EXPECT_FLOAT_EQ(s->value(), 7.5f);
    EXPECT_EQ(probe->downs, 0);
}

TEST_F(UiInput, TurnedElementsAreHitWhereTheyAreDrawn) {
    // btnPlay (400x160 units at the centre) turned 45 degrees counter-clockwise. Its
    // bounding box reaches 198 units each way; only the turned rectangle takes presses.
    play->transform().SetLocalRotation(45);
    // At its right edge, then pushed 100 units further along the button's own x axis.
    Image* tip = UiBuilder::Picture(play->transform(), "tip", {1, 0.5f}, {}, {60, 60});
    tip->raycastTarget = true;
    tip->transform().SetLocalPosition({100, 0, 0});
    // Canvas offsets from the centre (y up) to screen pixels (y down).
    auto screen = [](float dx, float dy) { return Vec2{540 + dx, 960 - dy}; };
    const struct {
        const char* what;
        Vec2 at;
        GameObject* want;
    } probes[] = {
        {"centre", kCentre, &play->gameObject()},
        {"up-right, along the turned button", screen(130, 130), &play->gameObject()},
        {"up-left, in the bounds but off the button", screen(-130, 130), nullptr},
        {"right, on the upright button only", screen(190, 0), nullptr},
        {"the child, turned with its parent and moved along it", screen(212, 212),
         &tip->gameObject()},
    };
    for (const auto& p : probes)
        EXPECT_EQ(ui->ElementAt(p.at), p.want) << p.what;
    Press(screen(130, 130));
    Release(screen(130, 130));
    EXPECT_EQ(clicks, 1);

    // A slider turned upright: its value follows the finger along its own length.
    Slider* s =
        UiBuilder::SliderBar(canvas->transform(), "volume", {0.5f, 0.25f}, {}, {600, 40}, 0, 10, 5);
    s->transform().SetLocalRotation(90);
    Press({540, 1920 - 630});  // 150 units above its centre
    EXPECT_NEAR(s->value(), 7.5f, 1e-3f);
    Release({540, 1920 - 630});
}
