/*
 * Runs a perched bee's shooting cycle as one sequence: pick a live dog, aim for aimTime, fire,
 * wait out the reload, repeat. The sequence sets aiming_ and resets aimClock_, and Update reads
 * them to turn the rig and redraw the aim line frame by frame. Both sides take their geometry from
 * AimPoint and MuzzlePoint, so the line and the sting share one direction. StartAttack must run
 * before anything is shot, and EndAttack cancels the sequence wherever it is waiting.
 */
#include "characters/ShotBee.h"

#include <cmath>

#include "characters/DogController.h"
#include "characters/Sting.h"
#include "level/GameController.h"
#include "platform/anim/RigAnimator.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"

namespace {

// A missing dog, or an object without a DogController, counts as dead.
bool DogAlive(const qb::GameObject* dog) {
    const auto* controller = dog ? dog->GetComponent<DogController>() : nullptr;
    return controller && controller->alive;
}

void PlayLook(qb::GameObject* look, const char* animation, bool loop) {
    if (!look) return;
    if (auto* rig = look->GetComponentInChildren<qb::RigAnimator>()) {
        rig->SetAnimation(0, animation, loop);
        // A one-shot animation queues the looping "fly" behind it, so the rig doesn't stay on the
        // last frame of the shot.
        if (!loop) rig->AddAnimation(0, "fly", true);
    }
}

}  // namespace

void ShotBee::Awake() {
    ShowAim(false);
}

void ShotBee::Start() {
    NextTarget();
    FaceAim();
    // NextTarget has already moved the turn on; resetting it lets the attack begin with the first
    // dog again.
    turn_ = 0;
}

float ShotBee::Scale() const {
    const qb::Transform* perch = transform().parent();
    return perch ? std::abs(perch->lossyScale().x) : 1.0f;
}

void ShotBee::StartAttack() {
    if (attacking_) return;
    attacking_ = true;
    PlayLook(look.get(), "fly", true);
    StartSequence(Shooting());
}

void ShotBee::EndAttack() {
    attacking_ = false;
    aiming_ = false;
    // This also drops a shot being aimed: the sequence never gets past its wait to Fire.
    StopAllSequences();
    ShowAim(false);
}

void ShotBee::NextTarget() {
    target_ = {};
    const GameController* gcon = GameController::gcon;
    if (!gcon || gcon->targets.empty()) return;
    const size_t count = gcon->targets.size();
    for (size_t tried = 0; tried < count; ++tried) {
        // The turn advances past dead dogs too. With three dogs and the second dead, successive
        // calls pick indexes 0, 2 and 0, the last from 3 % 3. When no dog is alive, the loop ends
        // after one round and target_ stays empty.
        const qb::Ref<qb::GameObject>& dog = gcon->targets[turn_++ % count];
        if (DogAlive(dog.get())) {
            target_ = dog;
            return;
        }
    }
}

qb::Vec2 ShotBee::AimPoint() const {
    const qb::GameObject* dog = target_.get();
    if (!dog) return transform().position().xy();
    return dog->transform().position().xy() + qb::Vec2{0.0f, aimHeight * Scale()};
}

qb::Vec2 ShotBee::MuzzlePoint() const {
    const qb::Vec2 from = transform().position().xy();
    const qb::Vec2 to = AimPoint() - from;
    const float length = to.Length();
    if (length < 1e-4f) return from;
    // Dividing by the length makes the offset independent of the dog's distance: muzzle 40 at
    // scale 0.01 always gives 0.4 world units.
    return from + to * (muzzle * Scale() / length);
}

qb::Sequence ShotBee::Shooting() {
    // The aim phase comes after this wait, so the first sting leaves firstShot + aimTime after the
    // start.
    co_await qb::Wait(firstShot);
    for (;;) {
        NextTarget();
        if (target_) {
            aiming_ = true;
            aimClock_ = 0.0f;
            ShowAim(true);
            co_await qb::Wait(aimTime);
            const GameController* gcon = GameController::gcon;
            aiming_ = false;
            ShowAim(false);
            // The dog may have died or the level ended during the wait, so both are checked again;
            // a dropped shot still costs the full reload.
            if (gcon && gcon->playing && DogAlive(target_.get())) Fire();
        }
        // The aim time is part of the reload: with reload 3 and aimTime 1, this waits 2, and shots
        // come 3 seconds apart.
        co_await qb::Wait(reload > aimTime ? reload - aimTime : 0.0f);
    }
}

void ShotBee::Fire() {
    FaceAim();
    const qb::Vec2 from = MuzzlePoint();
    const qb::Vec2 to = AimPoint() - from;
    const float length = to.Length();
    if (length < 1e-4f || !sting.valid()) return;
    qb::GameObject* shot = sting.Spawn({from.x, from.y, 0.0f}, 0.0f, transform().parent());
    if (!shot) return;
    if (auto* flying = shot->GetComponent<Sting>()) {
        flying->Fire(to * (stingSpeed * Scale() / length));
        stings_.emplace_back(flying);
    }
    PlayLook(look.get(), "shoot", false);
}

void ShotBee::Update() {
    if (!attacking_) return;
    // Pruned before the aiming check, so destroyed stings also leave the list between aims.
    std::erase_if(stings_, [](const qb::Ref<Sting>& s) { return !s; });
    if (!aiming_) return;
    aimClock_ += qb::Time().deltaTime;
    FaceAim();
    qb::LineRenderer* line = aim.get();
    if (!line) return;
    // The aim line ends on the first solid thing in the way: what the sting will hit.
    const qb::Vec2 from = MuzzlePoint();
    const qb::Vec2 to = AimPoint() - from;
    const float length = to.Length();
    if (length < 1e-4f) return;
    const qb::Vec2 dir = to / length;
    const float reach = aimReach * Scale();
    qb::Vec2 end = from + dir * reach;
    const int bees = qb::Layers::NameToLayer("Bees");
    // The ray tests the layers that Bees collide with, or all layers when no such layer exists.
    const qb::LayerMask mask =
        bees >= 0 ? qb::Physics2D::GetLayerCollisionMask(bees) : qb::Physics2D::AllLayers;
    for (const qb::RaycastHit2D& hit : qb::Physics2D::RaycastAll(from, dir, reach, mask)) {
        // Triggers don't stop the line. The loop takes the first solid hit, so it relies on hits
        // being ordered nearest first.
        if (hit.collider->isTrigger()) continue;
        end = hit.point;
        break;
    }
    line->SetPositionCount(2);
    line->SetPosition(0, {from.x, from.y, 0.0f});
    line->SetPosition(1, {end.x, end.y, 0.0f});
    // It blinks faster as the shot nears.
    const float left = aimTime > 0.0f ? 1.0f - aimClock_ / aimTime : 0.0f;
    // The factor on the clock grows from 10 to 30 over the aim. Blink stays within 0 to 1, which
    // keeps the start alpha between 0.35 and 0.85.
    const float blink = 0.5f + 0.5f * std::cos(aimClock_ * (10.0f + 20.0f * (1.0f - left)));
    line->startColor.a = 0.35f + 0.5f * blink;
    line->endColor.a = line->startColor.a * 0.6f;
}

void ShotBee::FaceAim() {
    qb::GameObject* body = look.get();
    if (!body) return;
    const qb::Vec2 to = AimPoint() - transform().position().xy();
    if (to.SqrLength() < 1e-8f) return;
    // The rig looks along +x; aiming left it is mirrored rather than turned upside down.
    const bool leftward = to.x < 0.0f;
    // Using |x| keeps the angle within -90 to 90. For a dog at (-1, 1) it is 45; the mirrored rig
    // is then turned by -45 and points up and left.
    const float angle = std::atan2(to.y, std::abs(to.x)) * qb::kRad2Deg;
    qb::Transform& t = body->transform();
    const qb::Vec3 s = t.localScale();
    t.SetLocalScale({leftward ? -std::abs(s.x) : std::abs(s.x), s.y, s.z});
    t.SetLocalRotation(leftward ? -angle : angle);
}

void ShotBee::ShowAim(bool on) {
    if (qb::LineRenderer* line = aim.get()) {
        line->SetEnabled(on);
        // Clearing the points keeps the previous line from reappearing when the next aim enables
        // the renderer before Update redraws it.
        if (!on) line->SetPositionCount(0);
    }
}
