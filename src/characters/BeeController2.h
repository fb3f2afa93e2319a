// The attacking bee: flies on a target joint at its dog (or, for the first bees of a hive,
// at the drawn line), recoils from the line, blocks and dogs and slides around them, hurts
// the dog it touches, drops in water and explodes on spikes and deadly triggers.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/physics/Layers.h"

namespace qb {
class Rigidbody2D;
class TargetJoint2D;
}  // namespace qb

class BeeController2 : public qb::Component {
  public:
    int _idBee = 0;
    bool _Flying = false;
    qb::Ref<qb::GameObject> Target;
    qb::Ref<qb::Rigidbody2D> body;
    qb::Ref<qb::TargetJoint2D> targetJoint;
    bool _alive = true;
    bool _flyingToFirstTarget = false;
    std::string tagDie;
    std::string tagDrown;
    std::string tagHit;
    bool left = false;
    float forceExplode = 0.0f;
    float force = 0.0f;
    qb::LayerMask layerToHit;
    qb::Ref<qb::GameObject> bee;
    qb::Ref<qb::GameObject> smoke;
    int orrientation = 0;
    std::string currentColi;
    qb::Vec2 prevPosition{0.0f, 0.0f};
    bool foundOrientation = false;
    bool isConstOrien = false;
    bool isException = false;
    bool isLineAttack = false;
    int constOrrien = 0;

    // Tuning, all from the bee template (required there). A range (a, b) of masses is a
    // random integer in [a, b); one of distances or speeds a random float from a to b.
    qb::Vec2 flightMass{};         // drawn at the start and on every steering frame
    qb::Vec2 contactMass{};        // drawn on every contact of an ordinary bee
    float heavyMass = 0.0f;        // on every contact of a line-vertex or constant bee
    float heavyMaxForce = 0.0f;    // their joint's pull then; others keep the joint's own
    float firstFlightTime = 0.0f;  // seconds out of the hive before steering
    float roleTime = 0.0f;         // real seconds the line roles last
    qb::Vec2 recoilDistance{};     // how far beyond itself a recoil aims
    float recoilTime = 0.0f;       // seconds flying away before the slide
    qb::Vec2 slideSpeed{};         // each push of the slide
    float slideTime = 0.0f;        // seconds sliding before the joint pulls again

    // The King and its swarm, also from the templates. The bee that leads becomes the
    // level's leader when it leaves; while the leader flies, the others chase its dog in
    // its wake: `followGap` (a range) behind it as seen from the dog, up to `followSpread`
    // to either side, until they or the King are within `followBreak` of the dog and all
    // go for it.
    bool leadsSwarm = false;
    qb::Vec2 followGap{};
    float followSpread = 0.0f;
    float followBreak = 0.0f;

    /// True when `tag` is one item of the comma-separated `layer` list (items are not
    /// trimmed; the comparison is exact). Shared by the bees, the dog and floating props.
    static bool _checkInit(const std::string& tag, const std::string& layer);
    /// Signed angle from u to v in degrees (-180..180); 0 when either is (nearly) zero.
    static float SignedAngle(qb::Vec2 u, qb::Vec2 v);

    /// On creation: finds the body and the joint when the template did not name them.
    void Awake() override;
    /// First frame: orientation, line roles, the hive's side and the dog to chase.
    void Start() override;
    /// Every frame: moves the joint target while the attack runs. Never waits.
    void Update() override;
    /// Contact begin: mass and pull, orientation learning, recoil, hurting a dog, spikes.
    void OnCollisionEnter2D(const qb::Collision2D& collision) override;
    /// Every physics step in contact: another recoil off an obstacle it is still touching.
    void OnCollisionStay2D(const qb::Collision2D& collision) override;
    /// Trigger enter: water makes it drop, deadly triggers kill it.
    void OnTriggerEnter2D(qb::Collider2D& other) override;

    /// Leaves the hive: role timer, constant orientation, first flight.
    void StartAttack();
    /// Stops steering and freezes the body (a win, or the bee's death).
    void EndAttack();
    /// Back at the hive's origin, frozen, without gravity; chooses its dog again.
    void ResetPos();
    /// Upright and facing the side it will leave to: a bee seen waiting (a special bee on
    /// its perch) rather than hidden in the hive.
    void FaceSide();

    /// The dog to chase: the only one, or one drawn at random (the King: the nearest).
    void _CheckNearestTarget();
    /// Flies away from the joint target for 0.2 s, then slides around it by orientation.
    qb::Sequence _bouncBack2(float minDistance, float maxDistance);
    void _dying();
    void explode();
    /// The explosion shared by the bee kinds: visual off, smoke on playing "Smoke", and a
    /// push away from the centre on every body in the radius, growing with the distance.
    static void Explode(qb::Vec2 center, qb::GameObject* look, qb::GameObject* puff, float radius,
                        float force, qb::LayerMask layers);

    /// How often StartAttack ran (release order checks).
    int attackStarts() const { return attackStarts_; }

  private:
    qb::Sequence RunAround();
    static qb::Sequence DelayforException(qb::Ref<BeeController2> self);
    /// Points the bee at its joint target and keeps it upright.
    void Facing();
    /// Where a bee of the swarm flies while the leader flies; false when it goes for its dog.
    bool FollowTarget(qb::Vec2& out);
    /// Line targets for the two line roles; false when there is no usable line.
    bool LineVertexTarget(qb::Vec2& out) const;
    bool LineOutlineTarget(qb::Vec2& out) const;
    void FlipOrientation() { orrientation = orrientation == 1 ? 2 : 1; }
    qb::Rigidbody2D* Body() const;
    qb::TargetJoint2D* Joint() const;
    qb::Vec2 JointTarget() const;

    /// A random integer mass in [range.x, range.y).
    float DrawMass(qb::Vec2 range) const;

    int attackStarts_ = 0;
    float followGap_ = 0.0f;  // this bee's place in the leader's wake, drawn when it leaves
    float followLane_ = 0.0f;
    bool inWake_ = false;  // a leader flew when it left, so it follows (the Red leaves first)
    // The template's own scale (its magnitude is kept when the bee turns to face) and the
    // joint's own pull (what an ordinary bee's contact restores), taken on creation.
    qb::Vec3 size_{1.0f, 1.0f, 1.0f};
    float normalMaxForce_ = 0.0f;
};
