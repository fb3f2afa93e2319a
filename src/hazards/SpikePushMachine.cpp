/*
 * Turns contacts with the drawn line into writes to the machine's `speedPush`, which
 * PushMachine::FixedUpdate reads on its next run.
 */
#include "hazards/SpikePushMachine.h"

#include "hazards/PushMachine.h"
#include "level/GameController.h"
#include "platform/physics/Collider2D.h"

namespace {

bool IsLine(const std::string& tag) {
    return tag == "Drawing" || tag == "OnDraw";
}

}  // namespace

void SpikePushMachine::Start() {
    if (!parent) parent = gameObject().GetComponentInParent<PushMachine>();
}

void SpikePushMachine::OnTriggerEnter2D(qb::Collider2D& other) {
    SetSpeed(other, 0.1f);
}

// Repeats the slow-down while contact lasts, so one line collider leaving cannot keep full speed
// while another still touches.
void SpikePushMachine::OnTriggerStay2D(qb::Collider2D& other) {
    SetSpeed(other, 0.1f);
}

void SpikePushMachine::OnTriggerExit2D(qb::Collider2D& other) {
    SetSpeed(other, 1.0f);
}

void SpikePushMachine::SetSpeed(const qb::Collider2D& other, float fraction) {
    const GameController* gcon = GameController::gcon;
    if (!gcon || !gcon->playing || !IsLine(other.tag())) return;
    PushMachine* machine = parent.get();
    if (!machine) return;
    // Works from `firstSpeed`, so repeated calls do not compound: 3 becomes 0.3 and stays 0.3.
    machine->speedPush = fraction == 1.0f ? machine->firstSpeed : machine->firstSpeed / 10.0f;
}
