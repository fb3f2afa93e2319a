/*
 * Hands one layout's object lists and tuning values to the level scene's shared lcon and gcon, and
 * switches hedgehogs and BanRange objects between waiting and attack. FindLocationsOfTiles also
 * runs FitLengths, which stores the layout's scale in fitted_. Update stays idle while fitted_ is
 * 0 and afterwards refits the lengths when the scale changes.
 */
#include "level/MapController.h"

#include <cmath>

#include "drawing/DrawingManager.h"
#include "hazards/PushMachine.h"
#include "level/CustomLevel.h"
#include "level/GameController.h"
#include "level/LevelContainter.h"
#include "platform/anim/RigPlayer.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "progress/GameRules.h"
#include "progress/PrefManager.h"

namespace {

void PlayIdle(qb::GameObject& hedgehog, const char* animation) {
    if (auto* rig = hedgehog.GetComponentInChildren<qb::RigPlayer>(true)) {
        rig->SetAnimation(0, animation, true);
    }
}

}  // namespace

void MapController::FitLengths() {
    LevelContainter* lcon = LevelContainter::lcon;
    if (!lcon) return;
    // A scaled layout is drawn on at its scaled size (screen fitting leaves the layout at
    // its own size and fits the camera instead).
    fitted_ = std::abs(transform().lossyScale().x);
    // At scale 0.5 a _maxLength of 20 becomes 10. All three lengths share the factor, so their
    // order holds.
    lcon->maxLength = hardMode ? 0.0f : _maxLength * fitted_;
    lcon->fill3Star = _length3Star * fitted_;
    lcon->fill2Star = _length2Star * fitted_;
}

void MapController::Update() {
    if (fitted_ == 0.0f || std::abs(transform().lossyScale().x) == fitted_) return;
    FitLengths();
    if (DrawingManager::instance && LevelContainter::lcon) {
        // FitLengths writes only to lcon, so the drawing manager's own limit is renewed here.
        DrawingManager::instance->lenghLimit = LevelContainter::lcon->maxLength;
    }
}

void MapController::FindLocationsOfTiles() {
    LevelContainter* lcon = LevelContainter::lcon;
    GameController* gcon = GameController::gcon;
    if (!lcon) return;
    // Emptied first, so a repeated call does not double the entries.
    lcon->_beeBox.clear();
    lcon->_dogs.clear();
    lcon->blockStats.clear();
    lcon->blocksCanFallInMap.clear();

    for (const auto& hive : beeBoxes) {
        // Empty slots are dropped: with slot 0 empty, the hive in slot 1 becomes _beeBox[0].
        if (hive) lcon->_beeBox.push_back(hive);
    }
    for (const auto& spot : dogs) {
        if (spot) lcon->_dogs.push_back(spot);
    }
    if (gcon) {
        for (const auto& machine : machines) {
            if (machine) gcon->machines.push_back(machine);
        }
    }
    for (const auto& ref : blocksCanFall) {
        qb::Rigidbody2D* body = ref.get();
        if (!body) continue;
        // Both lists grow together, so one index finds a block and its stats.
        lcon->blocksCanFallInMap.emplace_back(&body->gameObject());
        lcon->blockStats.push_back(rigBody{body->mass(), body->gravityScale(), body->drag(),
                                           body->angularDrag(), body->constraints()});
    }

    lcon->beesInMap = numberOfBees;
    FitLengths();
    const int current = CustomLevel::RulesLevel();
    if (gcon) gcon->_setTime = GameRules::AttackSeconds(_timePlay, current);
    lcon->specialBees.clear();
    // With only shootBee and kingBee set, the list is Shot, King, and King belongs to the second
    // hive.
    if (shootBee) lcon->specialBees.push_back(SpecialBee::Shot);
    if (largeBee) lcon->specialBees.push_back(SpecialBee::Red);
    if (kingBee) lcon->specialBees.push_back(SpecialBee::King);
}

void MapController::_ActiveBlocks(bool activ) {
    qb::Runtime& rt = runtime();
    for (const auto& ref : hedgehog) {
        qb::GameObject* go = ref.get();
        if (!go) continue;
        if (!activ) {
            if (auto* body = go->GetComponent<qb::Rigidbody2D>()) rt.DestroyImmediate(body);
            PlayIdle(*go, "idle 2");
        } else {
            // A body still present is reused, so passing true twice adds no second one.
            auto* body = go->GetComponent<qb::Rigidbody2D>();
            if (!body) body = go->AddComponent<qb::Rigidbody2D>();
            body->SetBodyType(qb::RigidbodyType2D::Dynamic);
            body->SetCollisionDetectionMode(qb::CollisionDetectionMode2D::Continuous);
            PlayIdle(*go, "idle 1");
        }
    }
    for (const auto& ref : BanRange) {
        // Active only while the hedgehogs are held, hence the inverted flag.
        if (qb::GameObject* go = ref.get()) go->SetActive(!activ);
    }
}
