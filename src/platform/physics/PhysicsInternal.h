// Internal to src/platform/physics: the Box2D side of the physics components. Only the
// .cpp files of this folder include it; game code never sees Box2D.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Layers.h"

namespace qb {

class Runtime;
class GameObject;
class Transform;
class Component;
class Collider2D;
class Rigidbody2D;
class TargetJoint2D;
class PhysicsWorld;
class PhysicsWorldImpl;

static_assert(sizeof(uintptr_t) >= sizeof(uint64_t), "Box2D user data must hold a packed handle");

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

/// 2D affine map p -> (a x + c y + tx, b x + d y + ty): collider local space to body space.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Det() const { return a * d - b * c; }
    /// Radii scale with the longer axis, as circles cannot stretch.
    float RadiusScale() const {
        return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
    }
    void Store(float out[6]) const {
        out[0] = a, out[1] = b, out[2] = c, out[3] = d, out[4] = tx, out[5] = ty;
    }
    bool Near(const float other[6]) const;
};

struct MassProperties {
    float mass = 0.0f;
    b2Vec2 center{0, 0};   // body space
    float inertia = 0.0f;  // about the centre
};

/// The Box2D body behind a Rigidbody2D, or the implicit static body of an object whose
/// colliders have no rigid body. Owned by PhysicsWorldImpl.
struct BodyRecord {
    PhysicsWorldImpl* world = nullptr;
    b2Body* body = nullptr;
    Handle object;     // the scene object whose pose the body has
    Handle rigidbody;  // empty for an implicit static body
    // Plain pointers, valid by construction: a collider leaves the record before it goes,
    // the record goes with its Rigidbody2D, and an implicit static record with its last
    // collider, all before their object is freed. The step reads them without look-ups.
    GameObject* go = nullptr;
    Rigidbody2D* rb = nullptr;
    std::vector<Collider2D*> colliders;
    size_t index = 0;            // position in PhysicsWorldImpl::records_
    int depth = 0;               // number of ancestors, so parents write their pose before children
    uint64_t syncedVersion = 0;  // transform version the body pose matches
    b2Vec2 writtenPos{0, 0};
    float writtenAngle = 0.0f;
    b2Vec2 frozenPos{0, 0};
    float inertia = 0.0f;            // about the centre of mass, as last applied
    b2Joint* freezeJoint = nullptr;  // pins frozen position axes to the anchor body
    uint32_t freezeAxes = 0;         // 1 = x, 2 = y, as the joint was made for
    bool massDirty = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    b2Vec2 movePosition{0, 0};
    float moveAngle = 0.0f;
    b2Vec2 savedVelocity{0, 0};
    float savedAngularVelocity = 0.0f;
    bool restoreVelocity = false;
    bool restoreAngularVelocity = false;
    bool queued = false;       // in the world's queue for the next sync
    bool synced = false;       // looked at by this step's sync before the step
    bool syncPose = false;     // its object or a collider's moved, or a layer changed
    bool wasAwake = false;     // awake after the last step that looked at it
    bool constrained = false;  // frozen rotation or axes: velocities fixed every step

    bool isImplicitStatic() const { return rigidbody.IsNull(); }
};

/// Number of ancestors: parents write their pose before their children.
int DepthOf(const Transform& t);

/// One Box2D shape as a collider describes it, already in body space.
struct ShapeDesc {
    enum Kind : uint8_t { Circle, Polygon, Edge };
    Kind kind = Circle;
    uint8_t count = 0;  // polygon vertices
    float radius = 0.0f;
    b2Vec2 v[b2_maxPolygonVertices];  // circle: v[0] centre; edge: v[0]..v[3] = v0 v1 v2 v3
    uint64_t key = 0;                 // content hash, to keep fixtures whose shape is unchanged

    void ComputeKey();
    bool SameShape(const b2Shape& shape) const;
};

/// What a collider's BuildShapes writes to: local-space shapes that it maps into the
/// body's space, validated so that Box2D never asserts.
class ShapeBuilder {
  public:
    ShapeBuilder(const Affine2& xf, std::vector<ShapeDesc>& out) : xf_(xf), out_(out) {}

    const Affine2& transform() const { return xf_; }
    void Circle(Vec2 center, float radius);
    /// A convex polygon (counter-clockwise in local space); dropped if Box2D would reject it.
    void ConvexPolygon(const Vec2* points, int count, float radius);
    /// A convex polygon already in body space (a piece of a decomposed ring).
    void BodyPolygon(const Vec2* points, int count, float radius);
    /// Connected two-sided segments with a radius.
    void Edges(const std::vector<Vec2>& points, float radius);

  private:
    void AddPolygon(const b2Vec2* v, int count, float radius);
    Affine2 xf_;
    std::vector<ShapeDesc>& out_;
};

/// True when b2PolygonShape::Set accepts these points and keeps them as given: 3..8
/// finite points, convex, counter-clockwise, no two closer than the weld distance.
bool IsValidConvexForBox2D(const b2Vec2* v, int count);

/// A touching pair of colliders: packed collider handles (a < b) and whether a trigger
/// takes part (a trigger pair reports OnTrigger*, a solid pair OnCollision*).
struct PairKey {
    uint64_t a = 0;
    uint64_t b = 0;
    uint32_t trigger = 0;
    constexpr auto operator<=>(const PairKey&) const = default;
};

class PhysicsWorldImpl final : public TransformWatcher {
  public:
    PhysicsWorldImpl(PhysicsWorld& owner, Runtime& runtime);
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    PhysicsWorld& owner;
    Runtime& runtime;
    b2World world;
    b2Body* anchor = nullptr;  // empty static body the target joints hang on
    uint32_t layerMasks[Layers::kCount];

    // --- bodies -----------------------------------------------------------------------
    BodyRecord& EnsureBody(Rigidbody2D& rb);
    /// Hands the colliders on and destroys the Box2D body.
    void DestroyBody(Rigidbody2D& rb);
    /// The body takes part in the simulation while simulated and its component is hooked
    /// (enabled on an active object).
    void SetBodyEnabled(Rigidbody2D& rb, bool hooked);
    void SetBodyType(Rigidbody2D& rb);
    void ApplyMass(BodyRecord& rec);
    void MarkMassDirty(BodyRecord& rec);
    /// Makes the joint that holds frozen position axes match the constraints and pose.
    void UpdateFreeze(BodyRecord& rec, bool posed);
    /// Last-resort clean-up from a destructor: drops the body without handing colliders on.
    void ForgetBody(Rigidbody2D& rb);
    /// Mass, centre and central inertia the colliders give (densities and areas), even for
    /// kinematic and static bodies.
    MassProperties ComputedMass(const BodyRecord& rec) const;
    Rigidbody2D* RigidbodyOf(const BodyRecord& rec) const { return rec.rb; }
    GameObject* ObjectOf(const BodyRecord& rec) const { return rec.go; }

    // --- colliders --------------------------------------------------------------------
    void AttachCollider(Collider2D& c);
    /// With deliverExits the pairs it was in end now (exit call-backs); without, they are
    /// kept, as when a collider only moves to another body.
    void DetachCollider(Collider2D& c, bool deliverExits);
    void MarkDirty(Collider2D& c);
    /// Builds every pending collider and reapplies pending mass data.
    void Flush() {
        if (pendingWork_) FlushSlow();
    }
    /// For queries: builds the pending colliders on these layers only (the others, a line
    /// being drawn on a layer the query leaves out, wait for the step).
    void FlushLayers(LayerMask layers);
    /// Builds this collider's shapes if they are pending.
    void FlushCollider(Collider2D& c);
    void UpdateFixtureFlags(Collider2D& c);  // sensor, material, filter
    void UpdateDensity(Collider2D& c);
    void WakeOverlapping(const b2AABB& box);
    void WakeAround(BodyRecord& rec);
    /// After a change of the layer collision matrix.
    void RefilterAll();
    /// Moves colliders of the subtree to the body they now belong to.
    void ReattachSubtree(GameObject& root);
    Collider2D* ColliderOf(const b2Fixture* f) const;

    // --- joints -----------------------------------------------------------------------
    void CreateJoint(TargetJoint2D& joint);
    void DestroyJoint(TargetJoint2D& joint);
    void UpdateJointSpring(TargetJoint2D& joint);

    // --- stepping ---------------------------------------------------------------------
    void Step(float dt);
    /// The body has something for the next sync to apply (a MovePosition, a MoveRotation).
    void QueueSync(BodyRecord& rec);
    /// Game code moved a body's or collider's object (or an ancestor of it).
    bool OnWatchedTransformChanged(Transform& t) override;

    // --- contacts ---------------------------------------------------------------------
    bool HasPair(const PairKey& key) const;
    bool IsTouching(uint64_t a, uint64_t b) const;
    bool IsTouchingLayers(uint64_t collider, LayerMask layers) const;
    size_t pairCount() const { return pairs_.size(); }

    int bodyCount() const { return static_cast<int>(records_.size()); }
    /// For benchmarks: Box2D times the steps into its b2Profile, as it does by itself,
    /// instead of reading no clock.
    bool timeBox2dSteps = false;
    /// Shapes created and destroyed by collider rebuilds so far (for benchmarks).
    uint64_t fixturesCreated = 0;
    uint64_t fixturesDestroyed = 0;
    void OnObjectDestroyed(GameObject& object);
    void NoteMutation() { ++mutations_; }

    /// Called by the Box2D listeners.
    void RecordBegin(b2Contact* contact);
    void RecordEnd(b2Contact* contact);
    void ForgetJoint(b2Joint* joint);

  private:
    enum class EventKind : uint8_t { Exit, Enter, Stay };
    struct CurrentContact {
        PairKey key;
        uint32_t order;  // position in Box2D's contact list, for a deterministic sort
        bool swapped;    // fixture A of the contact is collider b of the key
        b2Contact* contact;
    };
    struct Event {
        EventKind kind = EventKind::Exit;
        PairKey key;
        uint32_t pointStart = 0;
        uint32_t pointCount = 0;
        Vec2 relativeVelocity{};  // velocity of b minus velocity of a
    };
    static Event MakeEvent(EventKind kind, const PairKey& key) {
        Event ev;
        ev.kind = kind;
        ev.key = key;
        return ev;
    }
    struct BeginRecord {
        uint64_t a, b;
        Vec2 relativeVelocity;  // of b minus a, before the solver
    };
    /// The touching contacts of one pair of colliders: current_[first, last).
    struct PairGroup {
        PairKey key;
        uint32_t first = 0, last = 0;
        bool hearsStay = false;  // a side may have the stay hook, as last checked
        bool entered = false;    // began touching in the step that grouped it
        int32_t stayEvent = -1;  // its Stay in events_ this step, if it hears it; or kNoStay
    };
    static constexpr int32_t kNoStay = -2;

    BodyRecord& CreateRecord(GameObject& object, Handle rigidbody, b2BodyType type);
    /// Sets the listeners on the world and makes its anchor body.
    void HookWorld();
    /// A world whose bodies are all gone (their scene was unloaded) is made anew before
    /// the next body, so the next scene is solved as in a fresh run: Box2D's body, contact
    /// and broad-phase order and its allocators then depend on that scene alone.
    void RenewIfEmpty();
    void DestroyRecord(BodyRecord& rec);
    BodyRecord* RecordFor(Collider2D& c);
    void RemoveColliderFromRecord(BodyRecord& rec, Collider2D* collider);
    void DestroyFixtures(Collider2D& c);
    /// Destroys the body's fixtures whose user data was set to kDoomed.
    void DestroyMarked(b2Body* body, size_t count);
    void Rebuild(Collider2D& c);
    // The two halves of Rebuild: the new shapes built and matched, the old pieces without a
    // match destroyed; then the pieces without a match created (shapes_ holds them between).
    void RebuildKeep(Collider2D& c);
    void RebuildCreate(Collider2D& c);
    Affine2 RelativeAffine(const Collider2D& c, const BodyRecord& rec) const;
    void FillFilter(const Collider2D& c, b2Filter& filter) const;
    void FlushSlow();
    void SyncBeforeStep(float dt);
    void SyncRecord(BodyRecord& rec, float dt);
    /// Game code moved the record's object or colliders: the body and shapes follow.
    void SyncPose(BodyRecord& rec);
    void SyncAfterStep();
    /// Keeps constrained_ in step with the record's frozen rotation and axes.
    void UpdateConstrained(BodyRecord& rec, uint32_t freezeAxes);
    void SortWriteOrder();
    void CollectContacts();
    /// After contacts began or ended: groups the touching contacts by pair again and makes
    /// the Enter and Exit events.
    void RegroupContacts();
    bool MayHearStay(const PairKey& key) const;
    void FillPoints(const CurrentContact* first, const CurrentContact* last, Event& ev);
    void DeliverEvents();
    /// Both sides of one event, each if something may hear it; false if neither may.
    bool DeliverBothSides(const Event& ev);
    void DeliverExitNow(const PairKey& key);
    static Component::ContactHook HookOf(EventKind kind, bool trigger);
    /// False when the collider is gone or nothing on its object or its body's object may
    /// have the hook: its side of an event needs no delivery.
    bool MayHear(uint64_t collider, Component::ContactHook hook) const;
    void Deliver(EventKind kind, const PairKey& key, uint64_t own, uint64_t other,
                 const ContactPoint2D* points, uint32_t count, Vec2 relativeVelocity);

    std::vector<std::unique_ptr<BodyRecord>> records_;
    std::unordered_map<Handle, BodyRecord*> staticRecords_;  // by object
    std::vector<BodyRecord*> writeOrder_;                    // non-static, parents first
    bool writeOrderDirty_ = true;
    std::vector<Handle> dirtyColliders_;
    // What the next sync looks at: objects game code moved, records with a move to apply,
    // records with frozen rotation or axes, and every record after a change of any layer.
    std::vector<Handle> movedObjects_;
    std::vector<BodyRecord*> queuedRecords_;
    std::vector<BodyRecord*> constrained_;
    std::vector<BodyRecord*> syncList_;  // this step's, by index
    uint64_t seenLayerChanges_ = ~uint64_t{0};
    const BodyRecord* writing_ = nullptr;  // the record whose pose is being written back
    std::vector<Handle> joints_;
    bool pendingWork_ = false;
    bool stepping_ = false;
    bool worldUsed_ = false;  // a body was made since the world was new
    // Bumped whenever colliders, bodies or the hierarchy change outside the step, so that
    // call-back delivery re-checks what handlers may have destroyed only when needed.
    uint64_t mutations_ = 0;

    // Contact tracking: pairs_ is the touching set after the last step (sorted).
    std::vector<PairKey> pairs_;
    std::vector<b2Contact*> touching_;  // kept by BeginContact / EndContact
    // touching_ sorted by pair, and its pairs: made again only after touching_ or a pair's
    // kind changed, so a step in which no contact begins or ends costs only its stays.
    std::vector<CurrentContact> current_;
    std::vector<PairGroup> groups_;
    bool contactsChanged_ = true;
    bool delivering_ = false;  // ended contacts are taken out of current_ meanwhile
    // What the stay listeners were last checked against: a change of either may add one.
    uint64_t stayCheckMutations_ = ~uint64_t{0};
    uint64_t stayCheckAttached_ = ~uint64_t{0};
    uint64_t collectedMutations_ = 0;  // mutations_ when the pairs were last collected
    std::vector<PairKey> nextPairs_;
    std::vector<Event> events_;
    std::vector<ContactPoint2D> pointsA_;  // per event, as collider a sees them
    std::vector<ContactPoint2D> flipped_;  // as collider b sees them, for one event at a time
    std::vector<BeginRecord> begins_;
    std::vector<Handle> targets_;  // components being called, used as a stack

    // Scratch buffers of the collider rebuild.
    std::vector<ShapeDesc> shapes_;
    std::vector<std::pair<uint64_t, uint32_t>> oldKeys_, newKeys_;
    std::vector<uint8_t> keepOld_, keepNew_;
    std::vector<b2Fixture*> keptFixtures_;
    std::vector<uint64_t> keptKeys_;
    size_t rebuildDoomed_ = 0;  // pieces RebuildKeep destroyed

    class Listener;
    std::unique_ptr<Listener> listener_;
};

}  // namespace qb
