/*
 * Feeds awkward strokes to the drawing code and checks that the resulting line is still a body the
 * physics can work with, then runs the built program headless and checks its report on one plain
 * stroke. The generators return one finger position per entry, and Stroke plays them into a fresh
 * scene. The checks look for finite numbers above all, since one NaN in a point spreads into mass,
 * centre and pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "drawing/DrawingManager.h"
#include "drawing/DrawingScene.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using qb::Vec2;
using Points = std::vector<Vec2>;

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Two full turns of radius 1 around (-1, 1.8), as the angle runs from 0 to 4 pi. The extra sine at
// half the speed shifts the first turn right by up to 0.2 and the second left by as much, so the
// turns cross instead of lying on top of each other. Gives frames + 1 points.
Points Loop(int frames) {
    Points out;
    for (int i = 0; i <= frames; ++i) {
        const float a = 4.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(frames);
        out.push_back(
            {-1.0f + 0.2f * std::sin(a * 0.5f) + 1.0f * std::cos(a), 1.8f + 1.0f * std::sin(a)});
    }
    return out;
}

Points StandingStill() {
    Points out(30, Vec2{0.0f, 2.8f});  // zero-length moves for half a second
    out.push_back({0.3f, 2.8f});
    out.insert(out.end(), 10, Vec2{0.3f, 2.8f});
    out.push_back({0.6f, 2.8f});
    return out;
}

// Jumps 2 units from side to side on each entry, while the height varies by at most 0.06, so the
// 120 points turn back on themselves almost exactly.
Points Scribble() {
    Points out;
    for (int i = 0; i < 120; ++i)
        out.push_back({i % 2 ? 1.0f : -1.0f, 2.8f + 0.01f * static_cast<float>(i % 7)});
    return out;
}

// A triangle wave that sinks slowly: x goes from -2.5 to 2.5 in 50 entries and back in the next
// 50, while y falls from 3.3 by 2.5 in all. 2000 entries give 20 such round trips.
Points Sweeps(int frames) {
    Points out;
    for (int i = 0; i < frames; ++i) {
        const float t = std::fmod(static_cast<float>(i) * 0.1f, 10.0f);
        const float x = t < 5.0f ? -2.5f + t : 7.5f - t;
        out.push_back({x, 3.3f - 2.5f * static_cast<float>(i) / static_cast<float>(frames)});
    }
    return out;
}

Points FarOutside() {
    Points out = DrawingScene::Segment({0.0f, 2.8f}, {300.0f, 250.0f}, 20);
    // Skipping the first point of the way back keeps the turning point from being entered twice.
    const Points back = DrawingScene::Segment({300.0f, 250.0f}, {-4000.0f, 10.0f}, 20);
    out.insert(out.end(), back.begin() + 1, back.end());
    return out;
}

// Whatever the finger does, the finished line (if it survives) is a valid body: finite
// pose, mass and centre, a collider with shapes, and it keeps simulating.
TEST(StrokeShapesTest, AnyStrokeLeavesAValidBody) {
    const struct {
        const char* what;
        std::function<Points()> stroke;
        bool edgeMode;
    } cases[] = {
        {"a double loop", [] { return Loop(150); }, false},
        {"a double loop, edge mode", [] { return Loop(150); }, true},
        {"zero-length moves", StandingStill, false},
        {"back-and-forth scribble", Scribble, false},
        {"far outside the view", FarOutside, false},
        {"far outside the view, edge mode", FarOutside, true},
        {"2000 points of sweeps", [] { return Sweeps(2000); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingScene s([&](DrawingManager& d) {
            if (c.edgeMode) d.colliderType = ColliderTypeChoices::Edge_Collider;
        });
        s.Stroke(c.stroke(), 5);
        ASSERT_EQ(s.gcon().DrewLines.size(), 1u);
        for (const Vec2 p : s.manager().newVerticies)
            ASSERT_TRUE(Finite(p));
        for (const Vec2 p : s.manager().newVerticies2)
            ASSERT_TRUE(Finite(p));
        qb::Ref<qb::GameObject> line = s.line();
        ASSERT_TRUE(line);
        // One second of simulation, so that a body which is accepted at first but breaks once it
        // moves is caught too.
        s.Frames(60);
        ASSERT_TRUE(line);
        auto* body = line->GetComponent<qb::Rigidbody2D>();
        EXPECT_EQ(body->bodyType(), qb::RigidbodyType2D::Dynamic);
        EXPECT_TRUE(std::isfinite(body->mass()) && body->mass() > 0.0f);
        EXPECT_TRUE(Finite(body->centerOfMass()));
        EXPECT_TRUE(Finite(line->transform().position().xy()));
        EXPECT_TRUE(std::isfinite(line->transform().rotation()));
        // The polygon checks apply to the default collider only; edge mode selects another type.
        if (!c.edgeMode) {
            auto* polygon = line->GetComponent<qb::PolygonCollider2D>();
            EXPECT_GT(polygon->shapeCount(), 0);
            for (const Vec2 p : polygon->points())
                ASSERT_TRUE(Finite(p));
        }
    }
}

// The headless program runs the drawing layout and reports the line.
TEST(StrokeShapesTest, TheHeadlessReportDescribesTheLine) {
    const std::string dir = ::testing::TempDir();
    const std::string script = dir + "/drawing_stroke.json";
    const std::string report = dir + "/drawing_report.json";
    {
        // 31 points from x = -2 to x = 1 at a fixed height, a stroke 3 units long; the report must
        // then give a length above 2.5.
        nlohmann::json stroke = nlohmann::json::array();
        for (int i = 0; i <= 30; ++i)
            stroke.push_back({-2.0 + 0.1 * i, 2.8});
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the program is started to read it.
        std::ofstream(script)
            << nlohmann::json{{"events", {{{"frame", 20}, {"stroke", stroke}, {"step", 1}}}}}
                   .dump();
    }
    const std::string command = std::string(QB_BINARY) + " --headless --scene GamePlay --input " +
                                script + " --frames 90 --report " + report;
    // Asserted rather than expected, because after a failed run the report may be absent, or left
    // over from an earlier one.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in);
    EXPECT_EQ(r["drewLines"], 1);
    EXPECT_GT(r["lineLength"].get<double>(), 2.5);
    const nlohmann::json& line = r["line"];
    EXPECT_EQ(line["name"], "Drawing0");
    EXPECT_EQ(line["exists"], true);
    EXPECT_EQ(line["bodyType"], "Dynamic");
    EXPECT_EQ(line["layer"], "Drawing");
    EXPECT_EQ(line["centerPoints"].get<int>(), line["strokePoints"].get<int>() + 1);
    EXPECT_GT(line["outlinePoints"].get<int>(), 3);
    EXPECT_EQ(line["tempLines"], 1);
    EXPECT_GT(line["mass"].get<double>(), 0.0);
    EXPECT_LT(line["position"][1].get<double>(), 0.0) << "it has started to fall";
    // Searches the whole list, as other sounds such as Draw are played before the finishing one.
    bool drawDone = false;
    for (const auto& sound : r["sounds"])
        drawDone = drawDone || sound["clip"] == "Draw_Done";
    EXPECT_TRUE(drawDone);
}

}  // namespace
