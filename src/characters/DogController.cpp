/*
 * Runs a dog from level start to death. CheckSkin dresses and resets it, SetStates gives it a body
 * that can fall, and contacts, triggers and CheckHit then lead to one of the deaths, which end in
 * loseGame telling the GameController. The flags alive, behit, bedie and swiming are shared by
 * these methods and decide which events still count. Looks go through Show to ChangeDogFace, which
 * calls back SetFaceNearBee for a near bee; from then on FixedUpdate moves the pupils towards
 * beeTarget.
 */
#include "characters/DogController.h"

#include "characters/BeeController2.h"
#include "characters/ChangeDogFace.h"
#include "level/GameController.h"
#include "platform/anim/RigAnimator.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

// Passes false for the first change, so asking again for the current state costs nothing and does
// not restart its animation. Without a ChangeDogFace only the state is recorded, which keeps the
// logic running with no change of look.
void DogController::Show(StateDog state) {
    const GameController* gcon = GameController::gcon;
    if (gcon && gcon->changeFace) {
        gcon->changeFace->ChangeDFace(this, state, false);
    } else {
        currentState = state;
    }
}

void DogController::CheckSkin() {
    const GameController* gcon = GameController::gcon;
    // Forced as a first change because currentState already starts as Idle; an ordinary request
    // would be taken for a repeat and the face sprite would never be put on.
    if (gcon && gcon->changeFace) gcon->changeFace->ChangeDFace(this, StateDog::Idle, true);
    alive = true;
    eyeFollowing = false;
    behit = false;
    bedie = false;
    swiming = false;
    enemieNear = false;

    // The face layout comes with the skin data; without it the template's layout stays.
    const ChangeDogFace* skins = gcon ? gcon->changeFace.get() : nullptr;
    // A non-null skins implies a non-null gcon, so the short circuit also guards the read of
    // DogSkin.
    const bool wholeLeftEye = skins && skins->HasWholeLeftEye(gcon->DogSkin);
    if (qb::GameObject* pupil = eyeL.get()) {
        if (auto* sprite = pupil->GetComponent<qb::SpriteRenderer>()) {
            sprite->maskInteraction = wholeLeftEye ? qb::SpriteMaskInteraction::VisibleOutsideMask
                                                   : qb::SpriteMaskInteraction::VisibleInsideMask;
        }
    }
    if (qb::GameObject* rest = middleEyeL.get()) {
        const float scale = wholeLeftEye ? skins->wholeLeftEyeScale : 1.0f;
        rest->transform().SetLocalScale({scale, scale, 0.0f});
    }

    // The pupils' reach grows with the dog: a scale of 2 gives 0.1. It is a world distance, since
    // MovePupil works on world positions.
    limit1 = limit2 = 0.05f * transform().localScale().x;

    // The rest points have to be placed before the pupils, which copy their local positions
    // further down.
    if (skins) {
        const qb::Vec2 socket = skins->eyeHolePosition;
        const float rest = skins->eyeRestOffset;
        if (qb::GameObject* o = eyeHole.get())
            o->transform().SetLocalPosition({socket.x, socket.y, 0.0f});
        if (qb::GameObject* o = middleEyeR.get())
            o->transform().SetLocalPosition({rest, 0.0f, 0.0f});
        if (qb::GameObject* o = middleEyeL.get())
            o->transform().SetLocalPosition({-rest, 0.0f, 0.0f});
    }
    if (qb::RigAnimator* rig = skeleton.get()) {
        rig->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    if (qb::GameObject* o = hitboxDog.get()) o->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (qb::GameObject* pupil = eyeR.get()) {
        if (const qb::GameObject* rest = middleEyeR.get()) {
            pupil->transform().SetLocalPosition(rest->transform().localPosition());
        }
    }
    if (qb::GameObject* pupil = eyeL.get()) {
        if (const qb::GameObject* rest = middleEyeL.get()) {
            pupil->transform().SetLocalPosition(rest->transform().localPosition());
        }
    }
    if (qb::GameObject* o = face.get(); o && skins) {
        const qb::Vec2 move = skins->faceOffset;
        // Added to the face's current place rather than set, so each call of CheckSkin moves the
        // face by the offset again. It is meant to run once per built dog.
        o->transform().SetLocalPosition(o->transform().localPosition() +
                                        qb::Vec3{move.x, move.y, 0.0f});
    }
}

void DogController::SetStates() {
    if (qb::GameObject* zone = cantDraw.get()) zone->SetActive(false);
    qb::Rigidbody2D* b = gameObject().GetComponent<qb::Rigidbody2D>();
    // A body that the dog already has is reused, and the settings below are applied to it either
    // way.
    if (!b) b = gameObject().AddComponent<qb::Rigidbody2D>();
    body = b;
    b->SetCollisionDetectionMode(qb::CollisionDetectionMode2D::Continuous);
    b->SetMass(1.0f);
    b->SetConstraints(qb::RigidbodyConstraints2D::None);
    const GameController* gcon = GameController::gcon;
    b->SetGravityScale(gcon ? gcon->_Gravity : 1.0f);
    SetIdle();
}

void DogController::SetIdle() {
    if (behit || !alive) return;
    const GameController* gcon = GameController::gcon;
    if (gcon && gcon->victory) return;
    Show(StateDog::Idle);
}

bool DogController::SetFaceNear(float range) {
    const auto* sprite = gameObject().GetComponent<qb::SpriteRenderer>();
    const float width = sprite ? sprite->size.x : 0.0f;
    // The limit is strict: a sprite 1.5 wide makes 2.9 near and 3.0 far. Without a sprite the
    // width is 0 and no distance counts as near.
    if (range < 2.0f * width) {
        // Needed before Show: if the dog already looks at bees, Show stops at the repeat and
        // SetFaceNearBee does not run, so this call is what renews the target.
        checkNearestBee();
        Show(StateDog::NearEnemies);
        return true;
    }
    return false;
}

void DogController::checkNearestBee() {
    const GameController* gcon = GameController::gcon;
    if (!gcon) return;
    const qb::Vec3 position = transform().position();
    float best = 0.0f;
    for (const auto& ref : gcon->Enemies) {
        const qb::GameObject* bee = ref.get();
        if (!bee) continue;
        const qb::Vec3 at = bee->transform().position();
        const float distance = qb::Vec3::Distance(at, position);
        // A best of 0 stands for no bee measured yet. Distances 4, 2.5 and 3 leave best at 2.5 and
        // the target at the second bee. With no bee left in the list, beeTarget keeps its earlier
        // value.
        if (best == 0.0f || distance < best) {
            best = distance;
            beeTarget = at;
        }
    }
}

void DogController::SetFaceNearBee(const std::string& dEyeHole, const std::string& dEyeL,
                                   const std::string& dEyeR) {
    if (qb::GameObject* socket = eyeHole.get()) {
        socket->SetActive(!swiming);
        auto* sprite = socket->GetComponent<qb::SpriteRenderer>();
        // The socket's sprite stands for the whole set: when it already matches, the mask and both
        // pupils are taken to match too and are not touched.
        if (sprite && sprite->sprite != dEyeHole) {
            sprite->sprite = dEyeHole;
            if (auto* mask = socket->GetComponent<qb::SpriteMask>()) mask->sprite = dEyeHole;
            if (qb::GameObject* pupil = eyeL.get()) {
                if (auto* s = pupil->GetComponent<qb::SpriteRenderer>()) s->sprite = dEyeL;
            }
            if (qb::GameObject* pupil = eyeR.get()) {
                if (auto* s = pupil->GetComponent<qb::SpriteRenderer>()) s->sprite = dEyeR;
            }
        }
    }
    eyeFollowing = true;
    checkNearestBee();
}

void DogController::ChangeFaceDog(const std::string& dface) {
    if (qb::GameObject* o = face.get()) {
        if (auto* sprite = o->GetComponent<qb::SpriteRenderer>()) sprite->sprite = dface;
    }
    if (qb::GameObject* o = hitboxDog.get()) {
        if (auto* sprite = o->GetComponent<qb::SpriteRenderer>()) sprite->sprite = dface;
    }
}

void DogController::MovePupil(qb::GameObject* pupil, const qb::GameObject* rest, float limit,
                              float step) {
    if (!pupil || !rest) return;
    const qb::Vec3 center = rest->transform().position();
    const qb::Vec3 toBee = beeTarget - center;
    const float distance = toBee.Length();
    // A bee practically on the rest point has no usable direction; the zero vector then makes the
    // rest point itself the goal.
    const qb::Vec3 direction = distance > 1e-5f ? toBee * (1.0f / distance) : qb::Vec3{};
    // For a rest point at (0, 0), a bee at (3, 4) and a limit of 0.05, the goal is (0.03, 0.04). A
    // pupil starting at the rest point with a step of 0.02 covers 0.4 of the way, to (0.012,
    // 0.016).
    const qb::Vec3 goal = center + direction * limit;
    const qb::Vec3 from = pupil->transform().position();
    const qb::Vec3 left = goal - from;
    const float remaining = left.Length();
    pupil->transform().SetPosition(
        remaining <= step || remaining == 0.0f ? goal : from + left * (step / remaining));
}

void DogController::FixedUpdate() {
    const GameController* gcon = GameController::gcon;
    if (!gcon || !gcon->playing || !alive || !eyeFollowing || behit || swiming) return;
    // Used directly as a distance, so the pupils travel at one world unit per second.
    const float step = qb::Time().fixedDeltaTime;
    MovePupil(eyeL.get(), middleEyeL.get(), limit1, step);
    MovePupil(eyeR.get(), middleEyeR.get(), limit2, step);
}

void DogController::CheckHit() {
    const GameController* gcon = GameController::gcon;
    if (alive && gcon && gcon->playing) StartSequence(dying(true));
}

void DogController::OnTriggerEnter2D(qb::Collider2D& other) {
    const GameController* gcon = GameController::gcon;
    if (!alive || (gcon && gcon->victory)) return;
    const std::string& t = other.gameObject().tag;
    // The tag must pass the check against tagDie first, so poison water and lava kill only when
    // that check accepts them too.
    if (!BeeController2::_checkInit(t, tagDie)) return;
    if (t == "PoiWater" || t == "Lava") {
        poiDead();
    } else {
        StartSequence(dying(false));
    }
}

void DogController::OnCollisionEnter2D(const qb::Collision2D& collision) {
    const GameController* gcon = GameController::gcon;
    if (!alive || (gcon && gcon->victory) || !collision.collider) return;
    const std::string& t = collision.collider->gameObject().tag;
    // Spikes kill on contact whatever tagDie holds.
    if (BeeController2::_checkInit(t, tagDie) || t == "Spikes") StartSequence(dying(false));
}

// A sting shows the hurt look, waits 0.25 s, shows the second hurt look and starts loseGame, so
// the loss comes about 0.5 s after the hit. Other deaths show their look at once and lose after
// 0.25 s. The body is frozen in both cases, so the dog stays where it died.
qb::Sequence DogController::dying(bool getHit) {
    if (qb::Rigidbody2D* b = body.get()) b->SetConstraints(qb::RigidbodyConstraints2D::FreezeAll);
    if (getHit) {
        alive = false;
        if (!behit) {
            behit = true;
            Show(StateDog::BeHit);
        }
        co_await qb::Wait(0.25);
        // If bedie is set by now, another death has chosen the look and it is kept.
        if (!bedie) Show(StateDog::DieHit);
        StartSequence(loseGame(0.25f));
    } else if (!bedie) {
        // Set at once so that a second deadly contact finds it and does not start another
        // loseGame.
        bedie = true;
        alive = false;
        behit = true;
        Show(StateDog::Die);
        StartSequence(loseGame(0.25f));
    }
}

// Does not check alive itself; the trigger handler has done so. Unlike dying, it leaves the body's
// constraints alone, so the body is not frozen here.
void DogController::poiDead() {
    const GameController* gcon = GameController::gcon;
    if (gcon && gcon->victory) return;
    bedie = true;
    alive = false;
    behit = true;
    Show(StateDog::DiePoi);
    StartSequence(loseGame(0.25f));
}

void DogController::setDrowning(bool on) {
    const GameController* gcon = GameController::gcon;
    // A hurt or dead dog keeps its look and its swimming flag, whether it enters or leaves the
    // water.
    if ((gcon && gcon->victory) || !alive || behit || bedie) return;
    swiming = on;
    if (on) {
        Show(StateDog::Drowning);
    } else if (!enemieNear) {
        Show(StateDog::Idle);
    }
}

qb::Sequence DogController::loseGame(float time) {
    co_await qb::Wait(time);
    // The controller is read after the wait, not before, so the call goes to the one that exists
    // at that moment, or to none.
    if (GameController* gcon = GameController::gcon) gcon->LoseGame();
}
