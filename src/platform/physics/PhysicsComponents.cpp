/*
 * Teaches the component registry to fill physics components from JSON. A field with a setter gets
 * a reader that decodes the value, checks its range where one is given and calls the setter, so
 * loaded values take the same path as values set from code. Small templates cover plain, ranged,
 * positive and enum fields, while polygon outlines and body constraints have readers of their own.
 * The registration function at the end applies them component by component and also gives the
 * object loader its layer-name lookup.
 */
#include "platform/physics/PhysicsComponents.h"

#include <type_traits>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsFieldCodec.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"

namespace qb {

namespace {

// The physics components keep their values behind setters (a change reaches Box2D at
// once), so each field is read and handed to its setter.
template <class T, class C, class V>
void Setter(ComponentBinder<T>& b, const std::string& name, void (C::*set)(V)) {
    // C may be a base of T, as when a Collider2D setter is bound for a BoxCollider2D. An unrelated
    // class stops here with a clear compile error.
    static_assert(std::is_base_of_v<C, T>);
    using X = std::remove_cvref_t<V>;
    // The member pointer is captured by value because the reader runs later, when a component is
    // loaded, long after this function has returned.
    b.Custom(name, [set](T& c, const Json& v, const JsonContext& ctx, LoadScope& scope) {
        // X is the setter's parameter type without const and reference, so a setter taking a const
        // reference still gets a local value to read into.
        X x{};
        FieldCodec<X>::Read(v, ctx, scope, x);
        (c.*set)(x);
    });
}

// Ranges of the numbers a body or shape takes from a designer file: the world is a few
// metres across, and values far outside these only trip the physics engine's asserts or
// make a level that cannot be played.
constexpr float kMaxShapeSize = 1000.0f;
constexpr float kMaxMass = 1e6f;
constexpr float kMaxGravityScale = 100.0f;
constexpr float kMaxDrag = 1000.0f;
constexpr float kMaxDensity = 1e4f;
constexpr float kMaxForce = 1e6f;
constexpr float kMaxFrequency = 1000.0f;
// A polygon path is a designer's outline; longer ones cost seconds to decompose.
constexpr size_t kMaxPathPoints = 1000;
// With the limit above, a "paths" field holds at most 64 * 1000 = 64000 points.
constexpr size_t kMaxPaths = 64;

template <class T, class C>
void RangedSetter(ComponentBinder<T>& b, const std::string& name, void (C::*set)(float), float min,
                  float max) {
    b.Custom(name, [set, min, max](T& c, const Json& v, const JsonContext& ctx, LoadScope&) {
        (c.*set)(AsFloat(v, ctx, min, max));
    });
}

// Takes no minimum, unlike RangedSetter. It serves body mass and circle radius, while fields such
// as drag and density are ranged from 0.
template <class T, class C>
void PositiveSetter(ComponentBinder<T>& b, const std::string& name, void (C::*set)(float),
                    float max) {
    b.Custom(name, [set, max](T& c, const Json& v, const JsonContext& ctx, LoadScope&) {
        (c.*set)(AsPositive(v, ctx, max));
    });
}

// Two segments cross when each one's end points lie strictly on opposite sides of the other. For
// (0,0)-(2,2) and (0,2)-(2,0) the values are -4, 4, 4 and -4, so they cross. Segments that only
// touch at an end, or lie on one line, produce a 0 and do not count.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Twice the signed area of the triangle p, q, r: positive when r lies to the left of the line
    // from p to q, 0 when it lies on it.
    auto side = [](Vec2 p, Vec2 q, Vec2 r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const float d1 = side(c, d, a);
    const float d2 = side(c, d, b);
    const float d3 = side(a, b, c);
    const float d4 = side(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// A designer's polygon outline: none (a shape filled in later, such as the line's), or
// three points or more with no edge crossing another. (Rings drawn by the player may
// cross; they come from code, not from files.)
std::vector<Vec2> ReadOutline(const Json& v, const JsonContext& ctx, LoadScope& scope) {
    const Json& list = AsArray(v, ctx);
    // An empty list passes, while one or two points do not. The count is checked before the points
    // are decoded and before the pairwise test below, whose cost grows with its square.
    if ((!list.empty() && list.size() < 3) || list.size() > kMaxPathPoints) {
        ctx.Fail("expected an outline of 3 to " + std::to_string(kMaxPathPoints) +
                 " points (or none), got " + std::to_string(list.size()));
    }
    std::vector<Vec2> points;
    FieldCodec<std::vector<Vec2>>::Read(v, ctx, scope, points);
    const size_t n = points.size();
    // Edge i runs from point i to the next, and the modulo closes the ring from the last point to
    // the first. Each pair of non-adjacent edges is tested once: 4 points give 2 pairs, 1000
    // points give 498500.
    for (size_t i = 0; i < n; ++i) {
        // Neighbouring edges share a point; the first and the last edge too.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (SegmentsCross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) {
                ctx.Fail("expected an outline that does not cross itself, edges " +
                         std::to_string(i) + " and " + std::to_string(j) + " cross");
            }
        }
    }
    return points;
}

// The position in names is cast straight to E, so the list must follow the enum's numeric order
// from 0. For bodyType, "Kinematic" is index 1 and becomes the enum value 1.
template <class T, class C, class E>
void EnumSetter(ComponentBinder<T>& b, const std::string& name, void (C::*set)(E),
                std::vector<std::string> names) {
    b.Custom(name, [set, names](T& c, const Json& v, const JsonContext& ctx, LoadScope&) {
        (c.*set)(static_cast<E>(ReadEnumIndex(v, ctx, names)));
    });
}

// "FreezeRotation", ["FreezePositionX", "FreezeRotation"] or the bits as a number.
RigidbodyConstraints2D ReadConstraints(const Json& v, const JsonContext& ctx) {
    static const std::vector<std::string> names = {
        "None",           "FreezePositionX", "FreezePositionY",
        "FreezePosition", "FreezeRotation",  "FreezeAll"};
    // Runs parallel to names, so both lists must change together. "FreezePosition" is index 3 with
    // bits 3, which is X and Y combined; "FreezeAll" is index 5 with bits 7.
    static const uint32_t bits[] = {0, 1, 2, 3, 4, 7};
    // A number is taken as the bits themselves, not as an index into names; 0 to 7 covers every
    // combination of the three flags.
    if (v.is_number()) return static_cast<RigidbodyConstraints2D>(AsInt(v, ctx, 0, 7));
    if (v.is_string())
        return static_cast<RigidbodyConstraints2D>(bits[ReadEnumIndex(v, ctx, names)]);
    const Json& list = AsArray(v, ctx);
    // Names are combined with OR, so order and repeats do not matter: "FreezePositionX" with
    // "FreezeRotation" gives 1 | 4 = 5. An empty list gives 0, the same as "None".
    uint32_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) ctx.At(i).Fail("expected a constraint name");
        out |= bits[ReadEnumIndex(list[i], ctx.At(i), names)];
    }
    return static_cast<RigidbodyConstraints2D>(out);
}

// Binds the fields the four collider types share. They are set through Collider2D, so a field
// added here becomes available to all four.
template <class T>
ComponentBinder<T>& ColliderFields(ComponentBinder<T>& b) {
    Setter(b, "isTrigger", &Collider2D::SetIsTrigger);
    Setter(b, "offset", &Collider2D::SetOffset);
    Setter(b, "sharedMaterial", &Collider2D::SetSharedMaterial);
    RangedSetter(b, "density", &Collider2D::SetDensity, 0.0f, kMaxDensity);
    return b;
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // The lookup runs against the live table, so layers renamed after registration are found under
    // their new names.
    ObjectLoader::SetLayerLookup([](const std::string& name) { return Layers::NameToLayer(name); });

    auto rb = registry.Register<Rigidbody2D>("Rigidbody2D");
    EnumSetter(rb, "bodyType", &Rigidbody2D::SetBodyType, {"Dynamic", "Kinematic", "Static"});
    PositiveSetter(rb, "mass", &Rigidbody2D::SetMass, kMaxMass);
    Setter(rb, "useAutoMass", &Rigidbody2D::SetUseAutoMass);
    Setter(rb, "centerOfMass", &Rigidbody2D::SetCenterOfMass);
    RangedSetter(rb, "gravityScale", &Rigidbody2D::SetGravityScale, -kMaxGravityScale,
                 kMaxGravityScale);
    RangedSetter(rb, "drag", &Rigidbody2D::SetDrag, 0.0f, kMaxDrag);
    RangedSetter(rb, "angularDrag", &Rigidbody2D::SetAngularDrag, 0.0f, kMaxDrag);
    rb.Custom("constraints", [](Rigidbody2D& c, const Json& v, const JsonContext& ctx, LoadScope&) {
        c.SetConstraints(ReadConstraints(v, ctx));
    });
    Setter(rb, "simulated", &Rigidbody2D::SetSimulated);
    EnumSetter(rb, "collisionDetectionMode", &Rigidbody2D::SetCollisionDetectionMode,
               {"Discrete", "Continuous"});
    EnumSetter(rb, "sleepMode", &Rigidbody2D::SetSleepMode,
               {"NeverSleep", "StartAwake", "StartAsleep"});
    // Interpolation is bound as a plain data member, with no setter in between.
    rb.Enum("interpolation", &Rigidbody2D::interpolation, {"None", "Interpolate", "Extrapolate"});

    auto box = registry.Register<BoxCollider2D>("BoxCollider2D");
    ColliderFields(box);
    box.Custom("size", [](BoxCollider2D& c, const Json& v, const JsonContext& ctx, LoadScope&) {
        c.SetSize(AsSize(v, ctx, kMaxShapeSize));
    });
    RangedSetter(box, "edgeRadius", &BoxCollider2D::SetEdgeRadius, 0.0f, kMaxShapeSize);

    auto circle = registry.Register<CircleCollider2D>("CircleCollider2D");
    ColliderFields(circle);
    PositiveSetter(circle, "radius", &CircleCollider2D::SetRadius, kMaxShapeSize);

    auto polygon = registry.Register<PolygonCollider2D>("PolygonCollider2D");
    ColliderFields(polygon);
    polygon.Custom("points", [](PolygonCollider2D& c, const Json& v, const JsonContext& ctx,
                                LoadScope& scope) { c.SetPoints(ReadOutline(v, ctx, scope)); });
    polygon.Custom(
        "paths", [](PolygonCollider2D& c, const Json& v, const JsonContext& ctx, LoadScope& scope) {
            const Json& list = AsArray(v, ctx);
            if (list.size() > kMaxPaths)
                ctx.Fail("expected at most " + std::to_string(kMaxPaths) + " paths");
            // All outlines are read into a local list first, so the collider is not touched until
            // the last one has been decoded. Each is read with its own index in the context, which
            // lets an error point at the path concerned.
            std::vector<std::vector<Vec2>> paths;
            for (size_t i = 0; i < list.size(); ++i)
                paths.push_back(ReadOutline(list[i], ctx.At(i), scope));
            // The count is set before the paths so that each index passed to SetPath is below it.
            // An empty list sets it to 0.
            c.SetPathCount(static_cast<int>(paths.size()));
            for (size_t i = 0; i < paths.size(); ++i)
                c.SetPath(static_cast<int>(i), std::move(paths[i]));
        });

    auto edge = registry.Register<EdgeCollider2D>("EdgeCollider2D");
    ColliderFields(edge);
    // An edge collider is an open line, so its points skip ReadOutline and its rules for closed
    // outlines: two points are enough, and the line may cross itself.
    Setter(edge, "points", &EdgeCollider2D::SetPoints);
    RangedSetter(edge, "edgeRadius", &EdgeCollider2D::SetEdgeRadius, 0.0f, kMaxShapeSize);

    auto joint = registry.Register<TargetJoint2D>("TargetJoint2D");
    Setter(joint, "target", &TargetJoint2D::SetTarget);
    RangedSetter(joint, "maxForce", &TargetJoint2D::SetMaxForce, 0.0f, kMaxForce);
    RangedSetter(joint, "frequency", &TargetJoint2D::SetFrequency, 0.0f, kMaxFrequency);
    // Shares its upper limit with frequency, so a change to kMaxFrequency moves both.
    RangedSetter(joint, "dampingRatio", &TargetJoint2D::SetDampingRatio, 0.0f, kMaxFrequency);
    Setter(joint, "anchor", &TargetJoint2D::SetAnchor);
}

}  // namespace qb
