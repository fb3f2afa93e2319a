// World queries and settings of the current runtime's physics world: point, circle and ray
// queries filtered by layer masks, gravity and the layer collision matrix.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace qb {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // null when nothing was hit
    Vec2 point;                      // world point of the hit
    Vec2 normal;                     // surface normal there (zero for a point query)
    float distance = 0.0f;           // from the origin along the ray
    float fraction = 0.0f;           // distance / query length
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
  public:
    static constexpr LayerMask AllLayers = LayerMask::All();
    /// Every layer except "Ignore Raycast" (layer 2).
    static constexpr LayerMask DefaultRaycastLayers = LayerMask(~(1u << 2));
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The first collider (lowest z first) whose shape contains the point.
    static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                    LayerMask mask = DefaultRaycastLayers);
    /// Colliders whose shapes overlap the circle (edges included).
    static Collider2D* OverlapCircle(Vec2 center, float radius,
                                     LayerMask mask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     LayerMask mask = DefaultRaycastLayers);
    /// The nearest hit along the ray. A zero direction is a point query (every collider
    /// containing the origin, fraction 0). A ray that starts inside a collider hits it at
    /// the origin, with the normal against the direction.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                LayerMask mask = DefaultRaycastLayers);
    /// Every hit, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = kInfinity,
                                                LayerMask mask = DefaultRaycastLayers);

    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    /// Whether queries report trigger colliders (on by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    /// Turns collisions between two layers off (or back on); triggers between them too.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// The layers that collide with the given one.
    static LayerMask GetLayerCollisionMask(int layer);
};

}  // namespace qb
