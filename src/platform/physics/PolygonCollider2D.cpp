/*
 * Stores a collider's rings of points and turns them into convex Box2D pieces. The setters edit
 * the rings and report the change through ShapeChanged; BuildShapes moves the rings into body
 * space and decomposes them. Joined rings go through the decomposer in one call, while separate
 * ones go through BuildApart, which caches pieces by path index.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PolygonDecomposer.h"

namespace qb {

PolygonCollider2D::PolygonCollider2D()
    : paths_{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}} {}

void PolygonCollider2D::SetPathCount(int count) {
    // Clamping before the cast matters: a count of -3 gives 1, not a huge size_t, and paths_[0]
    // stays valid for points().
    const size_t n = static_cast<size_t>(std::max(1, count));
    if (n == paths_.size()) return;
    paths_.resize(n);
    ShapeChanged();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
    // Static, so the reference returned for a bad index outlives the call.
    static const std::vector<Vec2> none;
    if (index < 0 || static_cast<size_t>(index) >= paths_.size()) return none;
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0) return;
    // Setting index 3 on a single path leaves paths 1 and 2 empty; they add no shapes.
    if (static_cast<size_t>(index) >= paths_.size()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::SetPathsApart(bool apart) {
    if (apart == pathsApart_) return;
    pathsApart_ = apart;
    if (!apart) decomposed_.clear();
    ShapeChanged();
}

int PolygonCollider2D::GetTotalPointCount() const {
    size_t n = 0;
    for (const auto& p : paths_)
        n += p.size();
    return static_cast<int>(n);
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& out) const {
    // Decompose in body space, so that pieces are valid at the size Box2D will see them
    // (a scaled-down ring must drop slivers of its own).
    const Affine2& xf = out.transform();
    const Vec2 o = offset();
    std::vector<std::vector<Vec2>> rings;
    rings.reserve(paths_.size());
    for (const auto& path : paths_) {
        std::vector<Vec2>& ring = rings.emplace_back();
        if (path.size() < 3) continue;  // kept empty, so rings stay in step with paths
        ring.reserve(path.size());
        // The offset is added before the transform, so it scales too: x 0.5 with offset 1 under a
        // scale of 2 lands at 3.
        for (Vec2 p : path)
            ring.push_back(xf.Apply(p + o));
    }
    if (pathsApart_) {
        BuildApart(rings, out);
        return;
    }
    std::erase_if(rings, [](const std::vector<Vec2>& ring) { return ring.empty(); });
    if (rings.empty()) return;
    const PolygonDecomposition d = rings.size() == 1 ? PolygonDecomposer::Decompose(rings[0])
                                                     : PolygonDecomposer::Decompose(rings);
    for (const auto& piece : d.pieces)
        out.BodyPolygon(piece.data(), static_cast<int>(piece.size()), 0.0f);
}

void PolygonCollider2D::BuildApart(const std::vector<std::vector<Vec2>>& rings,
                                   ShapeBuilder& out) const {
    decomposed_.resize(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        DecomposedPath& path = decomposed_[i];
        // Rings are compared exactly in body space, so a changed offset or transform also forces a
        // new decomposition. A new entry for an empty ring already matches and has no pieces.
        if (path.ring != rings[i]) {
            path.ring = rings[i];
            path.pieces.clear();
            if (!path.ring.empty()) path.pieces = PolygonDecomposer::Decompose(path.ring).pieces;
        }
        // Cached pieces are emitted too, as the builder needs the whole shape on each build.
        for (const auto& piece : path.pieces)
            out.BodyPolygon(piece.data(), static_cast<int>(piece.size()), 0.0f);
    }
}

}  // namespace qb
