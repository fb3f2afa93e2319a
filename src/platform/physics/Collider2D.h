// Base of the 2D colliders: the shape a scene object has in the physics world. A collider
// belongs to the nearest rigid body among its object and ancestors; without one it is
// static and follows its transform. Scale follows the transform's lossyScale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/render/SpriteRenderer.h"  // Bounds2D

class b2Fixture;

namespace qb {

class Rigidbody2D;
struct BodyRecord;
class PhysicsWorldImpl;
class ShapeBuilder;

class Collider2D : public Component {
  public:
    Collider2D() = default;
    ~Collider2D() override;

    /// Triggers report overlaps (OnTrigger*) and push nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Shift of the shape in the object's local space (before scale).
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    /// Cheap: updates the friction and bounciness of the existing shapes.
    void SetSharedMaterial(const PhysicsMaterial2D& material);
    /// Mass per square metre; used when the body's mass comes from its colliders.
    float density() const { return density_; }
    void SetDensity(float density);

    /// The body this collider moves with, null when it is static.
    Rigidbody2D* attachedRigidbody() const;
    /// Tag of the collider's object.
    const std::string& tag() const;
    /// World-space bounding box of the shapes (empty at the object's position when the
    /// collider has no shape).
    Bounds2D bounds() const;
    /// True when the point lies inside one of the shapes (edges never contain points).
    bool OverlapPoint(Vec2 point) const;
    /// Touching as of the last physics step.
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(LayerMask layers = LayerMask::All()) const;
    /// Number of Box2D shapes built for the collider (0 while disabled or degenerate).
    int shapeCount() const;

    /// Engine hook, on creation/activation/enable: joins its body (or a static one); the
    /// shapes are built before the next physics step or query.
    void OnEnable() override;
    /// Engine hook, on disable, deactivation or destruction: delivers the exit call-backs of
    /// everything it touches at once (both objects still exist), then removes its shapes.
    void OnDisable() override;

  protected:
    /// The shapes in the collider object's local space; called only by the physics world.
    virtual void BuildShapes(ShapeBuilder& out) const = 0;
    /// Marks the shapes for rebuilding (by the next physics step or query).
    void ShapeChanged();

  private:
    friend class PhysicsWorldImpl;
    BodyRecord* attached_ = nullptr;     // set while the collider is enabled
    std::vector<b2Fixture*> fixtures_;   // owned by attached_'s Box2D body
    std::vector<uint64_t> fixtureKeys_;  // content hash per fixture, to keep unchanged shapes
    float shapeXf_[6] = {};              // collider local -> body local, when last built
    uint64_t syncedVersion_ = 0;         // transform version the shapes were checked against
    int builtLayer_ = -1;
    bool dirty_ = false;

    bool isTrigger_ = false;
    Vec2 offset_{};
    PhysicsMaterial2D material_{};
    float density_ = 1.0f;
};

}  // namespace qb
