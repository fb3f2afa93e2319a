#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../anim/AnimTestData.h"
#include "RenderFixture.h"
#include "platform/anim/UiRigAnimator.h"
#include "platform/app/AppHooks.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/ToastOverlay.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

using namespace qb;
using qbtest::Near;
using qbtest::Show;

namespace {

constexpr Rgba8 kRed{0xF2, 0x5C, 0x54, 0xFF};
constexpr Rgba8 kGreen{0, 0xFF, 0, 0xFF};
constexpr Rgba8 kBlue{0, 0, 0xFF, 0xFF};
constexpr Rgba8 kBlack{0, 0, 0, 0xFF};
constexpr Rgba8 kWhite{0xFF, 0xFF, 0xFF, 0xFF};

// A 540x960 offscreen frame of a runtime whose camera shows 50 pixels per world unit, with
// sprites of its own: a red square, a white circle and a bar blue on the left, red on the
// right.
class RenderSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sprites.Write("square.svg", qbtest::kSquareSvg);
        sprites.Write("circle.svg", qbtest::kCircleSvg);
        sprites.Write("half.svg",
                      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 32'>"
                      "<rect width='32' height='32' fill='#0000FF'/>"
                      "<rect x='32' width='32' height='32' fill='#F25C54'/></svg>");
        std::string error;
        auto rs =
            RenderSystem::CreateOffscreen(rt, 540, 960, &error, {.spritesDir = sprites.dir()});
        ASSERT_TRUE(rs) << error;
        system = rt.AddSystem(std::move(rs));
        auto* cam = rt.CreateObject("Main Camera")->AddComponent<Camera>();
        cam->orthographicSize = 9.6f;
        cam->backgroundColor = qbtest::kSky;
    }
    void TearDown() override { Screen::SetSize(1080, 1920); }

    SpriteRenderer* Sprite(const std::string& name, const std::string& file, Vec2 at,
                           Vec2 size = {2, 2}, int order = 0) {
        GameObject* go = rt.CreateObject(name);
        go->transform().SetPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = file;
        sr->size = size;
        sr->sortingOrder = order;
        return sr;
    }

    FrameImage Draw() {
        rt.RunFrames(1);
        return system->CaptureFrame();
    }
    Rgba8 AtWorld(const FrameImage& img, Vec2 world) const {
        const Vec2 s = system->renderer().WorldToScreen(world);
        return img.At(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    struct Probe {
        const char* what;
        Vec2 world;
        Rgba8 want;
    };
    void Expect(const FrameImage& img, std::initializer_list<Probe> probes) const {
        for (const Probe& p : probes) {
            const Rgba8 got = AtWorld(img, p.world);
            EXPECT_TRUE(Near(got, p.want, 6))
                << p.what << ": " << Show(got) << " expected " << Show(p.want);
        }
    }

    struct PixelProbe {
        const char* what;
        Vec2 at;  // screen pixels
        Rgba8 want;
    };
    static void ExpectPixels(const FrameImage& img, std::initializer_list<PixelProbe> probes) {
        for (const PixelProbe& p : probes) {
            const Rgba8 got = img.At(static_cast<int>(p.at.x), static_cast<int>(p.at.y));
            EXPECT_TRUE(Near(got, p.want, 8))
                << p.what << ": " << Show(got) << " expected " << Show(p.want);
        }
    }

    qbtest::TempSprites sprites;
    Runtime rt;
    RenderSystem* system = nullptr;
};

}  // namespace

TEST_F(RenderSystemTest, DrawsSpritesLinesAndUiWhereTheyBelong) {
    Sprite("plain", "square.svg", {-3, 4});

    // Sorting order beats creation order; among equals the later one is on top.
    Sprite("high", "circle.svg", {3, 4}, {2, 2}, 5)->color = {0, 1, 0, 1};
    Sprite("low", "square.svg", {3, 4});
    Sprite("older", "square.svg", {-3, 0});
    Sprite("newer", "circle.svg", {-3, 0})->color = {0, 0, 1, 1};

    // Neither an inactive object nor a disabled component draws.
    Sprite("inactive", "square.svg", {3, 0})->gameObject().SetActive(false);
    Sprite("disabled", "square.svg", {3, 0})->SetEnabled(false);

    Sprite("flipped", "half.svg", {0, -4}, {2, 1})->flipX = true;

    // A square seen through a round mask loses its corners.
    SpriteRenderer* masked = Sprite("masked", "square.svg", {3, -4});
    masked->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    masked->maskGroup = 1;
    GameObject* maskGo = rt.CreateObject("mask");
    maskGo->transform().SetPosition(Vec2{3, -4});
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->sprite = "circle.svg";
    mask->size = {2, 2};
    mask->maskGroup = 1;

    auto* line = rt.CreateObject("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-4, -7, 0}, {4, -7, 0}});
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = Color::Black();

    // A UI square in the bottom-right corner (200 canvas units = 100 pixels here) over
    // a world sprite that sorts very high.
    Sprite("under ui", "square.svg", {3.4f, -8.6f}, {2, 2}, 1000);
    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
    Image* corner =
        UiBuilder::Picture(canvas->transform(), "corner", {1, 0}, {}, {200, 200}, {0, 0, 1, 1});
    corner->gameObject().GetComponent<RectTransform>()->pivot = {1, 0};

    const FrameImage img = Draw();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    Expect(img, {
                    {"plain sprite", {-3, 4}, kRed},
                    {"beside it", {-4.2f, 4}, qbtest::kSkyPx},
                    {"higher sorting order on top", {3, 4}, kGreen},
                    {"later of equals on top", {-3, 0}, kBlue},
                    {"inactive and disabled", {3, 0}, qbtest::kSkyPx},
                    {"flipped: red on the left", {-0.5f, -4}, kRed},
                    {"flipped: blue on the right", {0.5f, -4}, kBlue},
                    {"masked centre", {3, -4}, kRed},
                    {"masked corner", {3.9f, -3.1f}, qbtest::kSkyPx},
                    {"line", {0, -7}, kBlack},
                    {"above the line", {0, -6.6f}, qbtest::kSkyPx},
                    {"ui over the world", {4.0f, -8.6f}, kBlue},
                    {"world beside the ui", {2.9f, -8.6f}, kRed},
                });
    EXPECT_TRUE(Near(img.At(539, 959), kBlue)) << "the UI square reaches the corner";
    EXPECT_TRUE(Near(img.At(438, 959), kRed)) << "and no further: " << Show(img.At(438, 959));
}

TEST_F(RenderSystemTest, ButtonsSquashWhilePressedAndGreyOutWhenOff) {
    rt.AddSystem(std::make_unique<UiSystem>(rt));
    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
    // 400x200 units at the centre: pixels x 170..370, y 430..530; plain blue, square.
    Button* b = UiBuilder::ButtonWithLabel(canvas->transform(), "btn", "", {0.5f, 0.5f}, {},
                                           {400, 200}, {}, {0, 0, 1, 1});
    b->gameObject().GetComponent<Image>()->cornerRadius = 0;
    const Vec2 nearTop{270, 433};  // inside the rest shape, outside the squashed one
    auto at = [](const FrameImage& img, Vec2 p) { return img.At(int(p.x), int(p.y)); };

    EXPECT_TRUE(Near(at(Draw(), nearTop), kBlue));
    rt.input().BeginFrame();
    rt.input().PointerDown({270, 480});
    rt.Frame(1.0f / 60);
    ASSERT_TRUE(b->pressed());
    const FrameImage pressed = system->CaptureFrame();
    EXPECT_TRUE(Near(at(pressed, nearTop), qbtest::kSkyPx)) << Show(at(pressed, nearTop));
    EXPECT_TRUE(Near(at(pressed, {270, 480}), kBlue));
    rt.input().PointerUp({270, 480});
    rt.RunFrames(1);

    b->interactable = false;
    const Rgba8 off = at(Draw(), {270, 480});
    EXPECT_FALSE(Near(off, kBlue, 40)) << "greyed: " << Show(off);
    EXPECT_LT(std::abs(int(off.r) - int(off.b)), 60) << "close to grey: " << Show(off);
}

TEST_F(RenderSystemTest, UiElementsTurnMoveAndMirrorWithTheirTransforms) {
    // The canvas is scaled by 0.5 here: canvas point (x, y) is pixel (x / 2, 960 - y / 2).
    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
    // Blue on the left, red on the right; 200x100 pixels centred on pixel (270, 240).
    Image* bar = UiBuilder::Picture(canvas->transform(), "bar", {0.5f, 0.75f}, {}, {400, 200},
                                    Color::White(), "half.svg");
    bar->transform().SetLocalRotation(90);
    // At the middle of the bar's right edge, so the turn carries it to the top edge.
    UiBuilder::Picture(bar->transform(), "tip", {1, 0.5f}, {}, {40, 40}, {0, 1, 0, 1});
    Image* mirrored = UiBuilder::Picture(canvas->transform(), "mirrored", {0.5f, 0.25f}, {},
                                         {200, 100}, Color::White(), "half.svg");
    mirrored->transform().SetLocalScale({-1, 1, 1});
    Image* moved = UiBuilder::Picture(canvas->transform(), "moved", {0.25f, 0.5f}, {}, {100, 100},
                                      {0, 1, 0, 1});
    moved->transform().SetLocalPosition({0, -200, 0});  // canvas units, 100 pixels down
    // A word on its side: it reads bottom to top through pixel column 405.
    Text* word = UiBuilder::Label(canvas->transform(), "word", "HHHHHHHH", {0.75f, 0.5f}, {},
                                  {600, 100}, 60, Color::Black());
    word->transform().SetLocalRotation(90);

    const FrameImage img = Draw();
    ExpectPixels(img, {
                          {"turned: red end on top", {270, 170}, kRed},
                          {"turned: blue end below", {270, 310}, kBlue},
                          {"where the upright blue end was", {190, 240}, qbtest::kSkyPx},
                          {"child turned about its parent's pivot", {270, 140}, kGreen},
                          {"where the child was upright", {370, 240}, qbtest::kSkyPx},
                          {"mirrored: red on the left", {245, 720}, kRed},
                          {"mirrored: blue on the right", {295, 720}, kBlue},
                          {"moved by its local position", {135, 580}, kGreen},
                          {"not at its layout place", {135, 480}, qbtest::kSkyPx},
                      });
    auto dark = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgba8 c = img.At(x, y);
                n += c.r + c.g + c.b < 200;
            }
        return n;
    };
    EXPECT_GT(dark(395, 420, 415, 450), 20) << "the word runs up the column";
    EXPECT_EQ(dark(450, 470, 500, 490), 0) << "and not along the row";
}

TEST_F(RenderSystemTest, SpriteButtonsShowTheirDisabledSpriteWhileOff) {
    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
    // Red squares of 100x100 pixels centred on pixels (135, 480) and (405, 480).
    Button* own = UiBuilder::ButtonWithLabel(canvas->transform(), "own", "", {0.25f, 0.5f}, {},
                                             {200, 200}, {}, Color::White(), "square.svg");
    own->disabledSprite = "circle.svg";
    Button* plain = UiBuilder::ButtonWithLabel(canvas->transform(), "plain", "", {0.75f, 0.5f}, {},
                                               {200, 200}, {}, Color::White(), "square.svg");
    const Image& ownImage = *own->gameObject().GetComponent<Image>();
    const Vec2 centre{135, 480}, corner{90, 435}, plainCentre{405, 480};

    ExpectPixels(Draw(), {{"on", centre, kRed}, {"on: square corner", corner, kRed}});
    own->interactable = false;
    plain->interactable = false;
    EXPECT_EQ(UiTree::ShownSprite(ownImage), "circle.svg");
    const FrameImage off = Draw();
    ExpectPixels(off, {{"off: the disabled sprite, not darkened", centre, kWhite},
                       {"off: round, so no corner", corner, qbtest::kSkyPx}});
    const Rgba8 dimmed = off.At(int(plainCentre.x), int(plainCentre.y));
    EXPECT_FALSE(Near(dimmed, kRed, 30)) << "without one the sprite darkens: " << Show(dimmed);
    EXPECT_GT(dimmed.r, dimmed.b) << "but stays itself: " << Show(dimmed);

    own->interactable = true;
    EXPECT_EQ(ownImage.sprite, "square.svg") << "the image's own sprite was never replaced";
    ExpectPixels(Draw(), {{"on again", centre, kRed}, {"on again: corner", corner, kRed}});
}

TEST_F(RenderSystemTest, UiRigsMirrorAndMaskTheirParts) {
    // ui_mirror_mask.json: the body (blue left, red right) 2 units below the rig origin; a
    // round socket 3 units right and 2 up, with a square pupil half over its right edge
    // (visible inside it) and a square lid half over its left edge (visible outside it).
    // 100 canvas units per rig unit are 50 pixels: rig point (x, y) is pixel
    // (270 + 50x, 480 - 50y).
    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
    auto at = [](float x, float y) { return Vec2{270 + 50 * x, 480 - 50 * y}; };
    const struct {
        const char* name;
        const char* animation;
        float rigScaleX;
        bool socketShown;
        float side;  // +1: parts on the right as in the file, -1: mirrored to the left
        Rgba8 bodyLeft, bodyRight, lidOutside, lidInside, pupilInside, pupilOutside;
    } cases[] = {
        {"as built", "", 1, true, 1, kBlue, kRed, kRed, kWhite, kRed, qbtest::kSkyPx},
        {"part mirrored by its scale", "flip", 1, true, 1, kRed, kBlue, kRed, kWhite, kRed,
         qbtest::kSkyPx},
        {"whole rig mirrored", "", -1, true, -1, kRed, kBlue, kRed, kWhite, kRed, qbtest::kSkyPx},
        {"both: mirrored twice", "flip", -1, true, -1, kBlue, kRed, kRed, kWhite, kRed,
         qbtest::kSkyPx},
        {"socket hidden: nothing inside it, everything outside it", "", 1, false, 1, kBlue, kRed,
         kRed, kRed, qbtest::kSkyPx, qbtest::kSkyPx},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt.BeginBuild();
        GameObject* dog = UiBuilder::Element(canvas->transform(), "Dog", {0.5f, 0.5f}, {}, {0, 0});
        auto* rig = dog->AddComponent<UiRigAnimator>();
        rig->skeletonData = animtest::DataPath("ui_mirror_mask.json");
        rig->animationName = c.animation;
        rt.EndBuild();
        dog->transform().SetLocalScale({c.rigScaleX, 1, 1});
        rig->FindPartObject("socket")->SetActive(c.socketShown);
        const float s = c.side;
        ExpectPixels(Draw(), {
                                 {"body left", at(-0.5f, -2), c.bodyLeft},
                                 {"body right", at(0.5f, -2), c.bodyRight},
                                 {"lid outside the socket", at(2.25f * s, 2), c.lidOutside},
                                 {"lid over the socket", at(2.75f * s, 2), c.lidInside},
                                 {"pupil in the socket", at(3.25f * s, 2), c.pupilInside},
                                 {"pupil beyond the socket", at(3.75f * s, 2), c.pupilOutside},
                             });
        rt.DestroyImmediate(dog);
    }
}

TEST_F(RenderSystemTest, ToastsShowInTheBottomThirdAndFadeOut) {
    auto* toasts = rt.AddSystem(std::make_unique<ToastOverlay>(rt));
    toasts->Show("Not enough gold", 1.0f);
    toasts->Show("Saved");
    EXPECT_EQ(toasts->messages(), (std::vector<std::string>{"Not enough gold", "Saved"}));
    // Dark pixels across the row through the pill (at 80% of the height), none above it.
    auto darkInRow = [](const FrameImage& img, int y) {
        int n = 0;
        for (int x = 0; x < img.width; ++x) {
            const Rgba8 c = img.At(x, y);
            n += c.r + c.g + c.b < 250;
        }
        return n;
    };
    const FrameImage shown = Draw();
    EXPECT_GT(darkInRow(shown, 768), 40);
    EXPECT_EQ(darkInRow(shown, 480), 0);
    EXPECT_EQ(toasts->current(), "Saved");
    rt.RunFrames(60 * 3);
    EXPECT_EQ(toasts->current(), "");
    EXPECT_EQ(darkInRow(system->CaptureFrame(), 768), 0) << "faded out";
}

TEST(RenderSystemWindow, ResizesReachTheScreenTheUiAndTheLetterbox) {
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 0);
    Runtime rt;
    std::string error;
    WindowOptions options;
    options.vsync = false;
    auto rs = RenderSystem::CreateWindowed(rt, options, &error);
    if (!rs) GTEST_SKIP() << "no window here: " << error;
    AppHooks hooks;
    rs->ConnectHooks(hooks);
    RenderSystem* system = rt.AddSystem(std::move(rs));
    rt.AddSystem(std::make_unique<UiSystem>(rt))->ConnectHooks(hooks);
    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
    int clicks = 0;
    UiBuilder::ButtonWithLabel(canvas->transform(), "btn", "Go", {0.5f, 0.5f}, {}, {300, 300},
                               [&] { ++clicks; });
    EXPECT_EQ(Screen::width(), 540);

    // A square window: the game area keeps 3:4, 675x900, with bars left and right.
    SDL_SetWindowSize(SDL_RenderGetWindow(system->renderer().sdl()), 900, 900);
    hooks.windowResized(900, 900);
    EXPECT_EQ(Screen::width(), 675);
    EXPECT_EQ(Screen::height(), 900);
    EXPECT_EQ(hooks.screenSize(), (Vec2{675, 900}));
    const Vec2 centre = hooks.windowToScreen({450, 450});
    EXPECT_NEAR(centre.x, 337.5f, 1);
    EXPECT_NEAR(centre.y, 450, 1);

    // A click in the middle of the window lands on the centred button.
    rt.input().BeginFrame();
    rt.input().PointerDown(centre);
    rt.Frame(1.0f / 60);
    rt.input().BeginFrame();
    rt.input().PointerUp(centre);
    rt.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    const FrameImage img = system->CaptureFrame();
    EXPECT_TRUE(Near(img.At(20, 450), {0, 0, 0, 0xFF})) << "bar: " << Show(img.At(20, 450));

    // A notch of 60 pixels on the left edge: in the square window it falls on the bar, in
    // a tall one it cuts into the game area, and Screen's safe area follows the resize.
    system->SetSafeAreaInsets({60, 0, 0, 0});
    EXPECT_EQ(Screen::safeArea().x, 0);
    SDL_SetWindowSize(SDL_RenderGetWindow(system->renderer().sdl()), 450, 900);
    hooks.windowResized(450, 900);
    EXPECT_EQ(Screen::width(), 450);
    EXPECT_EQ(Screen::safeArea().x, 60);
    EXPECT_EQ(Screen::safeArea().width, 390);
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaInsets(0, 0, 0, 0);
}
