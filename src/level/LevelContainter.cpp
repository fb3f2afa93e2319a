/*
 * Builds the playable level under ObjContainter and takes it down again. CreateMap spawns the
 * chosen layout, fills its hives and dog spots, and enters the copies in the GameController's
 * lists, which the rest of the level reads. Bees and falling blocks start without active physics;
 * ActiveBlocks later gives the blocks their bodies, and ResetAll removes the layout.
 */
#include "level/LevelContainter.h"

#include <algorithm>

#include "characters/BeeController2.h"
#include "drawing/DrawingManager.h"
#include "level/CustomLevel.h"
#include "level/GameController.h"
#include "level/LevelLayouts.h"
#include "level/LevelRunRecord.h"
#include "level/MapController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/PrefManager.h"

LevelContainter* LevelContainter::lcon = nullptr;

namespace {

void HideSprite(qb::GameObject& go) {
    if (auto* sprite = go.GetComponent<qb::SpriteRenderer>()) sprite->SetEnabled(false);
}

}  // namespace

void LevelContainter::Awake() {
    lcon = this;
}

void LevelContainter::OnDestroy() {
    // Another instance may have registered itself meanwhile, and its entry must survive.
    if (lcon == this) lcon = nullptr;
}

// Gives the bee count for each of k hives; the counts need not add up to n. For n = 10 and k = 3,
// the first hive gets 10 - 3 = 7, the second 7 - 3 = 4, and the third stays at 4 because 4 is
// below 10 / 2. With no hives, or more than seven, the list is empty.
std::vector<int> LevelContainter::HiveDistribution(int n, int k) {
    std::vector<int> counts;
    if (k == 1) {
        counts.push_back(n);
    } else if (k >= 2 && k <= 7) {
        // The first test is made again for every hive, so hives keep getting n bees for
        // as long as the count has not changed (n < k).
        int c = n;
        for (int i = 0; i < k; ++i) {
            if (c == n) {
                c -= c / k;
            } else if (c < n / (k - 1)) {
                // stays
            } else {
                c -= c / (k - 1);
            }
            counts.push_back(c);
        }
    }
    return counts;
}

bool LevelContainter::CreateMap(bool /*hard*/) {
    loadError_.clear();
    GameController* gcon = GameController::gcon;
    if (gcon) {
        // The spawn methods append to these lists, so entries from an earlier build have to go
        // first.
        gcon->targets.clear();
        gcon->Enemies.clear();
    }

    const PrefManager* pref = PrefManager::pref;
    const std::vector<qb::Template>* layouts = pref ? &pref->Maps : nullptr;
    // A custom level takes precedence and can be played even when no layouts are installed.
    const CustomLevel::Play* custom = CustomLevel::Current();
    if (!custom && (!layouts || layouts->empty())) {
        loadError_ = "no level layouts are installed";
        return false;
    }
    if (!ObjContainter) {
        loadError_ = "the level scene has no layout container";
        return false;
    }
    int index = 0;
    const qb::Template* source = custom ? &custom->layout : nullptr;
    if (!source) {
        const int count = static_cast<int>(layouts->size());
        // Keeps the level number within the installed layouts: with 50 of them, level 60 uses
        // index 49 and level 0 uses index 0.
        index = std::max(1, std::min(pref->CurrentLevel(), count)) - 1;
        source = &(*layouts)[static_cast<size_t>(index)];
    }
    qb::GameObject* layout = source->Spawn(&ObjContainter->transform());
    if (!layout) {
        loadError_ = LevelLayouts::LastError();
        return false;
    }
    currentMap = layout->GetComponent<MapController>();
    if (!currentMap) {
        loadError_ = "the layout of level " + std::to_string(index + 1) + " has no MapController";
        // Removed at once, so the unusable layout does not stay behind as the container's child.
        runtime().DestroyImmediate(layout);
        return false;
    }

    currentMap->FindLocationsOfTiles();
    HideSprite(*layout);

    specials.clear();
    // Kinds and hives are paired by index up to the shorter list. This runs before the bees are
    // spawned, because in a hive without children a bee would otherwise become child 0 and be
    // taken as the special's place.
    for (size_t k = 0; k < specialBees.size() && k < _beeBox.size(); ++k) {
        if (!_beeBox[k]) continue;
        qb::Transform& hive = _beeBox[k]->transform();
        if (hive.childCount() > 0) spawnSpecial(specialBees[k], &hive.GetChild(0)->gameObject());
    }

    const std::vector<int> perHive = HiveDistribution(beesInMap, static_cast<int>(_beeBox.size()));
    // perHive is either empty or as long as _beeBox, so the index stays in range.
    for (size_t i = 0; i < perHive.size(); ++i) {
        if (_beeBox[i]) spawnBeeInBox(_beeBox[i].get(), perHive[i]);
    }

    for (const auto& spot : _dogs) {
        if (spot) spawnDog(spot.get());
    }

    currentMap->_ActiveBlocks(false);
    // Takes the bodies off the falling blocks, so they hang still until ActiveBlocks.
    fixBlocks(false);

    if (DrawingManager::instance) DrawingManager::instance->lenghLimit = maxLength;

    if (LevelRunRecord* record = LevelRunRecord::For(gcon)) {
        // Zeros come first, so each hive has an entry even when perHive is empty.
        record->bees.assign(_beeBox.size(), 0);
        for (size_t i = 0; i < perHive.size(); ++i)
            record->bees[i] = perHive[i];
        record->dogs = gcon ? static_cast<int>(gcon->targets.size()) : 0;
    }
    return true;
}

void LevelContainter::spawnBeeInBox(qb::GameObject* boxBee, int numberSpawn) {
    // Ids start at 1 in each hive, so bees of different hives can share one.
    for (int i = 0; i < numberSpawn; ++i)
        spawnBee(boxBee, i + 1, i);
}

void LevelContainter::spawnBee(qb::GameObject* parentObj, int id, int /*idBox*/) {
    if (!parentObj) return;
    qb::GameObject* copy = bee.Spawn(&parentObj->transform());
    if (!copy) return;
    if (auto* controller = copy->GetComponent<BeeController2>()) {
        const auto* look = parentObj->GetComponent<qb::SpriteRenderer>();
        controller->left = look && look->flipX;
        controller->_idBee = id;
    }
    // Keeps the bee out of the physics while it waits in its hive.
    if (auto* body = copy->GetComponent<qb::Rigidbody2D>()) body->SetSimulated(false);
    if (GameController::gcon) GameController::gcon->Enemies.emplace_back(copy);
}

void LevelContainter::spawnDog(qb::GameObject* parentObj) {
    if (!parentObj) return;
    qb::GameObject* copy = dog.Spawn(&parentObj->transform());
    if (!copy) return;
    copy->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    HideSprite(*parentObj);
    if (GameController::gcon) GameController::gcon->targets.emplace_back(copy);
}

void LevelContainter::spawnSpecial(SpecialBee which, qb::GameObject* parentObj) {
    if (!parentObj) return;
    const qb::Template* kind = nullptr;
    switch (which) {
        case SpecialBee::Red:
            kind = &redBee;
            break;
        case SpecialBee::King:
            kind = &kingBee;
            break;
        case SpecialBee::Shot:
            kind = &shotBee;
            break;
        case SpecialBee::None:
            break;
    }
    if (!kind) return;
    qb::GameObject* copy = kind->Spawn(&parentObj->transform());
    // Specials go into their own list, not into Enemies.
    if (copy) specials.emplace_back(copy);
    // A flying special bee leaves to the side its hive sends its bees.
    if (auto* controller = copy ? copy->GetComponent<BeeController2>() : nullptr) {
        // parentObj is the hive's first child, so the sprite that gives the side is one level up.
        const qb::Transform* hive = parentObj->transform().parent();
        const auto* look = hive ? hive->gameObject().GetComponent<qb::SpriteRenderer>() : nullptr;
        controller->left = look && look->flipX;
        controller->FaceSide();
    }
}

// Stats are matched to blocks by index, so both lists must keep the same order. A block without a
// stats entry keeps the new body's default values.
void LevelContainter::fixBlocks(bool activ) {
    if (blocksCanFallInMap.empty()) return;
    qb::Runtime& rt = runtime();
    for (size_t i = 0; i < blocksCanFallInMap.size(); ++i) {
        qb::GameObject* block = blocksCanFallInMap[i].get();
        if (!block) continue;
        auto* body = block->GetComponent<qb::Rigidbody2D>();
        if (!activ) {
            if (body) rt.DestroyImmediate(body);
            continue;
        }
        // An existing body is reused, so a repeated call does not add a second one.
        if (!body) body = block->AddComponent<qb::Rigidbody2D>();
        if (i < blockStats.size()) {
            body->SetMass(blockStats[i].mass);
            body->SetGravityScale(blockStats[i].gravity);
            body->SetDrag(blockStats[i].drag);
            body->SetAngularDrag(blockStats[i].angularDrag);
            body->SetConstraints(blockStats[i].constraints);
        }
        // Continuous detection keeps a fast block from passing through thin colliders between two
        // physics steps.
        body->SetCollisionDetectionMode(qb::CollisionDetectionMode2D::Continuous);
    }
}

void LevelContainter::ActiveBlocks() {
    if (currentMap) currentMap->_ActiveBlocks(true);
    fixBlocks(true);
}

void LevelContainter::ResetAll() {
    if (!ObjContainter || ObjContainter->transform().childCount() == 0) return;
    // Immediate, so the layout is already gone when this returns.
    runtime().DestroyImmediate(&ObjContainter->transform().GetChild(0)->gameObject());
}
