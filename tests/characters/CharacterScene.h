// A small level for the characters' tests: a level controller with its flags at hand, hives,
// bees and dogs built like their templates, obstacles and hazards, all on the real physics
// and stepped through the real frame loop one physics step per frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "characters/BeeController2.h"
#include "characters/ChangeDogFace.h"
#include "characters/CharactersComponents.h"
#include "characters/CheckBeeNearDog.h"
#include "characters/DogController.h"
#include "characters/DrownDog.h"
#include "drawing/DrawingManager.h"
#include "level/GameController.h"
#include "platform/anim/RigAnimator.h"
#include "platform/anim/TweenSystem.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace chartest {

// Sets up a runtime with tweens, physics and a disabled GameController, then offers builders that
// put together hives, bees, dogs and blocks in code. Each test gets a new fixture and so its own
// runtime, objects and lists. Bee(), Dog() and Intruder() also enter what they build in
// gcon->Enemies or gcon->targets. Nothing moves until Step() runs a frame, so a test can arrange
// the whole scene first. The builders return plain pointers to objects made by the runtime, which
// a test removes with rt.Destroy and not with delete.
class CharacterScene : public ::testing::Test {
  protected:
    qb::Runtime rt{7};
    GameController* gcon = nullptr;
    ChangeDogFace* faces = nullptr;

    void SetUp() override {
        qb::TweenSystem::Install(rt);
        qb::PhysicsWorld::Get(rt).SetGravity({0.0f, -9.81f});
        RegisterCharactersComponents();
        ConfigureCharacterPhysics();
        qb::GameObject* controller = rt.CreateObject("GameController");
        gcon = controller->AddComponent<GameController>();
        // The test plays the controller's part: its own hooks stay out of the way.
        gcon->SetEnabled(false);
        // Contacts count at once: while prepare is true a bee's touch leaves the dog alive.
        gcon->prepare = false;
        gcon->playing = true;
        gcon->_Gravity = 1.0f;
        gcon->DogSkin = 1;
        faces = controller->AddComponent<ChangeDogFace>();
        // Skin n lands at index n - 1 in each of the five lists, so they must grow together: skin
        // 1 is entry 0 and skin 8 is entry 7.
        for (int skin = 1; skin <= 8; ++skin) {
            const std::string folder = "dog/skin" + std::to_string(skin) + "/";
            faces->dogSkins.push_back("dog_skin" + std::to_string(skin) + ".json");
            faces->dogs.push_back(folder + "portrait.svg");
            faces->eyeHole.push_back(folder + "eyehole.svg");
            faces->eyeL.push_back(folder + "pupil_l.svg");
            faces->eyeR.push_back(folder + "pupil_r.svg");
        }
        faces->eyeHolePosition = {-0.015f, 5.86f};
        faces->eyeRestOffset = 0.5f;
        faces->faceOffset = {-0.03f, -2.4f};
        faces->wholeLeftEyeSkins = {8};
        faces->wholeLeftEyeScale = 0.8f;
        gcon->changeFace = faces;
    }

    /// One frame of exactly one physics step (0.02 s of game and real time).
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            rt.Frame(0.02f);
    }
    // The added 0.5 rounds to the nearest whole step: 0.32 s gives 16 steps even if the division
    // lands just under 16.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / 0.02 + 0.5)); }

    // The hive has a look but no collider or body, so bees made as its children can start inside
    // it with nothing to push them out.
    qb::GameObject* Hive(qb::Vec2 at, bool flipped = false) {
        qb::GameObject* hive = rt.CreateObject("Hive");
        hive->transform().SetPosition(at);
        auto* look = hive->AddComponent<qb::SpriteRenderer>();
        look->sprite = "hive/hive.svg";
        look->flipX = flipped;
        return hive;
    }

    /// A bee as the template makes it, spawned into the hive as level assembly does.
    BeeController2* Bee(qb::GameObject* hive, int id) {
        rt.BeginBuild();
        qb::GameObject* go = rt.CreateObject("Bee", &hive->transform());
        go->tag = "Enemies";
        go->layer = qb::Layers::NameToLayer("Bees");
        go->transform().SetLocalRotation(180.0f);
        go->transform().SetLocalScale({0.215f, 0.215f, 0.175f});
        auto* body = go->AddComponent<qb::Rigidbody2D>();
        body->SetGravityScale(0.0f);
        body->SetDrag(3.0f);
        body->SetFreezeRotation(true);
        // Scaled by 0.215 this radius comes to about 0.16, close to the 0.15 of Intruder's circle.
        go->AddComponent<qb::CircleCollider2D>()->SetRadius(0.75f);
        auto* joint = go->AddComponent<qb::TargetJoint2D>();
        joint->SetMaxForce(150.0f);
        go->AddComponent<qb::SpriteRenderer>();
        auto* bee = go->AddComponent<BeeController2>();
        bee->tagHit = "OnDraw,Darwing,Dogs,Wall,Block";
        bee->tagDrown = "Water";
        bee->tagDie = "Lava,PoiWater,Lazer";
        bee->forceExplode = 1.5f;
        bee->force = 100.0f;
        bee->layerToHit = qb::LayerMask::All();
        bee->flightMass = {2, 10};
        bee->contactMass = {5, 11};
        bee->heavyMass = 50.0f;
        bee->heavyMaxForce = 300.0f;
        bee->firstFlightTime = 0.7f;
        bee->roleTime = 2.0f;
        bee->recoilDistance = {1, 2};
        bee->recoilTime = 0.2f;
        bee->slideSpeed = {1, 5};
        bee->slideTime = 0.1f;
        qb::GameObject* look = rt.CreateObject("bee", &go->transform());
        look->AddComponent<qb::RigAnimator>()->skeletonData = "bee.json";
        // Hidden while the bee waits; the look and the puff are separate children, so each can be
        // switched on by itself.
        look->SetActive(false);
        qb::GameObject* puff = rt.CreateObject("smoke", &go->transform());
        puff->AddComponent<qb::RigAnimator>()->skeletonData = "smoke.json";
        puff->SetActive(false);
        bee->bee = look;
        bee->smoke = puff;
        bee->_idBee = id;
        // Keeps the waiting bee out of the physics, so it neither drifts nor collides in the hive.
        body->SetSimulated(false);
        rt.EndBuild();
        gcon->Enemies.emplace_back(go);
        return bee;
    }

    /// A dog as the template makes it, on a spot at `at`.
    DogController* Dog(qb::Vec2 at) {
        rt.BeginBuild();
        qb::GameObject* go = rt.CreateObject("Dog");
        go->tag = "Dogs";
        go->transform().SetPosition(at);
        auto* size = go->AddComponent<qb::SpriteRenderer>();
        size->sprite = "dog/skin1/portrait.svg";
        size->size = {1.65f, 1.92f};
        size->color.a = 0.0f;
        auto* dog = go->AddComponent<DogController>();
        dog->tagDie = "PoiWater,Lava,Lazer";

        qb::GameObject* hitbox = rt.CreateObject("Hitbox", &go->transform());
        hitbox->tag = "Dogs";
        hitbox->AddComponent<qb::SpriteRenderer>()->color.a = 0.0f;
        // The collider sits on this child, so contacts name the hitbox. It carries the tag "Dogs"
        // just as the root does, so a tag test works on either.
        auto* box = hitbox->AddComponent<qb::BoxCollider2D>();
        box->SetSize({0.7f, 1.1f});
        // Centred 0.55 up with a height of 1.1, the box runs from 0 to 1.1, which puts the dog's
        // feet at its position.
        box->SetOffset({0.0f, 0.55f});
        dog->hitboxDog = hitbox;

        qb::GameObject* skeleton = rt.CreateObject("Skeleton", &go->transform());
        auto* rig = skeleton->AddComponent<qb::RigAnimator>();
        rig->skeletonData = "dog_skin1.json";
        rig->animationName = "idle";
        dog->skeleton = rig;
        qb::GameObject* poison = rt.CreateObject("DiePoison", &go->transform());
        auto* puff = poison->AddComponent<qb::RigAnimator>();
        puff->skeletonData = "smoke.json";
        poison->SetActive(false);
        dog->diePoison = puff;
        qb::GameObject* face = rt.CreateObject("Face", &go->transform());
        // The exact opposite of faceOffset in SetUp, so the two add up to zero.
        face->transform().SetLocalPosition({0.03f, 2.4f, 0.0f});
        face->AddComponent<qb::SpriteRenderer>()->color.a = 0.0f;
        dog->face = face;

        qb::GameObject* eyes = rt.CreateObject("Eyes", &go->transform());
        eyes->transform().SetLocalPosition({0.0015f, 0.274f, 0.0f});
        eyes->transform().SetLocalScale({0.1f, 0.1f, 1.0f});
        qb::GameObject* socket = rt.CreateObject("EyeHole", &eyes->transform());
        socket->transform().SetLocalScale({2.7f, 2.7f, 1.0f});
        // One below the pupils' 7, so the pupils are drawn over the socket.
        socket->AddComponent<qb::SpriteRenderer>()->sortingOrder = 6;
        socket->AddComponent<qb::SpriteMask>();
        dog->eyeHole = socket;
        dog->middleEyeL = rt.CreateObject("MiddleEyeL", &socket->transform());
        dog->middleEyeR = rt.CreateObject("MiddleEyeR", &socket->transform());
        // Each pair joins a name with the address of the dog's field for it, so the last line of
        // the loop writes into the dog even though the pair is a copy.
        for (auto [name, pupil] : {std::pair{"EyeL", &dog->eyeL}, std::pair{"EyeR", &dog->eyeR}}) {
            qb::GameObject* p = rt.CreateObject(name, &socket->transform());
            p->AddComponent<qb::SpriteRenderer>()->sortingOrder = 7;
            *pupil = p;
        }
        // Switches off the pupils and the middle markers too, since they are its children.
        socket->SetActive(false);

        qb::GameObject* zone = rt.CreateObject("NearZone", &go->transform());
        zone->layer = qb::Layers::NameToLayer("DogSense");
        auto* sense = zone->AddComponent<qb::CircleCollider2D>();
        sense->SetRadius(3.6f);
        // The circle reaches 2.6 above the dog's position and 4.6 below it. As a trigger it
        // notices bees without stopping them.
        sense->SetOffset({0.0f, -1.0f});
        sense->SetIsTrigger(true);
        zone->AddComponent<CheckBeeNearDog>();

        qb::GameObject* water = rt.CreateObject("WaterSensor", &go->transform());
        auto* wet = water->AddComponent<qb::BoxCollider2D>();
        wet->SetSize({0.5f, 0.4f});
        // Covers heights 0.1 to 0.5, the lower part of the hitbox, so the water has to reach past
        // the feet.
        wet->SetOffset({0.0f, 0.3f});
        wet->SetIsTrigger(true);
        water->AddComponent<DrownDog>()->dog = dog;

        qb::GameObject* cantDraw = rt.CreateObject("CantDraw", &go->transform());
        dog->cantDraw = cantDraw;
        rt.EndBuild();
        // The order of calls to Dog() is the order of this list, which the tie between equally
        // near dogs depends on.
        gcon->targets.emplace_back(go);
        dog->CheckSkin();
        return dog;
    }

    /// A static block (or a trigger) with a tag.
    qb::GameObject* Block(qb::Vec2 at, qb::Vec2 size, const std::string& tag,
                          bool trigger = false) {
        qb::GameObject* go = rt.CreateObject(tag);
        go->tag = tag;
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<qb::BoxCollider2D>();
        // Size is the full width and height around the centre: a block at y = -4.5 with height 1
        // has its top at -4.
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }

    /// A stand-in bee for the dog's sensors: a small body tagged "Enemies" that the test
    /// moves around by hand.
    qb::GameObject* Intruder(qb::Vec2 at) {
        qb::GameObject* go = rt.CreateObject("Intruder");
        go->tag = "Enemies";
        go->layer = qb::Layers::NameToLayer("Bees");
        go->transform().SetPosition(at);
        // With no gravity it stays where the test puts it; it has no bee controller to steer it.
        go->AddComponent<qb::Rigidbody2D>()->SetGravityScale(0.0f);
        go->AddComponent<qb::CircleCollider2D>()->SetRadius(0.15f);
        gcon->Enemies.emplace_back(go);
        return go;
    }
};

}  // namespace chartest
