/*
 * Checks the arithmetic that turns a screen size into a canvas size and anchors, pivots and
 * offsets into rectangles, along with the clamping of fill and slider values. Rects are in canvas
 * units with y growing upwards from the bottom-left corner. They are read straight after a field
 * or the screen changes, with no frame run in between, so they have to be worked out on demand.
 * Screen is static state shared by all tests, which is why the fixture sets it before and after
 * each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

using namespace qb;

namespace {

// The label matters because most calls share a loop or a test: without it a failure would not tell
// which case it belongs to.
void ExpectRect(const UiRect& r, UiRect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}

class UiLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        Screen::SetSafeAreaInsets(0, 0, 0, 0);
    }
    // Puts the size and insets back for whatever test runs next in the same process.
    void TearDown() override { SetUp(); }
    Runtime rt;
};

}  // namespace

// The scale is (w / 1080)^(1 - match) * (h / 1920)^match, and the canvas is the screen divided by
// it. For 1080x2400 at match 0.5 the ratios are 1 and 1.25, so the scale is sqrt(1.25), about
// 1.118, and the canvas about 966 by 2147. For 1920x1080 the ratios 16/9 and 9/16 multiply to 1.
TEST_F(UiLayout, ScalerBlendsWidthAndHeightInLogSpace) {
    const struct {
        int w, h;
        float match;
        float scale;
        Vec2 canvas;
    } cases[] = {
        {1080, 1920, 0.0f, 1.0f, {1080, 1920}},
        {1080, 1920, 1.0f, 1.0f, {1080, 1920}},
        {540, 960, 0.5f, 0.5f, {1080, 1920}},
        {1080, 2400, 0.0f, 1.0f, {1080, 2400}},  // taller phone, width kept
        {1080, 2400, 1.0f, 1.25f, {864, 1920}},  // height kept
        {1080, 2400, 0.5f, std::sqrt(1.25f), {1080 / std::sqrt(1.25f), 2400 / std::sqrt(1.25f)}},
        {1440, 2560, 0.5f, 4.0f / 3.0f, {1080, 1920}},
        {1920, 1080, 0.5f, 1.0f, {1920, 1080}},  // landscape: the two ratios cancel
        {1920, 1080, 0.0f, 16.0f / 9.0f, {1080, 607.5f}},
        {720, 1280, 2.0f, 2.0f / 3.0f, {1080, 1920}},  // match outside 0..1 is clamped
    };
    auto* scaler = UiBuilder::CanvasRoot(rt, "Canvas")->GetComponent<CanvasScaler>();
    for (const auto& c : cases) {
        // The scaler is reused for all cases and has to pick up the new screen size and match by
        // itself.
        Screen::SetSize(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        const std::string what =
            std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
        EXPECT_NEAR(scaler->ScaleFactor(), c.scale, 1e-4) << what;
        EXPECT_NEAR(scaler->CanvasSize().x, c.canvas.x, 0.05) << what;
        EXPECT_NEAR(scaler->CanvasSize().y, c.canvas.y, 0.05) << what;
    }
    EXPECT_EQ(CanvasScaler::ScaleFactorFor({1080, 1920}, {0, 1920}, 0.5f), 1.0f)
        << "a broken reference does not divide by zero";
}

// Size is the anchors' span of the parent plus sizeDelta; the pivot point sits at the pivot's
// share of that span plus the position, and the corner is the pivot point minus pivot times size.
// For "top bar" the width is 1080 - 100 = 980 and x is 540 - 490 = 50; y is 1920 - 50 - 200 =
// 1670.
TEST_F(UiLayout, AnchorsPivotSizeAndOffsetPlaceTheRect) {
    const struct {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect want;
    } cases[] = {
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840, 100, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {970, 10, 100, 100}},
        {"offset pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {100, 100},
         {515, 885, 100, 100}},
        {"stretch all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-100, 200}, {50, 1670, 980, 200}},
        {"left column",
         {0, 0.25f},
         {0, 0.75f},
         {0, 0.5f},
         {40, 0},
         {300, -80},
         {40, 520, 300, 880}},
    };
    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
    auto* rt_ = UiBuilder::Element(canvas->transform(), "e", {0.5f, 0.5f}, {}, {100, 100})
                    ->GetComponent<RectTransform>();
    // Each case sets all five fields, so nothing is left over from the one before on the shared
    // element.
    for (const auto& c : cases) {
        rt_->anchorMin = c.anchorMin;
        rt_->anchorMax = c.anchorMax;
        rt_->pivot = c.pivot;
        rt_->anchoredPosition = c.position;
        rt_->sizeDelta = c.sizeDelta;
        ExpectRect(rt_->rect(), c.want, c.name);
    }
    // The margins are left, bottom, right, top: the width is 1080 - 10 - 30 and the height 1920 -
    // 20 - 40.
    rt_->SetStretch({0, 0}, {1, 1}, 10, 20, 30, 40);
    ExpectRect(rt_->rect(), {10, 20, 1040, 1860}, "stretch with margins");
}

TEST_F(UiLayout, NestedRectsFollowTheirParentsOnAnyScreen) {
    // Match 0 keeps the canvas 1080 units wide, so a taller screen changes only its height.
    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas", 0, 0.0f);
    Image* top =
        UiBuilder::Panel(canvas->transform(), "top", {0, 0.5f}, {1, 1}, ui_colors::kPanel, "", 40);
    GameObject* child =
        UiBuilder::Element(top->transform(), "child", {1, 0}, {-60, 60}, {100, 100});
    auto* rect = child->GetComponent<RectTransform>();
    rect->pivot = {1, 0};
    // With its margin of 40 the panel's bottom-right corner is at (1040, 1000). The offset (-60,
    // 60) puts the child's pivot at (980, 1060), and since that pivot is its own bottom-right
    // corner, x is 980 - 100.
    ExpectRect(rect->rect(), {880, 1060, 100, 100}, "1080x1920");
    // A taller phone keeping the width: the canvas grows to 2400 units and the top half
    // with it; the child stays in the bottom-right corner of its panel.
    Screen::SetSize(1080, 2400);
    // The upper half now starts at 1200: 1200 + 40 = 1240, and 1200 - 80 = 1120 high.
    ExpectRect(top->gameObject().GetComponent<RectTransform>()->rect(), {40, 1240, 1000, 1120},
               "panel 2400");
    ExpectRect(rect->rect(), {880, 1300, 100, 100}, "child 2400");
    // Objects between rects without a RectTransform of their own pass the parent's on.
    GameObject* plain = rt.CreateObject("plain", &top->transform());
    GameObject* deep = UiBuilder::Element(plain->transform(), "deep", {0, 1}, {0, 0}, {10, 10});
    // The panel's top-left corner is (40, 2360); a centred pivot takes half of 10 off each.
    ExpectRect(deep->GetComponent<RectTransform>()->rect(), {35, 2355, 10, 10}, "through plain");
}

TEST_F(UiLayout, SafeAreaRootKeepsClearOfTheInsets) {
    Screen::SetSize(540, 960);  // canvas is 1080x1920 at scale 0.5
    // The order is left, top, right, bottom, in pixels.
    Screen::SetSafeAreaInsets(0, 60, 0, 30);
    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
    GameObject* safe = UiBuilder::Element(canvas->transform(), "safe", {0, 0}, {}, {0, 0});
    auto* rect = safe->GetComponent<RectTransform>();
    rect->SetStretch({0, 0}, {1, 1});
    rect->fitSafeArea = true;
    // At scale 0.5 the insets double: 30 pixels at the bottom become y 60, and 60 + 30 pixels
    // together take 180 units off the height.
    ExpectRect(rect->rect(), {0, 60, 1080, 1920 - 180}, "insets in pixels, rect in canvas units");
    const Screen::Rect area = Screen::safeArea();
    // This 60 is the top inset in pixels, measured downwards; it equals the rect's y above only by
    // coincidence.
    EXPECT_FLOAT_EQ(area.y, 60);
    EXPECT_FLOAT_EQ(area.height, 870);
    // 400 + 400 is more than the 540 pixels of width.
    Screen::SetSafeAreaInsets(400, 0, 400, -5);
    EXPECT_FLOAT_EQ(Screen::safeArea().width, 0) << "overlapping insets leave an empty area";
    EXPECT_FLOAT_EQ(Screen::safeArea().height, 960) << "negative insets count as none";
}

TEST_F(UiLayout, FillAmountAndSliderValuesAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in, out;
    } fills[] = {{-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {nan, 0}, {inf, 1}, {-inf, 0}};
    auto* img = rt.CreateObject("img")->AddComponent<Image>();
    for (const auto& f : fills) {
        img->SetFillAmount(f.in);
        EXPECT_EQ(img->fillAmount(), f.out) << f.in;
    }

    GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
    Slider* s = UiBuilder::SliderBar(canvas->transform(), "volume", {0.5f, 0.5f}, {}, {600, 40}, 10,
                                     20, 15);
    std::vector<float> seen;
    s->onValueChanged = [&](float v) { seen.push_back(v); };
    // 25 is clamped to 20 first and compared afterwards, so the repeat finds no change. NaN makes
    // no call either, and 5 ends at the minimum of 10.
    s->SetValue(25);
    s->SetValue(25);  // unchanged: no call
    s->SetValue(nan);
    s->SetValue(5);
    EXPECT_EQ(seen, (std::vector<float>{20, 10}));
    s->SetNormalizedValue(0.25f);
    // A quarter of the way from 10 to 20.
    EXPECT_FLOAT_EQ(s->value(), 12.5f);
    EXPECT_FLOAT_EQ(s->fillImage->fillAmount(), 0.25f) << "the fill follows the value";
    EXPECT_FLOAT_EQ(s->handle->anchorMin.x, 0.25f) << "so does the handle";
}
