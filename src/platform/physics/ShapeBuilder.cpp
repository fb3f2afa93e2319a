#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace qb {

namespace {

constexpr float kMinCircleRadius = 1e-3f;
constexpr float kWeldDistance = 0.5f * b2_linearSlop;  // what b2PolygonShape::Set welds

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 31);
}

bool Finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void ShapeDesc::ComputeKey() {
    // The key is coarse on purpose (the centroid's centimetre cell): rebuilt pieces come back
    // with coordinates that differ in the last digits, and SameShape then compares closely.
    const int n = kind == Polygon ? count : kind == Edge ? 2 : 1;
    const b2Vec2* p = kind == Edge ? v + 1 : v;
    b2Vec2 c(0, 0);
    for (int i = 0; i < n; ++i)
        c += p[i];
    c *= 1.0f / static_cast<float>(n);
    uint64_t h = Mix(kind, count);
    h = Mix(h, static_cast<uint64_t>(static_cast<int64_t>(std::floor(c.x * 100.0f))));
    h = Mix(h, static_cast<uint64_t>(static_cast<int64_t>(std::floor(c.y * 100.0f))));
    key = h;
}

namespace {

bool Close(b2Vec2 a, b2Vec2 b) {
    const float tol = 1e-4f + 1e-6f * std::max(std::fabs(a.x), std::fabs(a.y));
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

}  // namespace

bool ShapeDesc::SameShape(const b2Shape& shape) const {
    if (std::fabs(shape.m_radius - radius) > 1e-6f) return false;
    switch (kind) {
        case Circle: {
            if (shape.m_type != b2Shape::e_circle) return false;
            return Close(static_cast<const b2CircleShape&>(shape).m_p, v[0]);
        }
        case Polygon: {
            if (shape.m_type != b2Shape::e_polygon) return false;
            const auto& p = static_cast<const b2PolygonShape&>(shape);
            if (p.m_count != count) return false;
            // Box2D starts the hull at its right-most point, which two nearly equal
            // vertices may swap: compare every rotation.
            for (int shift = 0; shift < count; ++shift) {
                bool all = true;
                for (int i = 0; i < count && all; ++i)
                    all = Close(p.m_vertices[(i + shift) % count], v[i]);
                if (all) return true;
            }
            return false;
        }
        case Edge: {
            if (shape.m_type != b2Shape::e_edge) return false;
            const auto& e = static_cast<const b2EdgeShape&>(shape);
            return Close(e.m_vertex1, v[1]) && Close(e.m_vertex2, v[2]) &&
                   Close(e.m_vertex0, v[0]) && Close(e.m_vertex3, v[3]);
        }
    }
    return false;
}

bool IsValidConvexForBox2D(const b2Vec2* v, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    for (int i = 0; i < n; ++i) {
        if (!Finite(v[i])) return false;
        for (int j = i + 1; j < n; ++j) {
            // A margin over Box2D's weld distance, so that float rounding cannot weld.
            if (b2DistanceSquared(v[i], v[j]) <= 1.1f * kWeldDistance * kWeldDistance) return false;
        }
    }
    float area2 = 0.0f;
    for (int i = 0; i < n; ++i) {
        const b2Vec2 a = v[i], b = v[(i + 1) % n], c = v[(i + 2) % n];
        if (b2Cross(b - a, c - b) <= 0.0f) return false;  // strictly convex, counter-clockwise
        area2 += b2Cross(a - v[0], b - v[0]);
    }
    return 0.5f * area2 > 4.0f * FLT_EPSILON;
}

void ShapeBuilder::Circle(Vec2 center, float radius) {
    const b2Vec2 c = ToB2(xf_.Apply(center));
    const float r = radius * xf_.RadiusScale();
    if (!Finite(c) || !std::isfinite(r) || r < kMinCircleRadius) return;
    ShapeDesc s;
    s.kind = ShapeDesc::Circle;
    s.v[0] = c;
    s.radius = r;
    s.ComputeKey();
    out_.push_back(s);
}

void ShapeBuilder::ConvexPolygon(const Vec2* points, int count, float radius) {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i)
        v[i] = ToB2(xf_.Apply(points[i]));
    if (xf_.Det() < 0.0f) std::reverse(v, v + count);  // a mirror turns the winding
    AddPolygon(v, count, std::max(radius * xf_.RadiusScale(), b2_polygonRadius));
}

void ShapeBuilder::BodyPolygon(const Vec2* points, int count, float radius) {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i)
        v[i] = ToB2(points[i]);
    AddPolygon(v, count, std::max(radius, b2_polygonRadius));
}

void ShapeBuilder::AddPolygon(const b2Vec2* in, int count, float radius) {
    // Box2D drops exactly collinear points and starts the hull at its right-most (then
    // lowest) point; doing the same here lets an unchanged piece compare equal later.
    b2Vec2 v[b2_maxPolygonVertices];
    for (b2Vec2& x : v)
        x.SetZero();
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 prev = in[(i + count - 1) % count], cur = in[i], next = in[(i + 1) % count];
        if (b2Cross(cur - prev, next - cur) == 0.0f) continue;
        v[n++] = cur;
    }
    if (!IsValidConvexForBox2D(v, n)) return;
    int first = 0;
    for (int i = 1; i < n; ++i) {
        if (v[i].x > v[first].x || (v[i].x == v[first].x && v[i].y < v[first].y)) first = i;
    }
    ShapeDesc s;
    s.kind = ShapeDesc::Polygon;
    s.count = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i)
        s.v[i] = v[(first + i) % n];
    s.radius = radius;
    s.ComputeKey();
    out_.push_back(s);
}

void ShapeBuilder::Edges(const std::vector<Vec2>& points, float radius) {
    std::vector<b2Vec2> p;
    p.reserve(points.size());
    for (Vec2 local : points) {
        const b2Vec2 q = ToB2(xf_.Apply(local));
        if (!Finite(q)) continue;
        // Merge points closer than the slop: Box2D's edge collision needs a real length.
        if (!p.empty() && b2DistanceSquared(p.back(), q) < b2_linearSlop * b2_linearSlop) continue;
        p.push_back(q);
    }
    if (p.size() < 2) return;
    const float r = std::max(radius * xf_.RadiusScale(), b2_polygonRadius);
    if (!std::isfinite(r)) return;
    const size_t n = p.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        ShapeDesc s;
        s.kind = ShapeDesc::Edge;
        s.v[1] = p[i];
        s.v[2] = p[i + 1];
        // Neighbours as ghost vertices (the ends extend straight on). Box2D reads them only
        // for one-sided edges; the rounded joints of the radius keep the chain smooth.
        s.v[0] = i > 0 ? p[i - 1] : p[i] - (p[i + 1] - p[i]);
        s.v[3] = i + 2 < n ? p[i + 2] : p[i + 1] + (p[i + 1] - p[i]);
        s.radius = r;
        s.ComputeKey();
        out_.push_back(s);
    }
}

}  // namespace qb
