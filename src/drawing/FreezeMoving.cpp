/*
 * Switches the body between static and dynamic according to the shared `freeze` flag, but only
 * before the first line is drawn and while the manager allows it. Outside that phase Update
 * returns early and the body keeps the type it last had.
 */
#include "drawing/FreezeMoving.h"

#include "drawing/DrawingManager.h"
#include "level/GameController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"

bool FreezeMoving::freeze = false;

void FreezeMoving::Start() {
    rigiThis = gameObject().GetComponent<qb::Rigidbody2D>();
    drawingManager = runtime().Find("DrawingManager");
}

void FreezeMoving::Update() {
    const GameController* gcon = GameController::gcon;
    if (!gcon || gcon->playing || gcon->pausing || gcon->victory || gcon->prepare ||
        !gcon->DrewLines.empty()) {
        return;
    }
    if (!drawingManager || !rigiThis) return;
    const auto* manager = drawingManager->GetComponent<DrawingManager>();
    if (!manager || !manager->freezeWhileDrawing) return;
    const auto wanted = freeze ? qb::RigidbodyType2D::Static : qb::RigidbodyType2D::Dynamic;
    // Set only on a change, not every frame.
    if (rigiThis->bodyType() != wanted) rigiThis->SetBodyType(wanted);
}
