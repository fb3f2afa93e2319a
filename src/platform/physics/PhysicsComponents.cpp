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
    static_assert(std::is_base_of_v<C, T>);
    using X = std::remove_cvref_t<V>;
    b.Custom(name, [set](T& c, const Json& v, const JsonContext& ctx, LoadScope& scope) {
        X x{};
        FieldCodec<X>::Read(v, ctx, scope, x);
        (c.*set)(x);
    });
}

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
    static const uint32_t bits[] = {0, 1, 2, 3, 4, 7};
    if (v.is_number()) return static_cast<RigidbodyConstraints2D>(AsInt(v, ctx, 0, 7));
    if (v.is_string())
        return static_cast<RigidbodyConstraints2D>(bits[ReadEnumIndex(v, ctx, names)]);
    const Json& list = AsArray(v, ctx);
    uint32_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) ctx.At(i).Fail("expected a constraint name");
        out |= bits[ReadEnumIndex(list[i], ctx.At(i), names)];
    }
    return static_cast<RigidbodyConstraints2D>(out);
}

template <class T>
ComponentBinder<T>& ColliderFields(ComponentBinder<T>& b) {
    Setter(b, "isTrigger", &Collider2D::SetIsTrigger);
    Setter(b, "offset", &Collider2D::SetOffset);
    Setter(b, "sharedMaterial", &Collider2D::SetSharedMaterial);
    Setter(b, "density", &Collider2D::SetDensity);
    return b;
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    ObjectLoader::SetLayerLookup([](const std::string& name) { return Layers::NameToLayer(name); });

    auto rb = registry.Register<Rigidbody2D>("Rigidbody2D");
    EnumSetter(rb, "bodyType", &Rigidbody2D::SetBodyType, {"Dynamic", "Kinematic", "Static"});
    Setter(rb, "mass", &Rigidbody2D::SetMass);
    Setter(rb, "useAutoMass", &Rigidbody2D::SetUseAutoMass);
    Setter(rb, "centerOfMass", &Rigidbody2D::SetCenterOfMass);
    Setter(rb, "gravityScale", &Rigidbody2D::SetGravityScale);
    Setter(rb, "drag", &Rigidbody2D::SetDrag);
    Setter(rb, "angularDrag", &Rigidbody2D::SetAngularDrag);
    rb.Custom("constraints", [](Rigidbody2D& c, const Json& v, const JsonContext& ctx, LoadScope&) {
        c.SetConstraints(ReadConstraints(v, ctx));
    });
    Setter(rb, "simulated", &Rigidbody2D::SetSimulated);
    EnumSetter(rb, "collisionDetectionMode", &Rigidbody2D::SetCollisionDetectionMode,
               {"Discrete", "Continuous"});
    EnumSetter(rb, "sleepMode", &Rigidbody2D::SetSleepMode,
               {"NeverSleep", "StartAwake", "StartAsleep"});
    rb.Enum("interpolation", &Rigidbody2D::interpolation, {"None", "Interpolate", "Extrapolate"});

    auto box = registry.Register<BoxCollider2D>("BoxCollider2D");
    ColliderFields(box);
    Setter(box, "size", &BoxCollider2D::SetSize);
    Setter(box, "edgeRadius", &BoxCollider2D::SetEdgeRadius);

    auto circle = registry.Register<CircleCollider2D>("CircleCollider2D");
    ColliderFields(circle);
    Setter(circle, "radius", &CircleCollider2D::SetRadius);

    auto polygon = registry.Register<PolygonCollider2D>("PolygonCollider2D");
    ColliderFields(polygon);
    Setter(polygon, "points", &PolygonCollider2D::SetPoints);
    polygon.Custom(
        "paths", [](PolygonCollider2D& c, const Json& v, const JsonContext& ctx, LoadScope& scope) {
            std::vector<std::vector<Vec2>> paths;
            FieldCodec<std::vector<std::vector<Vec2>>>::Read(v, ctx, scope, paths);
            c.SetPathCount(static_cast<int>(paths.size()));
            for (size_t i = 0; i < paths.size(); ++i)
                c.SetPath(static_cast<int>(i), std::move(paths[i]));
        });

    auto edge = registry.Register<EdgeCollider2D>("EdgeCollider2D");
    ColliderFields(edge);
    Setter(edge, "points", &EdgeCollider2D::SetPoints);
    Setter(edge, "edgeRadius", &EdgeCollider2D::SetEdgeRadius);

    auto joint = registry.Register<TargetJoint2D>("TargetJoint2D");
    Setter(joint, "target", &TargetJoint2D::SetTarget);
    Setter(joint, "maxForce", &TargetJoint2D::SetMaxForce);
    Setter(joint, "frequency", &TargetJoint2D::SetFrequency);
    Setter(joint, "dampingRatio", &TargetJoint2D::SetDampingRatio);
    Setter(joint, "anchor", &TargetJoint2D::SetAnchor);
}

}  // namespace qb
