#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderFixture.h"
#include "platform/app/AppHooks.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ToastOverlay.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

using namespace qb;
using qbtest::Near;
using qbtest::Show;

namespace {

constexpr Rgba8 kRed{0xF2, 0x5C, 0x54, 0xFF};
constexpr Rgba8 kGreen{0, 0xFF, 0, 0xFF};
constexpr Rgba8 kBlue{0, 0, 0xFF, 0xFF};
constexpr Rgba8 kBlack{0, 0, 0, 0xFF};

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

    // A square window: the game area is 506x900 with bars left and right.
    SDL_SetWindowSize(SDL_RenderGetWindow(system->renderer().sdl()), 900, 900);
    hooks.windowResized(900, 900);
    EXPECT_EQ(Screen::width(), 506);
    EXPECT_EQ(Screen::height(), 900);
    EXPECT_EQ(hooks.screenSize(), (Vec2{506, 900}));
    const Vec2 centre = hooks.windowToScreen({450, 450});
    EXPECT_NEAR(centre.x, 253, 1);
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
    Screen::SetSize(1080, 1920);
}
