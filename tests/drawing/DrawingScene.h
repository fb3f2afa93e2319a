// The game's level scene "GamePlay", installed as the program installs it, with a finger
// that tests move in world units, one frame per call.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/AudioOutput.h"
#include "content/GameSetup.h"
#include "drawing/DrawingManager.h"
#include "drawing/FreezeMoving.h"
#include "level/GameController.h"
#include "platform/app/AppHooks.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

class DrawingScene {
  public:
    using Designer = std::function<void(DrawingManager&)>;

    /// Loads the scene, lets `designer` change the manager's designer values before its first
    /// frame, then runs frames until the level's preparation is over and drawing is open.
    explicit DrawingScene(const Designer& designer = {}, bool waitForDrawing = true) {
        // A class-wide flag outlives the runtimes of earlier tests.
        FreezeMoving::freeze = false;
        qb::LaunchOptions options;
        options.headless = true;
        std::string error;
        EXPECT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
        rt.scenes().LoadScene(rt, "GamePlay");
        if (designer) designer(manager());
        if (!waitForDrawing) return;
        for (int i = 0; i < 20 && GameController::gcon->prepare; ++i)
            Frame();
        EXPECT_FALSE(GameController::gcon->prepare);
    }

    DrawingManager& manager() { return *DrawingManager::instance; }
    GameController& gcon() { return *GameController::gcon; }
    qb::GameObject* line() { return manager().clone.get(); }

    void Frame() {
        rt.input().BeginFrame();
        rt.Frame(1.0f / 60.0f);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    static qb::Vec2 Screen(qb::Vec2 world) {
        return qb::Camera::main()->WorldToScreenPoint(qb::Vec3(world)).xy();
    }
    void Press(qb::Vec2 world) {
        rt.input().BeginFrame();
        rt.input().PointerDown(Screen(world));
        rt.Frame(1.0f / 60.0f);
    }
    void MoveTo(qb::Vec2 world) {
        rt.input().BeginFrame();
        rt.input().PointerMove(Screen(world));
        rt.Frame(1.0f / 60.0f);
    }
    void Release() {
        rt.input().BeginFrame();
        rt.input().PointerUp();
        rt.Frame(1.0f / 60.0f);
    }
    /// Presses on the first point, moves through the others one frame each, optionally
    /// holding the last one for `settle` frames, and releases.
    void Stroke(const std::vector<qb::Vec2>& points, int settle = 0) {
        Press(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            MoveTo(points[i]);
        Frames(settle);
        Release();
    }
    /// Points from a to b, `count` steps apart.
    static std::vector<qb::Vec2> Segment(qb::Vec2 a, qb::Vec2 b, int count) {
        std::vector<qb::Vec2> out;
        for (int i = 0; i <= count; ++i)
            out.push_back(qb::Vec2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(count)));
        return out;
    }

    /// Clips of the effects played so far, in order.
    std::vector<std::string> Effects() {
        std::vector<std::string> out;
        const AudioOutput* output = AudioOutput::Of(rt);
        for (const auto& record : output->SoundsJson())
            if (record["action"] == "effect") out.push_back(record["clip"]);
        return out;
    }
    size_t CountEffects(const std::string& clip) {
        size_t n = 0;
        for (const std::string& c : Effects())
            n += c == clip ? 1 : 0;
        return n;
    }
    bool Logged(const std::string& text) {
        for (const auto& line : rt.log().lines())
            if (line.text == text) return true;
        return false;
    }

    /// Places the pointer body exactly (tests of the drawing steps called directly).
    void PlacePointer(qb::Vec2 world) { manager().mousePointer->transform().SetPosition(world); }

    qb::Runtime rt;
    qb::Report report;
    qb::AppHooks hooks;
};
