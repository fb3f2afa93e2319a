// The level scene's assembler: copies the selected layout into the scene, spawns the dogs
// and bees, hands the tuning values on and keeps the layout frozen until the attack.
#pragma once

#include <string>
#include <vector>

#include "level/SpecialBee.h"
#include "level/rigBody.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

class MapController;

class LevelContainter : public qb::Component {
  public:
    /// The assembler of the current level scene; null when none exists.
    static LevelContainter* lcon;

    qb::Ref<qb::GameObject> ObjContainter;  // parent of the layout copy
    qb::Template bee;
    qb::Template dog;
    qb::Template shotBee;
    qb::Template kingBee;
    qb::Template redBee;
    std::vector<qb::Ref<qb::GameObject>> blocksCanFallInMap;
    std::vector<rigBody> blockStats;
    qb::Ref<MapController> currentMap;
    std::vector<qb::Ref<qb::GameObject>> _beeBox;
    std::vector<qb::Ref<qb::GameObject>> _dogs;
    int beesInMap = 0;
    float fill3Star = 0.0f;
    float fill2Star = 0.0f;
    float maxLength = 0.0f;
    // The level's special bees in the order Shot, Red, King; the k-th waits on the first
    // child of the k-th hive.
    std::vector<SpecialBee> specialBees;
    std::vector<qb::Ref<qb::GameObject>> specials;  // the spawned ones, in that order

    /// On creation: registers as `lcon`.
    void Awake() override;
    /// When destroyed: clears `lcon` if it still points here. Must not start sequences.
    void OnDestroy() override;

    /// Builds the level of the selected level number. Returns false, with the reason in
    /// loadError(), when the layout could not be built; nothing of it is left in the scene.
    bool CreateMap(bool hard);
    void spawnBeeInBox(qb::GameObject* boxBee, int numberSpawn);
    void spawnBee(qb::GameObject* parentObj, int id, int idBox);
    void spawnDog(qb::GameObject* parentObj);
    void spawnSpecial(SpecialBee which, qb::GameObject* parentObj);
    /// Takes the falling blocks' bodies away (false) or gives them back (true).
    void fixBlocks(bool activ);
    /// Releases the layout for the attack.
    void ActiveBlocks();
    /// Destroys the current layout copy at once.
    void ResetAll();

    /// Ordinary bees per hive for n bees over k hives (empty for k = 0 or k > 7).
    static std::vector<int> HiveDistribution(int n, int k);
    /// Why the last CreateMap failed ("" when it did not).
    const std::string& loadError() const { return loadError_; }

  private:
    std::string loadError_;
};
