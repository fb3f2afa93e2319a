// What the run loops need from the presentation layer, supplied by the program so that
// the loops themselves stay independent of rendering and UI.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace qb {

struct AppHooks {
    std::function<Vec2(Vec2 world)> worldToScreen;  // main camera conversion
    /// The world point the game is handed for a scripted pointer placed at `world`; unset:
    /// the point itself.
    std::function<Vec2(Vec2 world)> scriptedWorld;
    std::function<bool(const std::string& name)> tap;  // UI tap by object name
    std::function<bool(const std::string& path, std::string& error)> saveScreenshot;
    std::function<void()> render;      // draw the frame (window/offscreen)
    std::function<Vec2()> screenSize;  // pixels
    /// Seconds the next frame simulates, given the loop's own measure (a recorded
    /// attempt plays with its recorded frame times); unset: the loop's own.
    std::function<float(float seconds)> frameSeconds;
    /// Window: frames run per frame shown (a replay watched at 2x runs two); unset: one.
    std::function<int()> framesPerShownFrame;
    // Window only:
    std::function<Vec2(Vec2 windowPixel)> windowToScreen;  // letterbox: window -> game screen
    std::function<void()> toggleFullscreen;
    std::function<void(int width, int height)> windowResized;
    std::function<void()> windowExposed;  // the window's picture must be shown again
};

}  // namespace qb
