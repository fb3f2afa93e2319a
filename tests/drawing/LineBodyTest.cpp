/*
 * Draws lines in the level scene and checks what becomes of them: accepted points, visible pieces,
 * mass, collider, body type and behaviour at obstacles. Some tests call the drawing steps directly
 * through StartAt, StepTo and FinishAt, in that order and with no frame between them; others send
 * a stroke through the input, one frame per move. Results are read back from the manager, where
 * newVerticies_ holds the visible stroke, newVerticies the physical centre line and newVerticies2
 * the outline of a polygon line. Each case builds its own DrawingScene, so strokes do not mix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/DrawingManager.h"
#include "drawing/DrawingScene.h"
#include "drawing/FreezeMoving.h"
#include "drawing/LineGeometry.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"

namespace {

using qb::Vec2;
using Points = std::vector<Vec2>;

constexpr Vec2 kSky{-2.0f, 2.8f};  // free sky below the HUD

// The drawing steps called directly with the pointer placed exactly, so that distances
// and angles are known to the last bit.
void StartAt(DrawingScene& s, Vec2 p) {
    // The pointer has to be in place before StarPrefab runs, because the stroke takes its first
    // point from there.
    s.PlacePointer(p);
    s.manager().StarPrefab();
}
void StepTo(DrawingScene& s, Vec2 p) {
    s.PlacePointer(p);
    s.manager().DrawVisibleLine();
}
// The finish point q goes into newVerticies but not into newVerticies_, so an uncut centre line
// ends up one entry longer than the visible stroke.
void FinishAt(DrawingScene& s, Vec2 q) {
    s.PlacePointer(q);
    s.manager().EndDrawing();
}

// Returns the pieces in child order, which the tests rely on as drawing order. The line's own
// LineRenderer sits on the parent object and is therefore not in the list.
std::vector<qb::LineRenderer*> TempLines(qb::GameObject* line) {
    std::vector<qb::LineRenderer*> out;
    for (qb::Transform* child : line->transform().children())
        if (auto* l = child->gameObject().GetComponent<qb::LineRenderer>()) out.push_back(l);
    return out;
}

// The margin shrinks the rectangle on every side, so points on or just within the border do not
// count. For a 2 x 1 block and a margin of 0.02, a point is inside when it is less than 0.98 from
// the centre in x and less than 0.48 in y.
bool InsideRect(Vec2 p, Vec2 centre, Vec2 size, float margin) {
    return std::fabs(p.x - centre.x) < size.x * 0.5f - margin &&
           std::fabs(p.y - centre.y) < size.y * 0.5f - margin;
}

TEST(LineBodyTest, APointIsAcceptedOnlyStrictlyFartherThanTheMinimumDistance) {
    // 0.25 and the coordinates of the first three points are exact in binary floating point, so
    // the two rejected distances equal the limit with no rounding. That is what lets the test tell
    // "farther than" from "at least as far as".
    DrawingScene s([](DrawingManager& d) { d.verticesDistance = 0.25f; });
    StartAt(s, {0.5f, 2.75f});
    StepTo(s, {0.75f, 2.75f});  // exactly 0.25 away
    StepTo(s, {0.5f, 3.0f});    // exactly 0.25 away in another direction
    EXPECT_EQ(s.manager().newVerticies_.size(), 1u);
    EXPECT_EQ(s.manager().lineLength, 0.0f);
    EXPECT_EQ(s.manager().posCount, 0);

    StepTo(s, {0.7500001f, 2.75f});  // measured from the same first point again
    EXPECT_EQ(s.manager().newVerticies_.size(), 2u);
    EXPECT_EQ(s.manager().newVerticies.size(), 2u);
    EXPECT_NEAR(s.manager().lineLength, 0.25f, 1e-6);
    EXPECT_EQ(s.manager().posCount, 1);
}

// Steps are offsets from the origin of the stroke, and the starting point itself is not listed.
// The 44 and 46 degree cases enclose the turning angle at which a new piece begins; a reversal
// counts as a sharp turn too.
TEST(LineBodyTest, SharpTurnsStartANewTempLineAtTheCorner) {
    const struct {
        const char* what;
        Points steps;
        size_t tempLines;
    } cases[] = {
        {"zig-zag of right angles", {{1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}}, 5},
        {"a reversal", {{1, 0}, {0.5f, 0}}, 2},
        {"bends of 30 degrees", {{1, 0}, {1.866f, 0.5f}, {2.366f, 1.366f}, {2.366f, 2.366f}}, 1},
        {"bends of 44 degrees", {{1, 0}, {1.719f, 0.695f}}, 1},
        {"a bend of 46 degrees", {{1, 0}, {1.695f, 0.719f}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingScene s([](DrawingManager& d) { d.verticesDistance = 0.1f; });
        const Vec2 origin{-2, 2};
        StartAt(s, origin);
        for (const Vec2 p : c.steps)
            StepTo(s, origin + p);
        const auto temps = TempLines(s.line());
        ASSERT_EQ(temps.size(), c.tempLines);
        // The newest piece must be the one the manager is still extending, and tempPosCount must
        // count that piece alone, not the whole stroke.
        EXPECT_EQ(temps.back(), s.manager().tempLineRenderer.get());
        EXPECT_EQ(s.manager().tempPosCount, temps.back()->positionCount());
        size_t positions = 0;
        for (size_t i = 0; i < temps.size(); ++i) {
            positions += static_cast<size_t>(temps[i]->positionCount());
            EXPECT_GE(temps[i]->positionCount(), 2);
            if (i == 0) continue;
            const qb::Vec3 previousEnd = temps[i - 1]->positions().back();
            EXPECT_EQ(temps[i]->GetPosition(0), previousEnd)
                << "each piece starts where the one before it ended";
        }
        // A corner is stored twice, as the end of one piece and the start of the next. The zig-zag
        // has 5 steps plus the start, 6 points, and 4 shared corners, which gives 10 positions: 5
        // steps + 5 pieces.
        EXPECT_EQ(positions, c.steps.size() + temps.size()) << "corners are shared";
        EXPECT_EQ(temps[0]->GetPosition(0), qb::Vec3(origin));
    }
}

TEST(LineBodyTest, TheFinishedStrokeTakesOneWidthWhateverThePiecesHad) {
    DrawingScene s;
    StartAt(s, {-2, 2});
    for (const Vec2 p : Points{{-1, 2}, {-1, 3}, {0, 3}})
        StepTo(s, p);
    // These widths differ from the 0.15 expected below, so the later check can pass only if
    // finishing the stroke sets the width of every piece again.
    for (qb::LineRenderer* temp : TempLines(s.line())) {
        temp->startWidth = 0.4f;
        temp->endWidth = 0.3f;
    }
    FinishAt(s, {0.1f, 3});
    for (qb::LineRenderer* temp : TempLines(s.line())) {
        EXPECT_FLOAT_EQ(temp->startWidth, 0.15f);
        EXPECT_FLOAT_EQ(temp->endWidth, 0.15f);
    }
    auto* own = s.line()->GetComponent<qb::LineRenderer>();
    EXPECT_FALSE(own->useWorldSpace);
    EXPECT_EQ(own->positionCount(), 0) << "the line's own visual never gets positions";
    EXPECT_EQ(own->startColor, s.manager().colorStart);
    EXPECT_EQ(own->endColor, s.manager().colorEnd);
}

TEST(LineBodyTest, MassAndCentreOfMassFollowTheCentreLine) {
    // Centre line (q included) of ten points along x: nine segments, the last one ending
    // at q is left out of the centre.
    Points even;
    // Nine points from x = -2 to 0 have eight segment midpoints averaging -1. If the segment to q
    // were counted as well, its midpoint 0.25 would pull the average to about -0.86, so the
    // expected centre also proves that it is left out. The mass does count it.
    for (int i = 0; i < 9; ++i)
        even.push_back({-2.0f + 0.25f * static_cast<float>(i), 3.0f});
    const Vec2 evenQ{0.5f, 3.0f};
    // Uneven: a short segment (0.15) and a long one (1.05) before q.
    const Points uneven{{-2, 3}, {-1.85f, 3}, {-0.8f, 3}};
    const Vec2 unevenQ{-0.7f, 3};
    const struct {
        const char* what;
        bool dynamicMass;
        int precision;
        const Points* points;
        Vec2 q;
        float mass;
        Vec2 centre;
    } cases[] = {
        // (1 + 9 segments) x 0.5; every segment midpoint counts once at precision 0.
        {"dynamic, even", true, 0, &even, evenQ, 5.0f, {-1.0f, 3.0f}},
        {"fixed mass, even", false, 0, &even, evenQ, 0.5f, {-1.0f, 3.0f}},
        // (1 + 3) x 0.5; at precision 10 the midpoints weigh floor(1.5)+1 = 2 and
        // floor(10.5)+1 = 11 samples.
        {"dynamic, weighted by length",
         true,
         10,
         &uneven,
         unevenQ,
         2.0f,
         {(2 * -1.925f + 11 * -1.325f) / 13, 3.0f}},
        {"unweighted at precision 0",
         true,
         0,
         &uneven,
         unevenQ,
         2.0f,
         {(-1.925f + -1.325f) / 2, 3.0f}},
        // 2.5e8 samples per segment, 2e9 in all: counted at once, not one by one.
        {"a precision of a billion", true, 1000000000, &even, evenQ, 5.0f, {-1.0f, 3.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The minimum distance is far below the shortest step of 0.15, so no listed point is
        // dropped and the segment counts in the table hold. For the weighted case the centre comes
        // to (2 * -1.925 + 11 * -1.325) / 13, about -1.417, against -1.625 without weights.
        DrawingScene s([&](DrawingManager& d) {
            d.dynamicMass = c.dynamicMass;
            d.massScale = 0.5f;
            d.massCenterPrecision = c.precision;
            d.verticesDistance = 0.01f;
            d.showMassCenter = true;
        });
        StartAt(s, c.points->front());
        for (size_t i = 1; i < c.points->size(); ++i)
            StepTo(s, (*c.points)[i]);
        FinishAt(s, c.q);
        auto* body = s.line()->GetComponent<qb::Rigidbody2D>();
        EXPECT_NEAR(body->mass(), c.mass, 1e-5);
        EXPECT_NEAR(s.manager().centerOfMass.x, c.centre.x, 1e-4);
        EXPECT_NEAR(s.manager().centerOfMass.y, c.centre.y, 1e-4);
        // The line object stays at the origin while its points are in world coordinates, so before
        // the body moves its local centre of mass and the manager's world value are the same
        // numbers.
        EXPECT_NEAR(body->centerOfMass().x, c.centre.x, 1e-4);
        EXPECT_NEAR(body->centerOfMass().y, c.centre.y, 1e-4);
        qb::GameObject* marker = s.manager().massCenterClone.get();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->transform().parent(), &s.line()->transform());
        EXPECT_NEAR(marker->transform().localPosition().x, c.centre.x, 1e-4);
        // The centre of mass is local to the body, so it must keep its value even when the line
        // moves during these frames.
        s.Frames(30);
        EXPECT_NEAR(body->mass(), c.mass, 1e-5) << "the mass survives the physics steps";
        EXPECT_NEAR(body->centerOfMass().x, c.centre.x, 1e-4);
    }
}

TEST(LineBodyTest, AFinishedPolygonLineIsASimplifiedFallingBodyThatStartsTheLevel) {
    DrawingScene s([](DrawingManager& d) {
        d.widthStart = 0.1f;
        d.widthEnd = 0.3f;
    });
    Points path = DrawingScene::Segment(kSky, {0.0f, 2.8f}, 20);
    const Points rise = DrawingScene::Segment({0.0f, 2.8f}, {1.0f, 3.4f}, 10);
    // The rise begins on the last point of the level run, so its first point is skipped to avoid a
    // duplicate at the bend. The bend is about 31 degrees, far above the 2 degree tolerance, while
    // the points along each straight run can be thinned out.
    path.insert(path.end(), rise.begin() + 1, rise.end());
    s.Stroke(path);

    DrawingManager& d = s.manager();
    qb::GameObject* line = s.line();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(s.gcon().DrewLines.size(), 1u);
    EXPECT_EQ(s.gcon().DrewLines[0].get(), line);
    EXPECT_EQ(line->transform().parent(), &d.storeLines->transform());
    EXPECT_EQ(line->layer, qb::Layers::NameToLayer("Drawing"));
    EXPECT_EQ(line->tag, "OnDraw");
    EXPECT_EQ(d.newVerticies.size(), d.newVerticies_.size() + 1) << "q ends the centre line";
    EXPECT_EQ(d.posCount, 0);

    // The collider holds the final outline, thinned with a tolerance of 2 degrees.
    Points outline;
    float angle = 0.0f;
    // The expected outline is rebuilt from the manager's own centre line with the widths set
    // above. The trailing entry q gets no outline points of its own, and the angle is only carried
    // through the call.
    LineGeometry::BuildOutline(d.newVerticies, 0.1f, 0.3f, true, angle, outline);
    const Points expected = LineGeometry::OptimizeLine(outline, 2.0f);
    EXPECT_EQ(d.newVerticies2, outline);
    auto* polygon = line->GetComponent<qb::PolygonCollider2D>();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->points(), expected);
    EXPECT_LT(expected.size(), outline.size()) << "the straight run is thinned";
    EXPECT_EQ(polygon->sharedMaterial(), d.material);
    s.Frame();
    EXPECT_EQ(line->GetComponent<qb::EdgeCollider2D>(), nullptr);
    EXPECT_GT(polygon->shapeCount(), 0);

    auto* body = line->GetComponent<qb::Rigidbody2D>();
    EXPECT_EQ(body->bodyType(), qb::RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(body->gravityScale(), d.gravityScale);
    EXPECT_NE(line->GetComponent<FreezeMoving>(), nullptr);
    EXPECT_FALSE(FreezeMoving::freeze);
    EXPECT_TRUE(s.gcon().playing);
    const float y = line->transform().position().y;
    s.Frames(30);
    EXPECT_LT(line->transform().position().y, y - 0.5f) << "the line falls";
    EXPECT_EQ(body->bodyType(), qb::RigidbodyType2D::Dynamic);
}

TEST(LineBodyTest, AFixedPositionLineStaysWhereItWasDrawn) {
    DrawingScene s([](DrawingManager& d) { d.fixedPosition = true; });
    s.Stroke(DrawingScene::Segment(kSky, {0.0f, 2.8f}, 20));
    auto* body = s.line()->GetComponent<qb::Rigidbody2D>();
    EXPECT_EQ(body->bodyType(), qb::RigidbodyType2D::Static);
    EXPECT_EQ(s.line()->GetComponent<FreezeMoving>(), nullptr);
    s.Frames(30);
    // The drawn shape lives in the collider points, not in the transform, so an unmoved line has
    // its position at zero rather than at the place where it was drawn.
    EXPECT_EQ(s.line()->transform().position(), qb::Vec3{});
}

TEST(LineBodyTest, AnEdgeLineIsTheCentreLineWithARadius) {
    DrawingScene s([](DrawingManager& d) {
        d.colliderType = ColliderTypeChoices::Edge_Collider;
        d.widthStart = 0.2f;
    });
    s.Stroke(DrawingScene::Segment(kSky, {0.0f, 3.3f}, 20));
    qb::GameObject* line = s.line();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<qb::PolygonCollider2D>(), nullptr);
    auto* edge = line->GetComponent<qb::EdgeCollider2D>();
    ASSERT_NE(edge, nullptr);
    // The centre line is used unthinned and includes the finish point q, unlike the polygon, which
    // goes through OptimizeLine.
    EXPECT_EQ(edge->points(), s.manager().newVerticies);
    // The radius is half of the start width: 0.2 gives 0.1 on either side of the centre line.
    EXPECT_FLOAT_EQ(edge->edgeRadius(), 0.1f);
    EXPECT_TRUE(s.manager().newVerticies2.empty()) << "edge lines build no outline";
    s.Frames(30);
    EXPECT_GT(edge->shapeCount(), 0);
    EXPECT_LT(line->transform().position().y, -0.3f);
}

TEST(LineBodyTest, DegenerateFinishesDestroyTheLineButStillStartTheLevel) {
    const struct {
        const char* what;
        DrawingScene::Designer designer;
        Points stroke;
    } cases[] = {
        {"both widths 0",
         [](DrawingManager& d) {
             // With no width, the left and right outline points fall onto the centre line, so the
             // polygon encloses no area.
             d.widthStart = 0.0f;
             d.widthEnd = 0.0f;
         },
         DrawingScene::Segment(kSky, {0.0f, 2.8f}, 20)},
        // Pressed on the stone block in cut mode: the obstacle is hit at once, so the
        // centre line never grows past its start and the finish point.
        {"fewer than 3 centre points",
         [](DrawingManager& d) { d.overlapHandling = overlapHandlingChoices::Cut_After_Collision; },
         DrawingScene::Segment({-1.4f, -1.2f}, {-1.4f, 1.0f}, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingScene s(c.designer);
        s.Stroke(c.stroke);
        EXPECT_EQ(s.line(), nullptr) << "destroyed at the end of the finishing frame";
        EXPECT_EQ(DrawingManager::cloneNumber, 0) << "the number is given back";
        // DrewLines keeps its entry after the object is destroyed, and get() then returns null.
        // Code that walks the list has to expect null entries.
        ASSERT_EQ(s.gcon().DrewLines.size(), 1u) << "the dead line still counts";
        EXPECT_EQ(s.gcon().DrewLines[0].get(), nullptr);
        EXPECT_TRUE(s.gcon().playing);
        EXPECT_FALSE(FreezeMoving::freeze);
        // With only the start and q there is no segment left to average once the one ending at q
        // is excluded, so a plain division by the sample count would not give a finite centre.
        EXPECT_TRUE(std::isfinite(s.manager().centerOfMass.x));
        EXPECT_TRUE(std::isfinite(s.manager().centerOfMass.y));
        for (const Vec2 p : s.manager().newVerticies2)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        s.Frames(5);
    }
}

// The stroke passes through the stone block (centre (-1.4, -1.2), 2 x 1) and out again.
TEST(LineBodyTest, CutAfterCollisionStopsThePhysicalLineAtTheFirstObstacle) {
    for (const auto type :
         {ColliderTypeChoices::Polygon_Collider, ColliderTypeChoices::Edge_Collider}) {
        SCOPED_TRACE(type == ColliderTypeChoices::Edge_Collider ? "edge" : "polygon");
        DrawingScene s([&](DrawingManager& d) {
            d.overlapHandling = overlapHandlingChoices::Cut_After_Collision;
            d.colliderType = type;
        });
        DrawingManager& d = s.manager();
        s.Press({-3.2f, -1.2f});
        bool hitSeen = false;
        size_t centreAtHit = 0;
        // The stroke is 4.8 long in 48 steps, so the finger advances 0.1 per frame.
        for (const Vec2 p : DrawingScene::Segment({-3.2f, -1.2f}, {1.6f, -1.2f}, 48)) {
            s.MoveTo(p);
            if (!hitSeen && d.mouseHit) {
                hitSeen = true;
                // Taken in the first frame that reports the hit; from here on the centre line must
                // not grow until the release adds q.
                centreAtHit = d.newVerticies.size();
            }
        }
        ASSERT_TRUE(hitSeen);
        EXPECT_TRUE(d.mouseHit) << "stays set after the finger has left the block";
        EXPECT_EQ(d.newVerticies.size(), centreAtHit) << "no centre point after the hit";
        // The block's left side is at -1.4 - 1 = -2.4, and the limit leaves one step of 0.1 as
        // slack.
        for (const Vec2 p : d.newVerticies)
            EXPECT_LT(p.x, -2.3f) << "the physical line ends before the block";
        EXPECT_GT(d.newVerticies_.back().x, 1.0f) << "the visible stroke went on";
        // Only about 0.8 of the stroke lies before the block, so a length above 4 shows that
        // lineLength keeps following the visible stroke after the cut.
        EXPECT_GT(d.lineLength, 4.0f);
        s.Release();
        // Finishing clears the flag, which otherwise stays set for the rest of the stroke.
        EXPECT_FALSE(d.mouseHit);
        ASSERT_EQ(s.gcon().DrewLines.size(), 1u);
        EXPECT_EQ(d.newVerticies.size(), centreAtHit + 1) << "q is still appended";
        EXPECT_GT(d.newVerticies.back().x, 1.0f);
        if (type == ColliderTypeChoices::Edge_Collider) {
            EXPECT_EQ(s.line()->GetComponent<qb::EdgeCollider2D>()->points(), d.newVerticies)
                << "the edge runs straight from the last point before the hit to q";
        }
    }
}

TEST(LineBodyTest, FollowTheEdgeKeepsTheStrokeOutOfObstacles) {
    const Vec2 block{-1.4f, -1.2f};
    const Vec2 size{2.0f, 1.0f};
    for (const auto mode :
         {overlapHandlingChoices::Follow_The_Edge, overlapHandlingChoices::None}) {
        const bool follow = mode == overlapHandlingChoices::Follow_The_Edge;
        SCOPED_TRACE(follow ? "follow the edge" : "none");
        DrawingScene s([&](DrawingManager& d) { d.overlapHandling = mode; });
        // Into the block from the left, up through its top and away to the right.
        Points path = DrawingScene::Segment({-3.2f, -1.2f}, block, 30);
        Points up = DrawingScene::Segment(block, {-1.4f, 0.2f}, 20);
        Points away = DrawingScene::Segment({-1.4f, 0.2f}, {0.2f, 0.2f}, 20);
        path.insert(path.end(), up.begin() + 1, up.end());
        path.insert(path.end(), away.begin() + 1, away.end());
        // The finger rests on the last point for ten frames before the release, which gives a
        // pointer held up by the block time to come round it.
        s.Stroke(path, 10);
        ASSERT_EQ(s.gcon().DrewLines.size(), 1u);
        size_t inside = 0;
        // The margin of 0.02 tolerates points that touch the block or sink into it very slightly.
        for (const Vec2 p : s.manager().newVerticies_)
            inside += InsideRect(p, block, size, 0.02f) ? 1 : 0;
        if (follow) {
            EXPECT_EQ(inside, 0u) << "the pointer slid along the block";
            EXPECT_GT(s.manager().newVerticies_.back().x, 0.0f) << "and got round it";
        } else {
            // This is the control case: 23 points of the path lie inside the shrunken block, 17 on
            // the way in and 6 on the way up. More than 10 recorded ones show that the path really
            // crosses it, so the zero in the other mode means something.
            EXPECT_GT(inside, 10u) << "without handling the stroke crosses the block";
        }
    }
}

}  // namespace
