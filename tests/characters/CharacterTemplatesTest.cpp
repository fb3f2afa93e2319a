// The bee, dog, special-bee and hedgehog templates of assets/templates, built from their
// files and played against each other with the real physics.
#include <unistd.h>

#include <filesystem>

#include "CharacterScene.h"
#include "platform/app/EngineComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"

using chartest::CharacterScene;
using qb::Vec2;

namespace {

namespace fs = std::filesystem;

class CharacterTemplatesTest : public CharacterScene {
  protected:
    void SetUp() override {
        CharacterScene::SetUp();
        qb::RegisterEngineComponents();
        // Only the characters' files: the folder also holds templates of other subsystems.
        folder =
            fs::temp_directory_path() / ("qb_character_templates_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        for (const char* name : {"Bee", "Dog", "Shot", "King", "Red", "Hedgehog"}) {
            fs::copy_file(
                fs::path(QB_SOURCE_DIR) / "assets" / "templates" / (std::string(name) + ".json"),
                folder / (std::string(name) + ".json"), fs::copy_options::overwrite_existing);
        }
        library.LoadFolder(folder.string(), qb::ComponentRegistry::Global());
    }
    void TearDown() override { fs::remove_all(folder); }

    qb::GameObject* Spawn(const std::string& name, qb::Transform* parent) {
        const qb::Template* t = library.Find(name);
        EXPECT_NE(t, nullptr) << name;
        qb::GameObject* go = t ? t->Spawn(parent) : nullptr;
        EXPECT_NE(go, nullptr) << name;
        return go;
    }

    fs::path folder;
    qb::TemplateLibrary library;
};

TEST_F(CharacterTemplatesTest, BeesFromTheTemplateStingADogFromTheTemplate) {
    Block({0, -4.5f}, {8, 1}, "Wall");
    qb::GameObject* spot = rt.CreateObject("DogSpot");
    spot->transform().SetPosition(Vec2{1.5f, -4});
    qb::GameObject* dogObject = Spawn("Dog", &spot->transform());
    ASSERT_TRUE(dogObject);
    gcon->targets.emplace_back(dogObject);
    auto* dog = dogObject->GetComponent<DogController>();
    ASSERT_TRUE(dog && dog->skeleton && dog->eyeHole && dog->eyeL && dog->middleEyeR);

    qb::GameObject* hive = Hive({-1.5f, 3});
    std::vector<BeeController2*> bees;
    for (int id = 1; id <= 3; ++id) {
        qb::GameObject* go = Spawn("Bee", &hive->transform());
        ASSERT_TRUE(go);
        auto* bee = go->GetComponent<BeeController2>();
        ASSERT_TRUE(bee && bee->body && bee->targetJoint && bee->bee && bee->smoke);
        bee->_idBee = id + 6;
        go->GetComponent<qb::Rigidbody2D>()->SetSimulated(false);
        gcon->Enemies.emplace_back(go);
        bees.push_back(bee);
    }
    for (BeeController2* bee : bees)
        bee->ResetPos();
    dog->CheckSkin();
    EXPECT_EQ(dog->skeleton->CurrentAnimationName(0), "idle");
    Step(5);

    dog->SetStates();
    for (BeeController2* bee : bees)
        bee->StartAttack();
    EXPECT_TRUE(bees[0]->bee->activeSelf()) << "the bee shows once it leaves the hive";
    bool lookedAtABee = false;
    for (int i = 0; i < 300 && dog->alive; ++i) {
        Step();
        lookedAtABee = lookedAtABee || dog->currentState == StateDog::NearEnemies;
    }
    EXPECT_FALSE(dog->alive) << "three bees reach an open dog within six seconds";
    EXPECT_TRUE(lookedAtABee) << "it saw them coming";
    EXPECT_EQ(dog->currentState, StateDog::BeHit);
    for (BeeController2* bee : bees) {
        const Vec2 v = bee->gameObject().GetComponent<qb::Rigidbody2D>()->velocity();
        EXPECT_LT(v.Length(), 15.0f) << "bees stay slow enough not to pass through a line";
    }
}

TEST_F(CharacterTemplatesTest, SpecialBeesAndHedgehogsBuildWithTheirLooks) {
    for (const char* name : {"Shot", "King", "Red", "Hedgehog"}) {
        qb::GameObject* go = Spawn(name, nullptr);
        ASSERT_TRUE(go);
        auto* rig = go->GetComponentInChildren<qb::RigAnimator>();
        ASSERT_TRUE(rig) << name;
        Step();
        EXPECT_TRUE(rig->valid()) << name;
        EXPECT_FALSE(rig->CurrentAnimationName(0).empty()) << name;
    }
}

}  // namespace
