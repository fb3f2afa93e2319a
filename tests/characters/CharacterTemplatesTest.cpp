// The bee, dog, special-bee and hedgehog templates of assets/templates, built from their
// files and played against each other with the real physics.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "CharacterScene.h"
#include "characters/ShotBee.h"
#include "characters/Sting.h"
#include "platform/app/EngineComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/render/LineRenderer.h"

using chartest::CharacterScene;
using qb::Vec2;

namespace {

namespace fs = std::filesystem;

// Loads the templates from copies in a scratch folder and lets the spawned characters act on each
// other, so a wrong value in a template file can show up as wrong play. SetUp fills the library,
// Spawn() builds from it, and TemplateDog() and TemplateBee() add what a bare spawn lacks, such as
// an entry in gcon's lists and, for the bee, an id. Where a dog is to be stung, its SetStates
// comes before the bee's StartAttack. Limits are loose because the outcome comes from simulated
// contacts.
class CharacterTemplatesTest : public CharacterScene {
  protected:
    void SetUp() override {
        CharacterScene::SetUp();
        // The loader is given the global registry, so the engine's own components must be in it
        // before LoadFolder; the base has registered the characters'.
        qb::RegisterEngineComponents();
        // Only the characters' files: the folder also holds templates of other subsystems.
        folder =
            fs::temp_directory_path() / ("qb_character_templates_" + std::to_string(::getpid()));
        // The process id in the name keeps test programs running side by side out of each other's
        // folder.
        fs::create_directories(folder);
        for (const char* name : {"Bee", "Dog", "Shot", "Sting", "King", "Red", "Hedgehog"}) {
            // Overwriting matters when a folder of the same name was left behind: copy_file would
            // otherwise fail on the existing file.
            fs::copy_file(
                fs::path(QB_SOURCE_DIR) / "assets" / "templates" / (std::string(name) + ".json"),
                folder / (std::string(name) + ".json"), fs::copy_options::overwrite_existing);
        }
        library.LoadFolder(folder.string(), qb::ComponentRegistry::Global());
    }
    // Runs after a failed assertion too, so the folder does not stay behind.
    void TearDown() override { fs::remove_all(folder); }

    // A missing template is recorded as a failure and returned as null without ending the test; a
    // caller that cannot go on must assert on the result.
    qb::GameObject* Spawn(const std::string& name, qb::Transform* parent) {
        const qb::Template* t = library.Find(name);
        EXPECT_NE(t, nullptr) << name;
        qb::GameObject* go = t ? t->Spawn(parent) : nullptr;
        EXPECT_NE(go, nullptr) << name;
        return go;
    }

    // Tests the condition before each step and once more after the last, so a condition that
    // already holds costs no frame. 4.0 seconds allow up to 200 steps.
    bool RunUntilSeconds(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    /// A dog from the template on a spot at `at`, standing on a floor.
    DogController* TemplateDog(Vec2 at) {
        // The floor's grip of the levels' ground.
        Block({at.x, at.y - 0.5f}, {8, 1}, "Wall")
            ->GetComponent<qb::Collider2D>()
            ->SetSharedMaterial({0.8f, 0.0f});
        // The spot carries the position and the dog is its child, which is why the tests that
        // clean up destroy the dog's parent.
        qb::GameObject* spot = rt.CreateObject("DogSpot");
        spot->transform().SetPosition(at);
        qb::GameObject* go = Spawn("Dog", &spot->transform());
        gcon->targets.emplace_back(go);
        auto* dog = go->GetComponent<DogController>();
        dog->CheckSkin();
        return dog;
    }

    /// An ordinary bee from the template waiting in `hive`, with a role past the line roles.
    BeeController2* TemplateBee(qb::GameObject* hive) {
        qb::GameObject* go = Spawn("Bee", &hive->transform());
        auto* bee = go->GetComponent<BeeController2>();
        bee->_idBee = 7;
        go->GetComponent<qb::Rigidbody2D>()->SetSimulated(false);
        gcon->Enemies.emplace_back(go);
        return bee;
    }

    /// A light drawn line as the drawing leaves it: a dynamic bar tagged and layered as
    /// the line template is.
    qb::GameObject* Line(Vec2 at, Vec2 size, float mass) {
        qb::GameObject* go = rt.CreateObject("Drawing1");
        go->tag = "OnDraw";
        go->layer = qb::Layers::NameToLayer("Drawing");
        go->transform().SetPosition(at);
        go->AddComponent<qb::BoxCollider2D>()->SetSize(size);
        go->AddComponent<qb::Rigidbody2D>()->SetMass(mass);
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
        // Remembered over the whole flight, because the sting replaces NearEnemies with BeHit.
        lookedAtABee = lookedAtABee || dog->currentState == StateDog::NearEnemies;
    }
    EXPECT_FALSE(dog->alive) << "three bees reach an open dog within six seconds";
    EXPECT_TRUE(lookedAtABee) << "it saw them coming";
    EXPECT_EQ(dog->currentState, StateDog::BeHit);
    for (BeeController2* bee : bees) {
        const Vec2 v = bee->gameObject().GetComponent<qb::Rigidbody2D>()->velocity();
        // At 15 units a second a bee covers 0.3 in one step, the thickness of the line in the shot
        // test.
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
        // An empty name would mean that nothing is playing on the first track.
        EXPECT_FALSE(rig->CurrentAnimationName(0).empty()) << name;
    }
}

TEST_F(CharacterTemplatesTest, ShotStingsAnOpenDogAndALineInTheWayTakesTheStings) {
    for (const bool shielded : {false, true}) {
        SCOPED_TRACE(shielded ? "a line between" : "open");
        // The dog of the first pass is destroyed, so its entry must not be left as a target for
        // the second.
        gcon->targets.clear();
        DogController* dog = TemplateDog({2.0f, -4.0f});
        qb::GameObject* perch = rt.CreateObject("Perch");
        perch->transform().SetPosition(Vec2{-2.0f, 3.0f});
        auto* shot = Spawn("Shot", &perch->transform())->GetComponent<ShotBee>();
        ASSERT_TRUE(shot && shot->aim && shot->sting.valid());
        // The straight way from (-2, 3) to (2, -4) passes x = 0 at y = -0.5, the middle of this
        // line.
        qb::GameObject* line = shielded ? Line({0.0f, -0.5f}, {3.0f, 0.3f}, 1.5f) : nullptr;
        // Static, so it neither falls nor gives way to the stings, and the shielded pass tests the
        // aim and the catch alone.
        if (line) line->GetComponent<qb::Rigidbody2D>()->SetBodyType(qb::RigidbodyType2D::Static);
        Step();
        dog->SetStates();
        shot->StartAttack();

        // It aims first: the aim line runs from the cannon and ends on what is in the way.
        ASSERT_TRUE(RunUntilSeconds([&] { return shot->aiming(); }, 3.0));
        Step(2);
        const qb::Vec3 end = shot->aim->GetPosition(1);
        if (shielded) {
            // The line's centre at -0.5 plus half its thickness, 0.15, puts its upper side at
            // -0.35.
            EXPECT_NEAR(end.y, -0.35f, 0.05f) << "the aim line stops on the line";
        } else {
            EXPECT_LT(Vec2::Distance(end.xy(), shot->AimPoint()), 0.8f) << "it reaches the dog";
        }
        for (int i = 0; i < 60 * 6 && dog->alive; ++i)
            Step();
        // One check for both passes: the open dog must die and the shielded one must live.
        EXPECT_EQ(dog->alive, shielded) << "six seconds of stings";
        EXPECT_FALSE(shot->stings().empty());
        if (line) {
            int stuck = 0;
            // A sting that sticks becomes a child of what caught it, so the parent tells which
            // ones the line stopped.
            for (const auto& sting : shot->stings())
                stuck += sting->transform().parent() == &line->transform() ? 1 : 0;
            EXPECT_GE(stuck, 1) << "the stings stick in the line that caught them";
        }
        shot->EndAttack();
        rt.Destroy(perch);
        rt.Destroy(&dog->transform().parent()->gameObject());
        if (line) rt.Destroy(line);
    }
}

TEST_F(CharacterTemplatesTest, RedShovesALightLineFartherThanAnOrdinaryBee) {
    // A light dome standing on the floor over the dog, the bee coming in from the left at
    // the dog's height. An ordinary bee taps it and bounces off; the Red leans on it with
    // its whole weight and shoves it along the floor.
    float moved[2] = {0.0f, 0.0f};
    for (const bool red : {false, true}) {
        SCOPED_TRACE(red ? "Red" : "ordinary bee");
        gcon->targets.clear();
        gcon->Enemies.clear();
        DogController* dog = TemplateDog({1.0f, -4.0f});
        qb::GameObject* line = rt.CreateObject("Drawing1");
        line->tag = "OnDraw";
        line->layer = qb::Layers::NameToLayer("Drawing");
        auto* dome = line->AddComponent<qb::PolygonCollider2D>();
        // Two legs 0.2 wide and a roof form an open-bottomed arch from x = 0 to 2, with the dog at
        // x = 1 between the legs. The object is left at the origin, so the points are also its
        // starting world positions.
        dome->SetPathCount(3);
        dome->SetPath(0, {{0.0f, -4.0f}, {0.2f, -4.0f}, {0.2f, -2.7f}, {0.0f, -2.7f}});
        dome->SetPath(1, {{1.8f, -4.0f}, {2.0f, -4.0f}, {2.0f, -2.7f}, {1.8f, -2.7f}});
        dome->SetPath(2, {{0.0f, -2.7f}, {2.0f, -2.7f}, {2.0f, -2.5f}, {0.0f, -2.5f}});
        auto* body = line->AddComponent<qb::Rigidbody2D>();
        body->SetMass(1.5f);
        qb::GameObject* perch = rt.CreateObject("Perch");
        perch->transform().SetPosition(Vec2{-2.8f, -3.0f});
        BeeController2* bee =
            red ? Spawn("Red", &perch->transform())->GetComponent<BeeController2>()
                : TemplateBee(perch);
        bee->ResetPos();
        Step();
        dog->SetStates();
        bee->StartAttack();
        const qb::Collider2D& beeShape = *bee->gameObject().GetComponent<qb::Collider2D>();
        // Timing starts at the first touch, so a faster flight does not count as a longer shove.
        ASSERT_TRUE(RunUntilSeconds([&] { return body->IsTouching(beeShape); }, 4.0));
        const float from = line->transform().position().x;
        StepSeconds(1.0);
        moved[red ? 1 : 0] = line->transform().position().x - from;
        for (qb::GameObject* go : {line, perch, &dog->transform().parent()->gameObject()})
            rt.Destroy(go);
        Step();
    }
    // Needed beside the ratio: if the ordinary bee moved the dome by almost nothing, a tiny push
    // would pass the second check alone.
    EXPECT_GT(moved[1], 2.5f) << "in a second the Red pushes the dome well along";
    EXPECT_GT(moved[1], 1.5f * moved[0]) << "farther than an ordinary bee";
}

TEST_F(CharacterTemplatesTest, BeesFlyInTheKingsWakeUntilTheKingDies) {
    DogController* near = TemplateDog({0.0f, -4.5f});
    TemplateDog({-2.9f, -4.5f});  // farther from the King
    // From here the farther dog is the bees' own nearest, about 8.5 away against 8.9, so flying
    // for the other one shows that they follow the King.
    qb::GameObject* hive = Hive({-2.5f, 4.0f});
    std::vector<BeeController2*> bees;
    for (int i = 0; i < 5; ++i)
        bees.push_back(TemplateBee(hive));
    qb::GameObject* perch = rt.CreateObject("Perch");
    perch->transform().SetPosition(Vec2{2.5f, 4.0f});
    auto* king = Spawn("King", &perch->transform())->GetComponent<BeeController2>();
    ASSERT_TRUE(king && king->leadsSwarm);
    king->ResetPos();
    for (BeeController2* bee : bees)
        bee->ResetPos();
    Step();
    // The King starts first, so there is a leader when the bees start.
    king->StartAttack();
    for (BeeController2* bee : bees)
        bee->StartAttack();
    EXPECT_EQ(gcon->leader.get(), king);
    EXPECT_EQ(king->Target.get(), &near->gameObject()) << "the King goes for the nearer dog";

    // The bees start on the left, the King on the right: they cross over to it.
    StepSeconds(1.6);
    const Vec2 lead = king->transform().position().xy();
    for (BeeController2* bee : bees) {
        const Vec2 at = bee->transform().position().xy();
        EXPECT_GT(at.x, 0.0f) << "a bee of the swarm crossed over to its King's side";
        EXPECT_LT(Vec2::Distance(at, lead), 3.0f) << "and trails it";
        EXPECT_LT(Vec2::Distance(bee->targetJoint->target(), lead), 1.9f)
            << "it steers in the King's wake";
        EXPECT_EQ(bee->Target.get(), king->Target.get()) << "for the King's dog";
    }

    king->_dying();
    // The bees get one frame to drop the dead leader and aim again.
    Step();
    for (BeeController2* bee : bees) {
        if (!bee->targetJoint->enabled()) continue;  // recoiling this frame
        // Both dogs stand at y = -4.5 and the aim is 1 above that, so the check holds whichever
        // dog a bee picks.
        EXPECT_NEAR(bee->targetJoint->target().y, -3.5f, 0.01f) << "without a King: its dog";
    }
}

}  // namespace
