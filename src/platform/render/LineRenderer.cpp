/*
 * Edits the points of a line and turns them into the 2D world points that get drawn.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Transform.h"

namespace qb {

void LineRenderer::SetPositionCount(int count) {
    if (count <= 0) {
        positions_.clear();
        return;
    }
    // Growing {A, B} to four points gives {A, B, B, B}, which adds no length until SetPosition
    // moves the new ones.
    const Vec3 fill = positions_.empty() ? Vec3{} : positions_.back();
    positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = p;
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(positions_.size());
    for (const Vec3& p : positions_)
        out.push_back(useWorldSpace ? p.xy() : transform().TransformPoint(p).xy());
    return out;
}

}  // namespace qb
