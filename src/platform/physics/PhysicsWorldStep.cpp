// One physics step: poses written into Box2D before it, read back after it, parents first.
// Both visit what changed: before the step the objects game code moved (their transforms
// are watched), bodies with a move to apply and awake bodies with frozen axes; after it
// the bodies awake before or after the step.
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/physics/Box2DTimer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"

namespace qb {

namespace {

bool NearPosition(Vec2 p, b2Vec2 q) {
    const float tol = 1e-5f * (1.0f + std::max(std::fabs(p.x), std::fabs(p.y)));
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

bool NearAngle(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a));
}

}  // namespace

void PhysicsWorldImpl::Step(float dt) {
    Flush();
    SyncBeforeStep(dt);
    Flush();
    for (size_t i = 0; i < joints_.size();) {
        auto* j = static_cast<TargetJoint2D*>(runtime.Resolve(joints_[i]));
        if (!j) {
            joints_.erase(joints_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The spring follows the body's current mass, which game code may change any time.
        UpdateJointSpring(*j);
        ++i;
    }
    begins_.clear();
    stepping_ = true;
    if (timeBox2dSteps) {
        world.Step(dt, owner.velocityIterations, owner.positionIterations);
    } else {
        const Box2DTimersOff noProfiling;
        world.Step(dt, owner.velocityIterations, owner.positionIterations);
    }
    stepping_ = false;
    SyncAfterStep();
    CollectContacts();
    DeliverEvents();
}

void PhysicsWorldImpl::QueueSync(BodyRecord& rec) {
    if (rec.queued) return;
    rec.queued = true;
    queuedRecords_.push_back(&rec);
}

bool PhysicsWorldImpl::OnWatchedTransformChanged(Transform& t) {
    if (writing_) {
        // The pose being written back moves the body's object and colliders the way Box2D
        // already has them; objects further down are looked at in the next sync.
        const GameObject* go = &t.gameObject();
        if (go == writing_->go) return false;
        for (const Collider2D* c : writing_->colliders) {
            if (&c->gameObject() == go) return false;
        }
    }
    movedObjects_.push_back(t.gameObject().handle());
    return true;
}

void PhysicsWorldImpl::SyncBeforeStep(float dt) {
    syncList_.clear();
    // posed: the record's pose, colliders and layers are looked at, not only its velocities.
    auto add = [this](BodyRecord* rec, bool posed) {
        if (!rec) return;
        rec->syncPose = rec->syncPose || posed;
        if (rec->synced) return;
        rec->synced = true;
        syncList_.push_back(rec);
    };
    for (BodyRecord* rec : queuedRecords_) {
        rec->queued = false;
        add(rec, false);
    }
    queuedRecords_.clear();
    for (BodyRecord* rec : constrained_) {
        // A sleeping body has no velocity to take out.
        if (rec->body->IsAwake()) add(rec, false);
    }
    for (const Handle h : movedObjects_) {
        auto* go = static_cast<GameObject*>(runtime.Resolve(h));
        if (!go) continue;
        go->transform().SetChangeNoted(false);
        if (const Rigidbody2D* rb = go->GetComponent<Rigidbody2D>()) add(rb->record_, true);
        if (auto it = staticRecords_.find(h); it != staticRecords_.end()) add(it->second, true);
        for (const Collider2D* c : go->GetComponents<Collider2D>())
            add(c->attached_, true);
    }
    movedObjects_.clear();
    if (const uint64_t layerChanges = ObjectLayer::changes(); layerChanges != seenLayerChanges_) {
        seenLayerChanges_ = layerChanges;
        for (auto& rec : records_)
            add(rec.get(), true);
    }
    // In the order of the records, as Box2D's broad phase sees the moves in this order.
    std::sort(syncList_.begin(), syncList_.end(),
              [](const BodyRecord* a, const BodyRecord* b) { return a->index < b->index; });
    for (BodyRecord* rec : syncList_)
        SyncRecord(*rec, dt);
    for (BodyRecord* rec : syncList_) {
        // A disabled body keeps its move for when it is enabled again.
        if (rec->hasMovePosition || rec->hasMoveRotation) QueueSync(*rec);
    }
}

void PhysicsWorldImpl::SyncPose(BodyRecord& rec) {
    rec.syncPose = false;
    const Transform& t = rec.go->transform();
    b2Body* body = rec.body;
    if (t.version() != rec.syncedVersion) {
        // Game code moved the object (or an ancestor): the body jumps there.
        rec.syncedVersion = t.version();
        const Vec2 p = t.position().xy();
        const float angle = t.rotation() * kDeg2Rad;
        if (!NearPosition(p, body->GetPosition()) || !NearAngle(angle, body->GetAngle())) {
            body->SetTransform(ToB2(p), angle);
            rec.writtenPos = ToB2(p);
            rec.writtenAngle = angle;
            if (rec.freezeAxes) UpdateFreeze(rec, true);
            if (body->GetType() == b2_staticBody) {
                WakeAround(rec);
            } else {
                body->SetAwake(true);
            }
        }
    }
    for (Collider2D* c : rec.colliders) {
        const Transform& ct = c->transform();
        if (ct.version() != c->syncedVersion_) {
            c->syncedVersion_ = ct.version();
            if (!c->dirty_ && !RelativeAffine(*c, rec).Near(c->shapeXf_)) MarkDirty(*c);
        }
        if (c->gameObject().layer != c->builtLayer_) UpdateFixtureFlags(*c);
    }
}

void PhysicsWorldImpl::SyncRecord(BodyRecord& rec, float dt) {
    b2Body* body = rec.body;
    if (rec.syncPose) SyncPose(rec);
    Rigidbody2D* rb = RigidbodyOf(rec);
    if (!rb || !body->IsEnabled()) return;
    const b2BodyType type = body->GetType();
    if (rec.hasMovePosition) {
        rec.hasMovePosition = false;
        if (type == b2_staticBody || rec.freezeAxes == 3) {
            body->SetTransform(rec.movePosition, body->GetAngle());
            if (rec.freezeAxes) UpdateFreeze(rec, true);
        } else if (dt > 0.0f) {
            rec.savedVelocity = body->GetLinearVelocity();
            rec.restoreVelocity = true;
            body->SetLinearVelocity((1.0f / dt) * (rec.movePosition - body->GetPosition()));
            body->SetAwake(true);
        }
    }
    if (rec.hasMoveRotation) {
        rec.hasMoveRotation = false;
        if (type == b2_staticBody) {
            body->SetTransform(body->GetPosition(), rec.moveAngle);
        } else if (dt > 0.0f && !rb->freezeRotation()) {
            rec.savedAngularVelocity = body->GetAngularVelocity();
            rec.restoreAngularVelocity = true;
            body->SetAngularVelocity((rec.moveAngle - body->GetAngle()) / dt);
            body->SetAwake(true);
        }
    }
    if (rb->freezeRotation() && body->GetAngularVelocity() != 0.0f) body->SetAngularVelocity(0);
    if (rec.freezeAxes) {
        b2Vec2 v = body->GetLinearVelocity();
        if (rec.freezeAxes & 1u) v.x = 0.0f;
        if (rec.freezeAxes & 2u) v.y = 0.0f;
        body->SetLinearVelocity(v);
    }
}

void PhysicsWorldImpl::SortWriteOrder() {
    writeOrderDirty_ = false;
    writeOrder_.clear();
    for (auto& rec : records_) {
        if (rec->isImplicitStatic()) continue;
        if (GameObject* go = ObjectOf(*rec)) rec->depth = DepthOf(go->transform());
        writeOrder_.push_back(rec.get());
    }
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
}

void PhysicsWorldImpl::SyncAfterStep() {
    if (writeOrderDirty_) SortWriteOrder();
    bool parentWritten = false;  // a pose written in this loop moved objects below it
    for (BodyRecord* rec : writeOrder_) {
        b2Body* body = rec->body;
        // Box2D moves awake bodies only, and a body it wakes stays awake for the step: one
        // asleep before and after the step, not synced and below no written parent, is
        // where it was.
        const bool awake = body->IsAwake();
        if (!awake && !rec->wasAwake && !rec->synced && !(parentWritten && rec->depth > 0))
            continue;
        rec->wasAwake = awake;
        if (rec->restoreVelocity) {
            rec->restoreVelocity = false;
            body->SetLinearVelocity(rec->savedVelocity);
        }
        if (rec->restoreAngularVelocity) {
            rec->restoreAngularVelocity = false;
            body->SetAngularVelocity(rec->savedAngularVelocity);
        }
        if (rec->freezeAxes && body->IsEnabled()) {
            // The pin is solved iteratively; take out what drift is left.
            b2Vec2 p = body->GetPosition();
            b2Vec2 v = body->GetLinearVelocity();
            if (rec->freezeAxes & 1u) p.x = rec->frozenPos.x, v.x = 0.0f;
            if (rec->freezeAxes & 2u) p.y = rec->frozenPos.y, v.y = 0.0f;
            if (p != body->GetPosition()) body->SetTransform(p, body->GetAngle());
            body->SetLinearVelocity(v);
        }
        GameObject* go = ObjectOf(*rec);
        if (!go) continue;
        Transform& t = go->transform();
        const b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        // An ancestor written earlier in this loop changes the version too: put the body's
        // own pose back so that children keep their simulated pose.
        if (p == rec->writtenPos && angle == rec->writtenAngle && t.version() == rec->syncedVersion)
            continue;
        // Not reported: the body's own object moves as Box2D has it.
        writing_ = rec;
        const bool noted = t.changeNoted();
        t.SetChangeNoted(true);
        t.SetPose2D(FromB2(p), angle * kRad2Deg);
        t.SetChangeNoted(noted);
        writing_ = nullptr;
        if (!t.children().empty()) parentWritten = true;
        rec->writtenPos = p;
        rec->writtenAngle = angle;
        rec->syncedVersion = t.version();
        for (Collider2D* c : rec->colliders)
            c->syncedVersion_ = c->transform().version();
    }
    for (BodyRecord* rec : syncList_)
        rec->synced = false;
    syncList_.clear();
}

}  // namespace qb
