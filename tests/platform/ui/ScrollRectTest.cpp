/*
 * Feeds wheel, key and pointer input to a ScrollRect one frame at a time and checks how far its
 * list has moved and which button was clicked. The fixture builds the canvas, view and list, and
 * Step wraps each batch of input in one frame. The offset carries over from step to step within a
 * test, so every expected number depends on the steps before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

using namespace qb;

namespace {

// A view 1000 high over a list of twelve 300-high buttons in one column (3600 high):
// 2600 of it lies beyond the view.
class ScrollRectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        rt.AddSystem(std::make_unique<UiSystem>(rt));
        GameObject* canvas = UiBuilder::CanvasRoot(rt, "Canvas");
        GameObject* view =
            UiBuilder::Element(canvas->transform(), "View", {0.5f, 0.5f}, {0, 0}, {1000, 1000});
        GameObject* list =
            UiBuilder::Element(view->transform(), "List", {0.5f, 0.5f}, {0, 0}, {1000, 0});
        auto* listRect = list->GetComponent<RectTransform>();
        // Anchors and pivot on the view's top edge make the list hang from there and grow
        // downwards, as wide as the view.
        listRect->anchorMin = {0, 1};
        listRect->anchorMax = {1, 1};
        listRect->pivot = {0.5f, 1};
        listRect->sizeDelta = {0, 0};
        auto* grid = list->AddComponent<GridLayoutGroup>();
        // Two cells would need 1200 units and the view has 1000, hence the single column.
        grid->cellSize = {600, 300};
        grid->fitHeight = true;
        for (int i = 0; i < 12; ++i) {
            // The 10 by 10 size does not last: the grid gives each button its 600 by 300 cell.
            UiBuilder::ButtonWithLabel(list->transform(), "b" + std::to_string(i), "", {0.5f, 0.5f},
                                       {0, 0}, {10, 10}, [this, i] { clicked = i; });
        }
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = listRect;
        Step([] {});
    }
    // The input goes in after BeginFrame opens the new input frame and before Frame lets the
    // systems read it.
    void Step(const std::function<void()>& feed) {
        rt.input().BeginFrame();
        feed();
        rt.Frame(1.0f / 60);
    }

    Runtime rt;
    ScrollRect* scroll = nullptr;
    // -1 means no click, since 0 is the first button.
    int clicked = -1;
};

TEST_F(ScrollRectTest, WheelAndKeysMoveTheListWithinItsEnds) {
    EXPECT_FLOAT_EQ(scroll->MaxOffset(), 2600);
    Step([&] {
        rt.input().PointerMove({540, 960});
        rt.input().Scroll(-2);
    });
    // One notch is worth 160 units.
    EXPECT_FLOAT_EQ(scroll->offset(), 320) << "two notches toward the user go down the list";
    // 320 - 5 * 160 would be -480.
    Step([&] { rt.input().Scroll(5); });
    EXPECT_FLOAT_EQ(scroll->offset(), 0) << "clamped at the top";
    Step([&] { rt.input().KeyDown("End"); });
    EXPECT_FLOAT_EQ(scroll->offset(), 2600);
    Step([&] {
        rt.input().KeyUp("End");
        rt.input().KeyDown("Up");
    });
    // One press of Up goes back one notch's worth: 2600 - 160.
    EXPECT_FLOAT_EQ(scroll->offset(), 2440);
    Step([] {});
    EXPECT_FLOAT_EQ(scroll->offset(), 2440) << "a held key acts once";
    Step([&] {
        rt.input().Scroll(-1);
        // The view ends at screen y 1460, so 1700 is below it. The move is fed after the wheel,
        // yet it is the position at the end of the input that counts.
        rt.input().PointerMove({540, 1700});
    });
    EXPECT_FLOAT_EQ(scroll->offset(), 2440) << "the wheel outside the view does nothing";
}

TEST_F(ScrollRectTest, ADragScrollsInsteadOfClickingWhileATapStillClicks) {
    // The view's top edge is at screen y 460; the first button fills 460..760.
    Step([&] { rt.input().PointerDown({540, 600}); });
    Step([&] { rt.input().PointerUp({540, 600}); });
    EXPECT_EQ(clicked, 0);

    clicked = -1;
    Step([&] { rt.input().PointerDown({540, 1300}); });
    Step([&] { rt.input().PointerMove({540, 1000}); });
    // The release moves the list too: 1300 - 900 = 400, where the last move alone would give 300.
    Step([&] { rt.input().PointerUp({540, 900}); });
    EXPECT_FLOAT_EQ(scroll->offset(), 400) << "the list follows the finger up";
    EXPECT_EQ(clicked, -1) << "the button under the finger did not click";
    Step([] {});
    // The list moved up by 400: screen y 600 is now over the second button.
    Step([&] { rt.input().PointerDown({540, 600}); });
    // 600 - 460 + 400 is 540 units down the list, inside the second button's 300..600.
    Step([&] { rt.input().PointerUp({540, 600}); });
    EXPECT_EQ(clicked, 1);
}

}  // namespace
