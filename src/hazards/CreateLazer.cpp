/*
 * Lays a line and a matching edge trigger between two anchor objects once in Start, then varies
 * the width of an optional glow line in each Update.
 */
#include "hazards/CreateLazer.h"

#include <cmath>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/LineRenderer.h"

namespace {

qb::Vec3 Flat(const qb::GameObject& anchor) {
    return qb::Vec3(anchor.transform().position().xy(), 0.0f);
}

}  // namespace

void CreateLazer::Start() {
    if (!lazer) lazer = gameObject().GetComponent<qb::LineRenderer>();
    if (!glow) {
        if (qb::Transform* soft = transform().Find("Glow")) {
            glow = soft->gameObject().GetComponent<qb::LineRenderer>();
        }
    }
    qb::LineRenderer* line = lazer.get();
    const qb::GameObject* up = upObj.get();
    const qb::GameObject* down = downObj.get();
    // With an anchor or the line missing no beam is laid, and glowWidth_ stays 0, which keeps
    // Update idle.
    if (!line || !up || !down) return;
    line->useWorldSpace = true;
    line->SetPositions({Flat(*up), Flat(*down)});
    if (qb::LineRenderer* soft = glow.get()) {
        soft->useWorldSpace = true;
        soft->SetPositions(line->positions());
        // The original width is kept because Update overwrites startWidth; scaling that value
        // again each frame would shrink the glow steadily.
        glowWidth_ = soft->startWidth;
    }
    qb::GameObject& beam = line->gameObject();
    colLazer = beam.GetComponent<qb::EdgeCollider2D>();
    if (!colLazer) colLazer = beam.AddComponent<qb::EdgeCollider2D>();
    SetEdgeCollider(*line);
}

void CreateLazer::Update() {
    qb::LineRenderer* soft = glow.get();
    if (!soft || glowWidth_ <= 0.0f) return;
    const double t = runtime().clock().time;
    // The product of the sines lies in [-1, 1], so the factor lies in [0.8, 1.0]: a glow 0.5 wide
    // varies between 0.4 and 0.5.
    const float flicker = 0.9f + 0.1f * static_cast<float>(std::sin(t * 31.0) * std::sin(t * 7.0));
    soft->startWidth = soft->endWidth = glowWidth_ * flicker;
}

void CreateLazer::SetEdgeCollider(qb::LineRenderer& line) {
    // Start sets colLazer first; without it this does nothing.
    qb::EdgeCollider2D* edge = colLazer.get();
    if (!edge) return;
    const std::vector<qb::Vec2> world = line.WorldPoints();
    std::vector<qb::Vec2> points;
    points.reserve(world.size());
    for (auto it = world.rbegin(); it != world.rend(); ++it)
        points.push_back(transform().InverseTransformPoint(*it));
    edge->SetPoints(std::move(points));
    edge->SetIsTrigger(true);
    edge->gameObject().tag = "Lazer";
}
