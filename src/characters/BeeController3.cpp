/*
 * Drives a bee by writing its velocity on each physics step instead of using a joint. StartAttack
 * sets the speed and parks the bee, a tween carries it out of the hive, and WaitToAttack then
 * hands it to FixedUpdate. While _bouncing is set, FixedUpdate leaves the velocity to _bouncBack,
 * which picks the nearest dog again before giving control back. Tag matching and the explosion
 * come from BeeController2, the play test and body changes from BeeCommon.
 */
#include "characters/BeeController3.h"

#include <cmath>

#include "characters/BeeCommon.h"
#include "characters/BeeController2.h"
#include "level/GameController.h"
#include "platform/anim/RigAnimator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "progress/PrefManager.h"

bool BeeController3::_checkInit(const std::string& tag, const std::string& layer) {
    return BeeController2::_checkInit(tag, layer);
}

qb::Rigidbody2D* BeeController3::Body() const {
    return body.get();
}

void BeeController3::Awake() {
    if (!body) body = gameObject().GetComponent<qb::Rigidbody2D>();
}

qb::Vec3 BeeController3::DirectionTo(qb::Vec3 point) const {
    const qb::Vec3 d = point - transform().position();
    const float length = d.Length();
    // A point practically at the bee's own position gives a zero direction instead of a division
    // by zero.
    if (length <= 1e-5f) return {};
    return d * (1.0f / length);
}

void BeeController3::_CheckNearestTarget() {
    const GameController* gcon = GameController::gcon;
    if (!gcon || gcon->targets.empty()) return;
    if (gcon->targets.size() == 1) {
        Target = gcon->targets.front();
        return;
    }
    const qb::Vec3 position = transform().position();
    float best = 0.0f;
    qb::GameObject* chosen = nullptr;
    for (const auto& ref : gcon->targets) {
        qb::GameObject* dog = ref.get();
        if (!dog) continue;
        const float distance = qb::Vec3::Distance(position, dog->transform().position());
        if (!chosen || distance < best) {
            chosen = dog;
            best = distance;
        }
    }
    // If no entry in the list is live, the previous Target is kept.
    if (chosen) Target = chosen;
}

void BeeController3::ResetPos() {
    BeeCommon::Park(transform(), Body());
    _Flying = false;
    _CheckNearestTarget();
}

void BeeController3::StartAttack() {
    if (qb::GameObject* look = bee.get()) look->SetActive(true);
    const GameController* gcon = GameController::gcon;
    const float speed = gcon ? gcon->_BeeSpeed : 0.0f;
    // Bee 1 flies a quarter faster, and level 1 halves the speed for all. A base speed of 200
    // gives bee 1 250, or 125 on level 1. Without a controller the speed is 0.
    curSpeed = _idBee == 1 ? speed * 1.25f : speed;
    if (PrefManager::pref && PrefManager::pref->CurrentLevel() == 1) curSpeed *= 0.5f;
    // Parking freezes the body and clears _Flying, so it has to come before RunAround, which
    // releases the body for the flight out.
    ResetPos();
    runLeft = false;
    runRight = false;
    RunAround();
}

void BeeController3::RunAround() {
    curTime = 0.0f;
    // The place in the box sets the length of the flight out, which spreads the bees: index 4
    // takes 0.2 seconds, index 0 none.
    waitTime = static_cast<float>(_idInBox) * 0.05f;
    if (qb::GameObject* look = bee.get()) {
        if (auto* rig = look->GetComponentInChildren<qb::RigAnimator>(true)) rig->sortingOrder = 6;
    }
    qb::Random& random = runtime().random();
    // Ids above 4 are split at random: about half run left, a quarter run right and a quarter do
    // neither. Ids up to 4 have both flags off, so their recoils get no sideways offset.
    if (_idBee > 4 && !runLeft) {
        runLeft = random.Range(0.0f, 1.0f) > 0.5f;
        if (!runLeft) runRight = random.Range(0.0f, 1.0f) < 0.5f;
    }
    if (qb::Rigidbody2D* b = Body()) b->SetConstraints(qb::RigidbodyConstraints2D::FreezeRotation);
    _flyingToFirstTarget = true;
    const qb::Vec3 to = left ? qb::Vec3{1.8f, 0.0f, 0.0f} : qb::Vec3{-1.8f, 0.0f, 0.0f};
    const qb::Ref<BeeController3> self(this);
    // The callback holds a reference and tests it, because the bee may be gone by the time the
    // tween ends.
    qb::Tween::MoveLocal(&gameObject(), to, waitTime).OnComplete([self] {
        if (BeeController3* b = self.get()) b->StartSequence(b->WaitToAttack());
    });
}

qb::Sequence BeeController3::WaitToAttack() {
    co_await qb::Wait(0.01);
    _flyingToFirstTarget = false;
    _Flying = true;
    _bouncing = false;
    _alive = true;
}

void BeeController3::FixedUpdate() {
    const GameController* gcon = GameController::gcon;
    if (!gcon || !gcon->playing) return;
    qb::Rigidbody2D* b = Body();
    const float step = qb::Time().fixedDeltaTime;
    // A body that starts out of the simulation stays out for the first third of the flight, so the
    // bee does not collide right at the hive. With a waitTime of 0.3 it joins after about 0.1
    // seconds.
    if (_flyingToFirstTarget && b && !b->simulated()) {
        if (curTime < waitTime / 3.0f) {
            curTime += step;
        } else {
            b->SetSimulated(true);
        }
    }
    if (!_Flying || _bouncing) return;
    const qb::GameObject* dog = Target.get();
    if (!dog || !b) return;
    const qb::Vec3 dogPosition = dog->transform().position();
    const qb::Vec3 n = DirectionTo(dogPosition);
    const qb::Vec3 u = runtime().random().InsideUnitSphere();
    // A fresh random vector is subtracted on each step, which makes the flight jitter around the
    // direct course. With a speed of 200 and a step of 0.02 the direct part alone is 4 units per
    // second.
    b->SetVelocity(qb::Vec2{n.x - u.x, n.y - u.y} * (curSpeed * step));

    qb::Vec3 scale = transform().localScale();
    const bool facingLeft = dogPosition.x < transform().position().x;
    // The sign is applied to the magnitude, so repeating this on each step does not flip the bee
    // back and forth.
    scale.x = facingLeft ? -std::abs(scale.x) : std::abs(scale.x);
    transform().SetLocalScale(scale);

    const float angle = BeeCommon::UnsignedAngle(dogPosition, transform().position());
    const bool negative = scale.x < 0.0f;
    transform().SetRotation(negative ? angle - 45.0f : angle + 45.0f);
    b->MoveRotation(negative ? angle + 45.0f : angle - 45.0f);
}

void BeeController3::OnCollisionEnter2D(const qb::Collision2D& collision) {
    if (!collision.collider) return;
    if (!BeeCommon::InPlay(_alive)) return;
    const std::string& t = collision.collider->gameObject().tag;
    if (_checkInit(t, tagHit)) {
        // A first-flight tween still running goes on to its end.
        _flyingToFirstTarget = false;
        StartSequence(_bouncBack());
        if (t == "Dogs") BeeCommon::StingDog(collision);
    } else if (t == "Spikes") {
        _dying();
    }
}

void BeeController3::OnCollisionStay2D(const qb::Collision2D& collision) {
    if (!collision.collider) return;
    // The _bouncing test keeps a lasting contact from starting a new recoil on each physics step.
    // OnCollisionEnter2D has no such test, so a new contact does start another.
    if (!BeeCommon::InPlay(_alive) || _bouncing) return;
    if (_checkInit(collision.collider->gameObject().tag, tagHit)) StartSequence(_bouncBack());
}

qb::Sequence BeeController3::_bouncBack() {
    _bouncing = true;
    const GameController* gcon = GameController::gcon;
    const float s = gcon ? gcon->sizeDog : 0.0f;
    qb::Random& random = runtime().random();
    float ox = 0.0f;
    if (runRight) {
        // The sideways offset builds up from one recoil to the next and starts over once it passes
        // the limit. With s = 1, draws of 12 and 15 give offsets of 12 and 27, and the next recoil
        // resets it to 0. The runLeft branch mirrors this.
        if (dirChange > 20.0f * s) {
            dirChange = 0.0f;
        } else {
            dirChange += random.Range(10.0f, 20.0f * s);
            ox = dirChange;
        }
    } else if (runLeft) {
        if (dirChange < -20.0f * s) {
            dirChange = 0.0f;
        } else {
            dirChange += random.Range(-20.0f * s, -10.0f);
            ox = dirChange;
        }
    }
    const float oy = random.Range(-s, s);
    if (const qb::GameObject* dog = Target.get()) {
        const qb::Vec3 n = DirectionTo(dog->transform().position() + qb::Vec3{ox, oy, 0.0f});
        const qb::Vec3 u = random.InsideUnitSphere();
        // Recoils use a third of the chase speed: 300 with a step of 0.02 gives a factor of 2. The
        // minus signs below point the bee away from the shifted aim point.
        const float scale = qb::Time().fixedDeltaTime * (curSpeed / 3.0f);
        if (qb::Rigidbody2D* b = Body()) b->SetVelocity(qb::Vec2{-n.x - u.x, -n.y - u.y} * scale);
    }
    co_await qb::Wait(0.3);
    // The target is chosen before _bouncing is cleared, so the first steering step already heads
    // for the dog that is nearest now.
    _CheckNearestTarget();
    _bouncing = false;
}

void BeeController3::OnTriggerEnter2D(qb::Collider2D& other) {
    if (!BeeCommon::InPlay(_alive)) return;
    const std::string& t = other.gameObject().tag;
    // Touching this trigger cuts the recoil short, so FixedUpdate can steer a flying bee back at
    // once instead of letting it drift on.
    if (t == "OutSide") _bouncing = false;
    if (_checkInit(t, tagDrown)) {
        _Flying = false;
        BeeCommon::Drop(Body());
    } else if (_checkInit(t, tagDie)) {
        _dying();
    }
}

void BeeController3::EndAttack() {
    _Flying = false;
    if (qb::Rigidbody2D* b = Body()) b->SetConstraints(qb::RigidbodyConstraints2D::FreezeAll);
}

void BeeController3::_dying() {
    // Cleared first, so later contacts fail the play test. Vanish comes last in this sequence,
    // after the explosion has used the bee's position.
    _alive = false;
    EndAttack();
    explode();
    BeeCommon::Vanish(gameObject(), Body());
}

void BeeController3::explode() {
    BeeController2::Explode(transform().position().xy(), bee.get(), smoke.get(), forceExplode,
                            force, layerToHit);
}
