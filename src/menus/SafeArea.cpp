/*
 * Converts the safe area from pixels into anchor fractions, at creation and after each screen
 * change.
 */
#include "menus/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

void SafeArea::Awake() {
    rect = gameObject().GetComponent<qb::RectTransform>();
    screen_.Check();
    Fit();
}

void SafeArea::Update() {
    if (screen_.Check()) Fit();
}

void SafeArea::Fit() {
    const qb::Vec2 screen = qb::Screen::size();
    const qb::Screen::Rect s = qb::Screen::safeArea();  // top-left origin, y down
    // Flips y to a bottom-left origin: on a 2400-pixel-high screen, a top of 100 and a height of
    // 2250 give a bottom edge of 50.
    safeArea = {s.x, screen.y - (s.y + s.height), s.width, s.height};
    minAnchor = {safeArea.x / screen.x, safeArea.y / screen.y};
    maxAnchor = {(safeArea.x + safeArea.width) / screen.x,
                 (safeArea.y + safeArea.height) / screen.y};
    if (!rect) return;
    rect->anchorMin = minAnchor;
    rect->anchorMax = maxAnchor;
}
