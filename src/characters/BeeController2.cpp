/*
 * Steers a bee by moving the target of its joint. StartAttack parks the bee and starts a timed
 * first flight; after that Update retargets the joint while _Flying holds. A contact with a tag in
 * tagHit hands control to _bouncBack2, which disables the joint, drives the velocity directly and
 * enables the joint again at the end. The orientation learned in OnCollisionEnter2D decides which
 * way that recoil slides. Bees of a swarm find their leader through GameController, and water or
 * death clears _Flying.
 */
#include "characters/BeeController2.h"

#include <cmath>

#include "characters/BeeCommon.h"
#include "drawing/DrawingManager.h"
#include "level/GameController.h"
#include "platform/anim/RigAnimator.h"
#include "platform/core/Runtime.h"
#include "platform/core/TagList.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

bool IsLineTag(const std::string& tag) {
    // Both spellings are matched exactly; a line object with a different tag would be handled as
    // an ordinary obstacle.
    return tag == "OnDraw" || tag == "Darwing";
}

bool Finite(qb::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

bool BeeController2::_checkInit(const std::string& tag, const std::string& layer) {
    return qb::TagListHas(layer, tag);
}

float BeeController2::SignedAngle(qb::Vec2 u, qb::Vec2 v) {
    return BeeCommon::SignedAngle(u, v);
}

qb::Rigidbody2D* BeeController2::Body() const {
    return body.get();
}

qb::TargetJoint2D* BeeController2::Joint() const {
    return targetJoint.get();
}

qb::Vec2 BeeController2::JointTarget() const {
    const qb::TargetJoint2D* joint = Joint();
    // Without a joint the bee's own position stands in, so the offset to the target is zero and a
    // recoil computed from it stays still.
    return joint ? joint->target() : transform().position().xy();
}

void BeeController2::Awake() {
    if (!body) body = gameObject().GetComponent<qb::Rigidbody2D>();
    if (!targetJoint) targetJoint = gameObject().GetComponent<qb::TargetJoint2D>();
    const qb::Vec3 s = transform().localScale();
    // Magnitudes only: the facing code puts its own signs on them, so a scale that is already
    // mirrored cannot flip twice.
    size_ = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    if (const qb::TargetJoint2D* joint = Joint()) normalMaxForce_ = joint->maxForce();
}

float BeeController2::DrawMass(qb::Vec2 range) const {
    // The casts drop fractions and the upper bound is excluded: a range of (3, 6) gives 3, 4 or 5.
    return static_cast<float>(
        runtime().random().Range(static_cast<int>(range.x), static_cast<int>(range.y)));
}

void BeeController2::Start() {
    // Draws 1 or 2, the two directions a slide can take.
    orrientation = runtime().random().Range(1, 3);
    // Ids 1 and 2 aim at line vertices, 3 and 4 at the line's outline. A bee already marked
    // isException keeps that role and does not also take the outline one.
    if (_idBee == 1 || _idBee == 2) {
        isException = true;
    } else if ((_idBee == 3 || _idBee == 4) && !isException) {
        isLineAttack = true;
    }
    if (qb::Transform* hive = transform().parent()) {
        if (const auto* look = hive->gameObject().GetComponent<qb::SpriteRenderer>()) {
            // Without a parent that has a sprite renderer, `left` keeps the value it already had.
            left = look->flipX;
        }
    }
    _CheckNearestTarget();
}

// Runs from Start and again from each ResetPos, so an ordinary bee may change dogs when it is
// parked. An empty list leaves the previous Target in place.
void BeeController2::_CheckNearestTarget() {
    const GameController* gcon = GameController::gcon;
    if (!gcon || gcon->targets.empty()) return;
    if (gcon->targets.size() == 1) {
        Target = gcon->targets.front();
        if (qb::GameObject* dog = Target.get()) {
            // A lone dog also becomes the joint's target at once; the other branches leave the
            // joint to RunAround and Update.
            if (qb::TargetJoint2D* joint = Joint())
                joint->SetTarget(dog->transform().position().xy());
        }
        return;
    }
    if (leadsSwarm) {
        // The King goes for the dog nearest to it, so the player can tell which one the
        // swarm will come for.
        const qb::GameObject* nearest = nullptr;
        float best = 0.0f;
        for (const auto& dog : gcon->targets) {
            if (!dog) continue;
            const float d =
                qb::Vec2::Distance(dog->transform().position().xy(), transform().position().xy());
            // The first live dog is taken whatever its distance, because `best` still holds 0 and
            // would beat every candidate.
            if (!nearest || d < best) {
                nearest = dog.get();
                best = d;
                Target = dog;
            }
        }
        return;
    }
    const int index = runtime().random().Range(0, static_cast<int>(gcon->targets.size()));
    Target = gcon->targets[static_cast<size_t>(index)];
}

void BeeController2::ResetPos() {
    BeeCommon::Park(transform(), Body());
    _Flying = false;
    _CheckNearestTarget();
}

void BeeController2::FaceSide() {
    // The template is turned half round: mirrored on y it is upright, and also on x it
    // looks to the right.
    transform().SetLocalScale({left ? size_.x : -size_.x, -size_.y, size_.z});
}

void BeeController2::StartAttack() {
    ++attackStarts_;
    qb::RunAsync(DelayforException(qb::Ref<BeeController2>(this)));
    // Ids 5 and 6 keep one orientation each, 1 and 2, whenever they touch the line; the others
    // draw a new one there.
    if (_idBee == 5) {
        isConstOrien = true;
        constOrrien = 1;
    } else if (_idBee == 6) {
        isConstOrien = true;
        constOrrien = 2;
    }
    // Cleared on each start, so a bee released again without a leader does not fly to its old
    // place in the wake.
    inWake_ = false;
    if (GameController* gcon = GameController::gcon) {
        if (leadsSwarm) {
            // The leader has to be registered before the rest of the swarm starts: a bee that
            // finds no leader here gets no place in the wake for this attack.
            gcon->leader = qb::Ref<BeeController2>(this);
        } else if (gcon->leader) {
            // The King leaves first; a level without one draws nothing more.
            qb::Random& random = runtime().random();
            followGap_ = random.Range(followGap.x, followGap.y);
            followLane_ = random.Range(-followSpread, followSpread);
            inWake_ = true;
        }
    }
    qb::Rigidbody2D* b = Body();
    if (b) b->SetMass(DrawMass(flightMass));
    if (qb::GameObject* look = bee.get()) look->SetActive(true);
    if (b) b->SetSimulated(true);
    // Must come before RunAround: ResetPos freezes the body completely, and RunAround loosens that
    // to a frozen rotation so that the joint can pull the bee out.
    ResetPos();
    StartSequence(RunAround());
}

qb::Sequence BeeController2::DelayforException(qb::Ref<BeeController2> self) {
    co_await qb::WaitRealtime(self ? self->roleTime : 0.0f);
    // The level scene may have been rebuilt meanwhile: then the bee is gone.
    if (BeeController2* b = self.get()) {
        // Once the roles lapse, Update steers at the dog, and ids 1 to 4 use the ordinary contact
        // mass and joint force again.
        b->isException = false;
        b->isLineAttack = false;
    }
}

qb::Sequence BeeController2::RunAround() {
    qb::Random& random = runtime().random();
    float dx = 0.0f;
    if (left) {
        // The exit point lies 1 to 2 units to the side the hive faces and up to 1 unit above or
        // below.
        dx = random.Range(-1.0f, -2.0f);
        transform().SetLocalScale({size_.x, -size_.y, size_.z});
    } else {
        dx = random.Range(1.0f, 2.0f);
        transform().SetLocalScale({-size_.x, -size_.y, size_.z});
    }
    const float dy = random.Range(-1.0f, 1.0f);
    if (qb::Rigidbody2D* b = Body()) b->SetConstraints(qb::RigidbodyConstraints2D::FreezeRotation);
    _flyingToFirstTarget = true;
    if (qb::TargetJoint2D* joint = Joint()) {
        joint->SetTarget(transform().position().xy() + qb::Vec2{dx, dy});
    }
    co_await qb::Wait(firstFlightTime);
    _flyingToFirstTarget = false;
    // Update ignores the bee until this is set, so the exit point stays the joint's target for the
    // whole first flight.
    _Flying = true;
    _alive = true;
}

bool BeeController2::LineVertexTarget(qb::Vec2& out) const {
    const DrawingManager* drawing = DrawingManager::instance;
    if (!drawing) return false;
    const auto& vertices = drawing->newVerticies;
    const int count = static_cast<int>(vertices.size());
    // Odd ids take the last vertex but one, even ids the first. With 5 vertices that is index 3 or
    // 0; with a single vertex an odd id gets -1, which the range check turns into false.
    const int index = _idBee % 2 == 1 ? count - 2 : 0;
    if (index < 0 || index >= count) return false;
    out = vertices[static_cast<size_t>(index)];
    return true;
}

bool BeeController2::LineOutlineTarget(qb::Vec2& out) const {
    const DrawingManager* drawing = DrawingManager::instance;
    if (!drawing) return false;
    const qb::GameObject* line = drawing->clone.get();
    if (!line) return false;
    const auto* outline = line->GetComponent<qb::PolygonCollider2D>();
    if (!outline || outline->points().empty()) return false;
    // Integer division picks the point a quarter of the way through the list: index 2 of 10, or 0
    // of 3. The empty check above keeps the index valid.
    const auto& points = outline->points();
    // The outline point in the line's own frame, added without the line's rotation.
    out = line->transform().position().xy() + points[points.size() / 4];
    return true;
}

// The branches are ordered by priority: line vertex, line outline, then wake or dog. A line role
// without a usable line falls through to the last one, so the bee still has something to chase.
void BeeController2::Update() {
    const GameController* gcon = GameController::gcon;
    if (!gcon || !gcon->playing || !_Flying) return;
    qb::TargetJoint2D* joint = Joint();
    if (!joint) return;
    qb::Vec2 target;
    if (isException && LineVertexTarget(target)) {
        joint->SetTarget(target);
    } else if (isLineAttack && LineOutlineTarget(target)) {
        joint->SetTarget(target);
    } else {
        if (!joint->enabled()) return;  // recoiling: the recoil owns the velocity
        if (qb::Rigidbody2D* b = Body()) b->SetMass(DrawMass(flightMass));
        if (FollowTarget(target)) {
            joint->SetTarget(target);
        } else {
            const qb::GameObject* dog = Target.get();
            if (!dog) return;
            // Aims 1 unit above the dog's position, the same point FollowTarget measures its
            // distances from.
            joint->SetTarget(dog->transform().position().xy() + qb::Vec2{0.0f, 1.0f});
        }
    }
    Facing();
}

// Computes a point behind the King on the line from the dog through the King, shifted sideways by
// this bee's lane. It returns false as soon as the King is gone, dead or not flying, and the
// caller then steers at Target.
bool BeeController2::FollowTarget(qb::Vec2& out) {
    const GameController* gcon = GameController::gcon;
    const BeeController2* king = gcon ? gcon->leader.get() : nullptr;
    if (!inWake_ || !king || king == this || !king->_alive || !king->_Flying || !king->Target)
        return false;
    // The swarm goes for the King's dog.
    Target = king->Target;
    // Target has been replaced by now, so a false return below still sends the bee at the King's
    // dog, and it keeps that dog if the King dies.
    const qb::Vec2 dog = Target->transform().position().xy() + qb::Vec2{0.0f, 1.0f};
    const qb::Vec2 position = transform().position().xy();
    const qb::Vec2 lead = king->transform().position().xy();
    // Once the King (or the bee) is close to the dog, the swarm attacks.
    if (qb::Vec2::Distance(position, dog) < followBreak ||
        qb::Vec2::Distance(lead, dog) < followBreak)
        return false;
    qb::Vec2 back = lead - dog;
    const float length = back.Length();
    // With the King practically on the aim point there is no direction to normalize, so straight
    // up is used instead of dividing by zero.
    back = length > 1e-4f ? back / length : qb::Vec2{0.0f, 1.0f};
    const qb::Vec2 side{-back.y, back.x};
    // For an aim point of (0, 1) and the King at (0, 5), back is (0, 1) and side is (-1, 0). A gap
    // of 2 and a lane of 1 then put the bee at (-1, 7).
    out = lead + back * followGap_ + side * followLane_;
    return true;
}

void BeeController2::Facing() {
    const qb::Vec2 position = transform().position().xy();
    const qb::Vec2 target = JointTarget();
    // The angle is measured from the left-pointing axis, so a bee left of its target gets 0 and
    // one to the right gets 180.
    transform().SetRotation(SignedAngle({-1.0f, 0.0f}, position - target));
    // Past the target the rotation has turned the sprite upside down; negating y sets it upright
    // again.
    const float y = position.x > target.x ? -size_.y : size_.y;
    transform().SetLocalScale({size_.x, y, size_.z});
}

void BeeController2::OnCollisionEnter2D(const qb::Collision2D& collision) {
    if (!collision.collider) return;
    const std::string t = collision.collider->gameObject().tag;
    qb::Rigidbody2D* b = Body();
    qb::TargetJoint2D* joint = Joint();

    // The weight class is chosen anew at every contact, before the play check, so a bee whose line
    // role has run out drops back to the ordinary values at its next one.
    if (isException || _idBee == 5 || _idBee == 6) {
        if (b) b->SetMass(heavyMass);
        if (joint) joint->SetMaxForce(heavyMaxForce);
    } else {
        if (b) b->SetMass(DrawMass(contactMass));
        if (joint) joint->SetMaxForce(normalMaxForce_);
    }

    // Tags are compared, not objects: moving from one block to another with the same tag keeps the
    // orientation already settled.
    if (t != currentColi) foundOrientation = false;

    if (!IsLineTag(t) && !foundOrientation) {
        const qb::Vec2 position = transform().position().xy();
        // A zero prevPosition means that no contact is recorded yet. The first contact stores its
        // position and tries the other orientation; the next one judges whether that helped.
        if (prevPosition.SqrLength() < 1e-10f) {
            prevPosition = position;
            FlipOrientation();
        } else {
            const qb::Vec2 target = JointTarget();
            // If the earlier contact was nearer the target, the slide is leading away and the
            // orientation flips back. With distances of 2 before and 3 now it flips; with 3 and
            // then 2 it stays. Either way the choice is settled until the tag changes.
            if (qb::Vec2::Distance(prevPosition, target) < qb::Vec2::Distance(position, target)) {
                FlipOrientation();
            }
            foundOrientation = true;
            prevPosition = {0.0f, 0.0f};
        }
    }

    if (IsLineTag(t)) {
        orrientation = isConstOrien ? constOrrien : runtime().random().Range(1, 3);
    }

    // Coming off the line onto something it does not bounce off (a spike, say): this
    // contact only records the new tag.
    if (t != currentColi && IsLineTag(currentColi) && !_checkInit(t, tagHit)) {
        currentColi = t;
        return;
    }
    // Updated before the play check, so the last tag stays correct even for contacts that have no
    // further effect.
    currentColi = t;

    if (!BeeCommon::InPlay(_alive)) return;

    if (_checkInit(t, tagHit)) {
        // With the joint disabled, Update stops steering at the wake or the dog, which leaves the
        // velocity to the recoil.
        if (joint) joint->SetEnabled(false);
        _flyingToFirstTarget = false;
        StartSequence(_bouncBack2(recoilDistance.x, recoilDistance.y));
        if (t == "Dogs") BeeCommon::StingDog(collision);
    } else if (t == "Spikes") {
        _dying();
    }
}

void BeeController2::OnCollisionStay2D(const qb::Collision2D& collision) {
    if (!collision.collider) return;
    if (!BeeCommon::InPlay(_alive)) return;
    const std::string& t = collision.collider->gameObject().tag;
    // currentColi holds the tag of the latest contact begin, so this recoils only when the bee is
    // also touching an obstacle with another tag.
    if (t != currentColi && _checkInit(t, tagHit)) {
        StartSequence(_bouncBack2(recoilDistance.x, recoilDistance.y));
    }
}

// Runs in two phases: straight away from the joint target for recoilTime, then with a sideways
// push added for slideTime. The joint stays off throughout, since its pull would fight the
// velocity set here.
qb::Sequence BeeController2::_bouncBack2(float minDistance, float maxDistance) {
    qb::Random& random = runtime().random();
    if (qb::TargetJoint2D* joint = Joint()) joint->SetEnabled(false);
    const qb::Vec2 p = transform().position().xy();
    const qb::Vec2 t = JointTarget();
    const qb::Vec2 d = p - t;
    const float a = SignedAngle({-1.0f, 0.0f}, d);
    const float r = random.Range(minDistance, maxDistance);

    // The point r units beyond the bee on the line from the target through the bee.
    float x = 0.0f;
    float y = 0.0f;
    // The sectors make r run along the larger component of d and divide by that component, which
    // keeps the division well away from zero. With the target at (0, 0), the bee at (2, 3) and r =
    // 2, the angle is about -124, so y becomes 5 and x becomes 2 * 5 / 3 = 3.33.
    if (std::abs(a) < 45.0f) {
        x = p.x - r;
        y = t.y + d.y * (x - t.x) / d.x;
    } else if (a > -135.0f && a < 0.0f) {
        y = p.y + r;
        x = t.x + d.x * (y - t.y) / d.y;
    } else if (a > 0.0f && a < 135.0f) {
        y = p.y - r;
        x = t.x + d.x * (y - t.y) / d.y;
    } else {
        x = p.x + r;
        y = t.y + d.y * (x - t.x) / d.x;
    }
    // The offset serves directly as the velocity. In the example above that is (1.33, 2), whatever
    // recoilTime is.
    qb::Vec2 v{x - p.x, y - p.y};
    // A bee sitting on its target has no direction to fly away in: it stays still for
    // this recoil rather than take a non-finite velocity.
    const bool still = !Finite(v);
    // When d is zero the angle reads as 0 and the first branch computes 0 / 0, which is how the
    // non-finite value arises.
    if (still) v = {0.0f, 0.0f};
    if (qb::Rigidbody2D* b = Body()) b->SetVelocity(v);

    co_await qb::Wait(recoilTime);

    // The orientation is read after the wait, so a contact during the recoil can still change the
    // direction of the slide.
    if (!still && (orrientation == 1 || orrientation == 2)) {
        // Orientation 1 pushes clockwise round the target and 2 counterclockwise. A negative angle
        // means the bee is above the target: at -90, orientation 1 adds to x, and at 0, left of
        // the target, it adds to y.
        const float sense = orrientation == 1 ? 1.0f : -1.0f;
        const float band = std::abs(a);
        const float side = a >= 0.0f ? 1.0f : -1.0f;
        if (band < 30.0f) {
            // The push is added to the recoil velocity rather than replacing it, so the bee keeps
            // moving away while it curves round.
            v.y += sense * random.Range(slideSpeed.x, slideSpeed.y);
        } else if (band < 60.0f) {
            const float r1 = random.Range(slideSpeed.x, slideSpeed.y);
            const float r2 = random.Range(slideSpeed.x, slideSpeed.y);
            // Near the diagonals both axes get their own random push, so the slide follows the
            // circle round the target instead of one axis.
            v.x -= sense * side * r1;
            v.y += sense * r2;
        } else if (band < 120.0f) {
            v.x -= sense * side * random.Range(slideSpeed.x, slideSpeed.y);
        } else if (band < 150.0f) {
            const float r1 = random.Range(slideSpeed.x, slideSpeed.y);
            const float r2 = random.Range(slideSpeed.x, slideSpeed.y);
            v.x -= sense * side * r1;
            v.y -= sense * r2;
        } else {
            v.y -= sense * random.Range(slideSpeed.x, slideSpeed.y);
        }
    }
    if (qb::Rigidbody2D* b = Body()) b->SetVelocity(v);

    co_await qb::Wait(slideTime);

    if (qb::TargetJoint2D* joint = Joint()) joint->SetEnabled(true);
}

void BeeController2::OnTriggerEnter2D(qb::Collider2D& other) {
    if (!BeeCommon::InPlay(_alive)) return;
    const std::string& t = other.gameObject().tag;
    // Water is tested first, so a tag found in both lists makes the bee fall rather than explode.
    if (_checkInit(t, tagDrown)) {
        _Flying = false;
        BeeCommon::Drop(Body());
    } else if (_checkInit(t, tagDie)) {
        _dying();
    }
}

void BeeController2::EndAttack() {
    _Flying = false;
    if (qb::Rigidbody2D* b = Body()) b->SetConstraints(qb::RigidbodyConstraints2D::FreezeAll);
}

void BeeController2::_dying() {
    // Cleared first, so that InPlay turns away any contact or trigger that arrives from here on.
    _alive = false;
    EndAttack();
    explode();
    BeeCommon::Vanish(gameObject(), Body());
}

void BeeController2::explode() {
    // Despite its name, forceExplode is passed as the radius of the blast; `force` is the
    // multiplier of the push.
    Explode(transform().position().xy(), bee.get(), smoke.get(), forceExplode, force, layerToHit);
}

void BeeController2::Explode(qb::Vec2 center, qb::GameObject* look, qb::GameObject* puff,
                             float radius, float force, qb::LayerMask layers) {
    if (look) look->SetActive(false);
    if (puff) {
        puff->SetActive(true);
        if (auto* rig = puff->GetComponentInChildren<qb::RigAnimator>()) {
            rig->SetAnimation(0, "Smoke", false);
        }
    }
    for (qb::Collider2D* hit : qb::Physics2D::OverlapCircleAll(center, radius, layers)) {
        // The body must sit on the same object as the collider; one on a parent is not pushed.
        // With a force of 10, a body 1 unit from the centre gets 10 and one 2 units away gets 20.
        auto* pushed = hit->gameObject().GetComponent<qb::Rigidbody2D>();
        if (!pushed) continue;
        // Farther bodies are pushed harder: the force grows with the distance.
        pushed->AddForce((hit->transform().position().xy() - center) * force);
    }
}
