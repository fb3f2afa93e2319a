/*
 * Lays the guide line on its anchors, copies its points into `positions` and then runs the pointer
 * along them backwards. FixedUpdate moves the pointer and counts `index` down; at the first point
 * it hands over to Pause(), which puts the pointer back and sets `moving` again.
 */
#include "hazards/TutorialLine.h"

#include <algorithm>

#include "level/GameController.h"
#include "platform/core/Runtime.h"
#include "platform/render/LineRenderer.h"

namespace {

// Moves `from` straight towards `to` by at most `maxStep`, never past it.
qb::Vec3 MoveTowards(qb::Vec3 from, qb::Vec3 to, float maxStep) {
    const qb::Vec3 d = to - from;
    const float distance = d.Length();
    if (distance <= maxStep || distance == 0.0f) return to;
    // Scales the offset to the step's length: at distance 5 with a step of 2, the pointer covers
    // 2/5 of the way.
    return from + d * (maxStep / distance);
}

}  // namespace

void TutorialLine::Start() {
    qb::LineRenderer* line = lineRenderer.get();
    if (line) {
        for (int i = 0; i < line->positionCount(); ++i) {
            const size_t k = static_cast<size_t>(i);
            if (k < PosPoints.size() && PosPoints[k]) {
                line->SetPosition(i, qb::Vec3(PosPoints[k]->transform().position().xy(), 0.0f));
            }
        }
        // Copies no more points than both sides hold, so a longer line is followed along its first
        // four points only.
        const int n = std::min<int>(line->positionCount(), static_cast<int>(positions.size()));
        for (int i = 0; i < n; ++i)
            positions[static_cast<size_t>(i)] = line->GetPosition(i);
    }
    pos = &positions;
    moving = true;
    index = static_cast<int>(pos->size()) - 1;
    if (qb::GameObject* pointer = objectToMove.get()) {
        pointer->transform().SetPosition((*pos)[static_cast<size_t>(index)]);
    }
}

void TutorialLine::FixedUpdate() {
    const GameController* gcon = GameController::gcon;
    if (gcon && (gcon->playing || gcon->victory)) return;
    if (!gameObject().activeInHierarchy() || !moving) return;
    qb::GameObject* pointer = objectToMove.get();
    if (!pointer) return;
    qb::Transform& t = pointer->transform();
    const qb::Vec3 goal = (*pos)[static_cast<size_t>(index)];
    t.SetPosition(MoveTowards(t.position(), goal, speed * runtime().clock().fixedDeltaTime));
    const qb::Vec3 left = goal - t.position();
    // Compares squared lengths: 1e-10 stands for a distance of 0.00001 units.
    if (left.x * left.x + left.y * left.y + left.z * left.z >= 1e-10f) return;
    // Tests the old value and then decrements, so `index` is -1 inside the branch until it is
    // reset to 3 below. `moving` is cleared to keep the pointer still during the pause.
    if (index-- == 0) {
        moving = false;
        index = static_cast<int>(pos->size()) - 1;
        StartSequence(Pause());
    }
}

qb::Sequence TutorialLine::Pause() {
    co_await qb::Wait(0.15);
    // Looked up again after the wait, since the pointer may have gone meanwhile.
    if (qb::GameObject* pointer = objectToMove.get()) {
        pointer->transform().SetPosition((*pos)[static_cast<size_t>(index)]);
    }
    moving = true;
}
