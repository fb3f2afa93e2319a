/*
 * Checks the components that fit the layout, camera, canvas, safe area, colliders and background
 * to the screen. A test sets a screen size, adds the component and compares the result with
 * numbers worked out from the shape of that screen against the 1080 x 1920 reference. Some results
 * are there as soon as the component is added, others after a frame. The last test changes the
 * size while everything is alive, where the order in which the components were added matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/BGScaler.h"
#include "menus/CameraScaler.h"
#include "menus/ColliderFixing.h"
#include "menus/ObjScaler.h"
#include "menus/SafeArea.h"
#include "menus/ScalerUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

using qb::Vec2;
using qb::Vec3;

namespace {

// The screen size and the insets are static state that outlives a test, so both SetUp and TearDown
// put the reference screen back.
class ScreenFitting : public ::testing::Test {
  protected:
    void SetUp() override { SetScreen(1080, 1920); }
    void TearDown() override { SetScreen(1080, 1920); }
    // The insets are written on each call, so leaving out top also removes the notch of an earlier
    // call.
    static void SetScreen(int w, int h, float top = 0) {
        qb::Screen::SetSize(w, h);
        qb::Screen::SetSafeAreaInsets(0, top, 0, 0);
    }
    // A layout root whose reference scale is (2, 2, 1).
    ObjScaler* Layout() {
        // The reference scale is set before EndBuild, so the scaler works from (2, 2, 1) when it
        // first fits the layout.
        rt.BeginBuild();
        auto* s = rt.CreateObject("Map")->AddComponent<ObjScaler>();
        s->currentScale = {2, 2, 1};
        rt.EndBuild();
        return s;
    }
    qb::Runtime rt;
};

TEST_F(ScreenFitting, ObjectFactorViewAndCanvasMatchFollowTheScreenShape) {
    // The factor is the screen's width / height divided by 1080 / 1920: for 1080 x 2400 that is
    // 0.45 / 0.5625 = 0.8. The match is 1 on screens wider than the reference and 0 otherwise. The
    // view is 6 divided by the factor when that is below 1, so 6 / 0.8 = 7.5, and stays 6 on wider
    // screens.
    const struct {
        int w, h;
        float factor, match;
        float view;  // the camera's half height for a reference of 6
    } cases[] = {
        {1080, 1920, 1.0f, 0, 6},             // the reference itself
        {720, 1280, 1.0f, 0, 6},              // any 9:16 screen
        {1080, 2400, 0.8f, 0, 7.5f},          // 9:20, taller: more above and below
        {1536, 2048, 4.0f / 3, 1, 6},         // 3:4, wider: more at the sides
        {2160, 3840, 1.0f, 0, 6},             // 9:16 at twice the size: w and h both above 1
        {1080, 2520, 0.7619048f, 0, 7.875f},  // 9:21
        {1920, 1080, 3.1604938f, 1, 6},
    };
    for (const auto& c : cases) {
        SetScreen(c.w, c.h);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        ObjScaler* layout = Layout();
        EXPECT_NEAR(layout->ratio, c.factor, 1e-5f) << what;
        // The layouts of the earlier cases still exist in this runtime; the static pointer must
        // name the newest.
        EXPECT_EQ(ObjScaler::scaler, layout) << what;
        const Vec3 scale = layout->transform().localScale();
        EXPECT_NEAR(scale.x, 2 * c.factor, 1e-5f) << what;
        EXPECT_NEAR(scale.y, 2 * c.factor, 1e-5f) << what;
        // The factor applies to z too: at 0.8 the scale (2, 2, 1) becomes (1.6, 1.6, 0.8).
        EXPECT_NEAR(scale.z, c.factor, 1e-5f) << what;

        qb::GameObject* canvas = qb::UiBuilder::CanvasRoot(rt, "Canvas", 0, 0.5f);
        auto* ui = canvas->AddComponent<ScalerUI>();
        EXPECT_EQ(ui->ratio, c.match) << what;
        EXPECT_EQ(canvas->GetComponent<qb::CanvasScaler>()->matchWidthOrHeight, c.match) << what;

        // The camera shows the reference width whole (never less than the reference
        // height) with the world unscaled.
        qb::GameObject* eye = rt.CreateObject("Camera");
        auto* cam = eye->AddComponent<qb::Camera>();
        // Set before the scaler is added, as that takes the size it finds for the reference.
        cam->orthographicSize = 6;
        eye->AddComponent<CameraScaler>();
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.view) << what;
        // Half the reference width is 6 x 1080 / 1920 = 3.375; the small allowance is for float
        // rounding.
        EXPECT_GE(cam->HalfWidth(), 3.375f * (1 - 1e-6f)) << what;
    }
    // A landscape reference: a longer landscape screen shrinks the object as a taller
    // portrait one does.
    EXPECT_NEAR(ObjScaler::FactorFor(2400, 1080, 1920, 1080), 0.8f, 1e-5f);
}

TEST_F(ScreenFitting, ALayoutRootCappedAtItsReferenceSizeDoesNotGrowOnWideScreens) {
    SetScreen(1536, 2048);
    rt.BeginBuild();
    auto* s = rt.CreateObject("Map")->AddComponent<ObjScaler>();
    // The factor for this screen would be 4/3; the cap holds it at 1, so the scale stays as it
    // was.
    s->maxRatio = 1;
    rt.EndBuild();
    EXPECT_EQ(s->ratio, 1.0f);
    EXPECT_EQ(s->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ScreenFitting, SafeAreaAnchorsThePanelClearOfTheNotch) {
    SetScreen(1080, 1920, 80);  // the safe area ends 80 pixels below the top edge
    qb::GameObject* canvas = qb::UiBuilder::CanvasRoot(rt, "Canvas");
    qb::GameObject* panel =
        qb::UiBuilder::Element(canvas->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The panel starts with no size of its own, so the height checked at the end comes from the
    // anchors alone.
    auto* safe = panel->AddComponent<SafeArea>();
    EXPECT_EQ(safe->safeArea.y, 0);  // measured from the bottom edge
    // 1920 less the 80 pixels of the notch. As a share of the screen, 1840 / 1920 is the top
    // anchor.
    EXPECT_EQ(safe->safeArea.height, 1840);
    EXPECT_EQ(safe->minAnchor, (Vec2{0, 0}));
    EXPECT_EQ(safe->maxAnchor, (Vec2{1, 1840.0f / 1920}));
    // The values must also reach the panel's RectTransform, not just the component's own fields.
    const auto* rect = panel->GetComponent<qb::RectTransform>();
    EXPECT_EQ(rect->anchorMin, safe->minAnchor);
    EXPECT_EQ(rect->anchorMax, safe->maxAnchor);
    EXPECT_NEAR(rect->rect().height, 1840, 1e-3f);  // the canvas is 1080 x 1920 here
}

TEST_F(ScreenFitting, ABoxBecomesOnePerCentLargerThanItsDrawnSprite) {
    qb::GameObject* block = rt.CreateObject("Block");
    block->AddComponent<qb::SpriteRenderer>()->size = {4, 2};
    auto* box = block->AddComponent<qb::BoxCollider2D>();
    block->AddComponent<ColliderFixing>();
    // The sprite on a child drawn at twice its size: the box follows what is drawn.
    qb::GameObject* holder = rt.CreateObject("Holder");
    auto* holderBox = holder->AddComponent<qb::BoxCollider2D>();
    qb::GameObject* picture = rt.CreateObject("Picture", &holder->transform());
    // Drawn at twice its size, 2 x 1 becomes 4 x 2, the same as the block's sprite, so one pair of
    // numbers serves both boxes: 4 x 1.01 = 4.04 and 2 x 1.01 = 2.02.
    picture->transform().SetLocalScale({2, 2, 1});
    auto* sprite = picture->AddComponent<qb::SpriteRenderer>();
    sprite->size = {2, 1};
    auto* fixing = holder->AddComponent<ColliderFixing>();
    // Names the sprite to follow, as the holder has none itself. It is set after the component is
    // added, and the boxes are read after a frame has run.
    fixing->parent = sprite;
    rt.RunFrames(1);
    for (const qb::BoxCollider2D* b : {box, holderBox}) {
        EXPECT_NEAR(b->size().x, 4.04f, 1e-5f);
        EXPECT_NEAR(b->size().y, 2.02f, 1e-5f);
    }
}

TEST_F(ScreenFitting, TheBackgroundCoversTheViewUnderAScaledLayout) {
    SetScreen(1080, 2400);
    rt.CreateObject("Main Camera")->AddComponent<qb::Camera>()->orthographicSize = 6;
    qb::GameObject* map = rt.CreateObject("Map");
    // The background must make up for its parent's scale: 7.2 x 0.8 = 5.76 wide, so its own scale
    // has to be 5.4 / 5.76 = 0.9375 across, and 12 / 10.24 = 1.171875 in height. The sprite's
    // proportions are not kept.
    map->transform().SetLocalScale({0.8f, 0.8f, 1});
    qb::GameObject* sky = rt.CreateObject("Sky", &map->transform());
    auto* sprite = sky->AddComponent<qb::SpriteRenderer>();
    sprite->size = {7.2f, 12.8f};
    sprite->sprite = "bg/morning.svg";
    sky->AddComponent<BGScaler>();
    rt.RunFrames(1);
    EXPECT_NEAR(sprite->bounds().size.x, 5.4f, 1e-4f);  // 12 x 1080 / 2400
    EXPECT_NEAR(sprite->bounds().size.y, 12.0f, 1e-4f);
    // The background also hands its picture to the camera as the backdrop.
    EXPECT_EQ(qb::Camera::main()->backdrop, "bg/morning.svg");
}

// A desktop window that changes shape: every fitting follows at the next frame.
TEST_F(ScreenFitting, AResizedWindowRefitsEverythingAtOnce) {
    qb::GameObject* eye = rt.CreateObject("Main Camera");
    auto* cam = eye->AddComponent<qb::Camera>();
    cam->orthographicSize = 6;
    ObjScaler* layout = Layout();
    qb::GameObject* bg = rt.CreateObject("Background");
    auto* sprite = bg->AddComponent<qb::SpriteRenderer>();
    sprite->size = {7.2f, 12.8f};
    bg->AddComponent<BGScaler>();
    qb::GameObject* canvas = qb::UiBuilder::CanvasRoot(rt, "Canvas");
    canvas->AddComponent<ScalerUI>();
    qb::GameObject* panel =
        qb::UiBuilder::Element(canvas->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* safe = panel->AddComponent<SafeArea>();
    // Added last, so it refits after the background each frame: the background must follow
    // the view, not only the screen.
    eye->AddComponent<CameraScaler>();
    rt.RunFrames(1);
    // The view is 2 x 6 = 12 high and 12 x 1080 / 1920 = 6.75 wide.
    EXPECT_NEAR(sprite->bounds().size.x, 6.75f, 1e-4f);

    SetScreen(1536, 2048, 64);
    rt.RunFrames(1);
    EXPECT_NEAR(layout->ratio, 4.0f / 3, 1e-5f);
    EXPECT_NEAR(layout->transform().localScale().x, 8.0f / 3, 1e-5f);
    // A wider screen leaves the camera's half height at 6, so the background keeps its height of
    // 12 and grows to 12 x 1536 / 2048 = 9 across.
    EXPECT_NEAR(sprite->bounds().size.x, 9.0f, 1e-4f);
    EXPECT_NEAR(sprite->bounds().size.y, 12.0f, 1e-4f);
    EXPECT_EQ(canvas->GetComponent<qb::CanvasScaler>()->matchWidthOrHeight, 1.0f);
    // 2048 less the 64 pixels of the notch is 1984.
    EXPECT_EQ(safe->maxAnchor, (Vec2{1, 1984.0f / 2048}));

    SetScreen(1080, 2400);
    // Two frames, because the camera's view changes this time: in the first the background is
    // fitted before the camera scaler has set 7.5, and in the second it sees the new view, 15 high
    // and 15 x 0.45 = 6.75 wide.
    rt.RunFrames(2);
    EXPECT_NEAR(layout->ratio, 0.8f, 1e-5f);
    EXPECT_EQ(cam->orthographicSize, 7.5f);
    EXPECT_NEAR(sprite->bounds().size.x, 6.75f, 1e-4f);
    EXPECT_NEAR(sprite->bounds().size.y, 15.0f, 1e-4f);
    EXPECT_EQ(canvas->GetComponent<qb::CanvasScaler>()->matchWidthOrHeight, 0.0f);
    // The second resize came without a notch, so the panel reaches the top edge again.
    EXPECT_EQ(safe->maxAnchor, (Vec2{1, 1}));
}

}  // namespace
