/*
 * Connects the character classes to the data that configures them. RegisterCharactersComponents
 * names two physics layers, then enters each component in the global registry under a text name
 * with its designer fields. ConfigureCharacterPhysics later looks those layers up by name and sets
 * which pairs ignore each other, so it depends on the names being in place. The state that
 * components build up while running, such as a dog's alive flag, is not registered.
 */
#include "characters/CharactersComponents.h"

#include "characters/BeeController2.h"
#include "characters/BeeController3.h"
#include "characters/ChangeDogFace.h"
#include "characters/CheckBeeNearDog.h"
#include "characters/DogController.h"
#include "characters/DrownDog.h"
#include "characters/ShotBee.h"
#include "characters/Sting.h"
#include "platform/anim/RigAnimator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsFieldCodec.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"
#include "platform/render/LineRenderer.h"

namespace {

// These numbers serve only to claim a layer that has no name yet. The collision setup goes by
// name, so it follows the names if they sit on other layers.
constexpr int kBeeLayer = 9;
constexpr int kDogSenseLayer = 10;

}  // namespace

void RegisterCharactersComponents() {
    // Designer files name these layers, so they exist before any file is read.
    if (qb::Layers::LayerToName(kBeeLayer).empty()) qb::Layers::SetLayerName(kBeeLayer, "Bees");
    // A layer that already carries a name keeps it, which also makes a second call harmless to the
    // layer table.
    if (qb::Layers::LayerToName(kDogSenseLayer).empty()) {
        qb::Layers::SetLayerName(kDogSenseLayer, "DogSense");
    }
    auto& registry = qb::ComponentRegistry::Global();
    // The strings are the names used on the data side and are separate from the C++ members, so
    // renaming a member leaves the data valid, but changing a string does not. Each Required entry
    // repeats a name from the Field list above it, so both must change together. A range written
    // [from, to) includes its lower end and excludes its upper one.
    registry.Register<BeeController2>("BeeController2")
        .Field("_idBee", &BeeController2::_idBee)
        .Field("body", &BeeController2::body)
        .Field("targetJoint", &BeeController2::targetJoint)
        .Field("tagDie", &BeeController2::tagDie)
        .Field("tagDrown", &BeeController2::tagDrown)
        .Field("tagHit", &BeeController2::tagHit)
        .Field("left", &BeeController2::left)
        .Field("forceExplode", &BeeController2::forceExplode)
        .Field("force", &BeeController2::force)
        .Field("layerToHit", &BeeController2::layerToHit)
        .Field("bee", &BeeController2::bee)
        .Field("smoke", &BeeController2::smoke)
        .Field("isConstOrien", &BeeController2::isConstOrien)
        .Field("constOrrien", &BeeController2::constOrrien)
        .Field("flightMass", &BeeController2::flightMass)
        .Field("contactMass", &BeeController2::contactMass)
        .Field("heavyMass", &BeeController2::heavyMass)
        .Field("heavyMaxForce", &BeeController2::heavyMaxForce)
        .Field("firstFlightTime", &BeeController2::firstFlightTime)
        .Field("roleTime", &BeeController2::roleTime)
        .Field("recoilDistance", &BeeController2::recoilDistance)
        .Field("recoilTime", &BeeController2::recoilTime)
        .Field("slideSpeed", &BeeController2::slideSpeed)
        .Field("slideTime", &BeeController2::slideTime)
        .Field("leadsSwarm", &BeeController2::leadsSwarm)
        .Field("followGap", &BeeController2::followGap)
        .Field("followSpread", &BeeController2::followSpread)
        .Field("followBreak", &BeeController2::followBreak)
        .Required("flightMass", "a mass range [from, to) for the flight")
        .Required("contactMass", "a mass range [from, to) for contacts")
        .Required("heavyMass", "the mass of a heavy bee on contact")
        .Required("heavyMaxForce", "the pull of a heavy bee on contact")
        .Required("firstFlightTime", "seconds of the first flight")
        .Required("roleTime", "seconds the line roles last")
        .Required("recoilDistance", "a range of recoil distances")
        .Required("recoilTime", "seconds of a recoil")
        .Required("slideSpeed", "a range of slide pushes")
        .Required("slideTime", "seconds of a slide");
    // Four of the ten fields are required: what is fired, how fast it goes, and the two times that
    // pace a shot. The other six, among them firstShot and muzzle, carry no such demand.
    registry.Register<ShotBee>("ShotBee")
        .Field("look", &ShotBee::look)
        .Field("aim", &ShotBee::aim)
        .Field("sting", &ShotBee::sting)
        .Field("firstShot", &ShotBee::firstShot)
        .Field("reload", &ShotBee::reload)
        .Field("aimTime", &ShotBee::aimTime)
        .Field("stingSpeed", &ShotBee::stingSpeed)
        .Field("muzzle", &ShotBee::muzzle)
        .Field("aimHeight", &ShotBee::aimHeight)
        .Field("aimReach", &ShotBee::aimReach)
        .Required("sting", "the template of what it fires")
        .Required("reload", "seconds from one shot to the next")
        .Required("aimTime", "seconds the aim line shows before a shot")
        .Required("stingSpeed", "the sting's speed in units per second");
    // Only the flight limit is required; stuckTime is offered as a field without that demand.
    registry.Register<Sting>("Sting")
        .Field("lifeTime", &Sting::lifeTime)
        .Field("stuckTime", &Sting::stuckTime)
        .Required("lifeTime", "seconds a sting flies at most");
    // Nothing is required here, so the initialisers in the class matter as starting values, for
    // example 0.01 for waitTime and 0 for force. Target, the flying and bouncing flags and curTime
    // are left out because they are state of a running bee, not settings.
    registry.Register<BeeController3>("BeeController3")
        .Field("_idBee", &BeeController3::_idBee)
        .Field("_idInBox", &BeeController3::_idInBox)
        .Field("body", &BeeController3::body)
        .Field("tagDie", &BeeController3::tagDie)
        .Field("tagDrown", &BeeController3::tagDrown)
        .Field("tagHit", &BeeController3::tagHit)
        .Field("left", &BeeController3::left)
        .Field("forceExplode", &BeeController3::forceExplode)
        .Field("force", &BeeController3::force)
        .Field("layerToHit", &BeeController3::layerToHit)
        .Field("bee", &BeeController3::bee)
        .Field("smoke", &BeeController3::smoke)
        .Field("waitTime", &BeeController3::waitTime);
    // The body is not a field because DogController::SetStates finds or adds it at the attack
    // start. The flags are not fields either: CheckSkin sets them, including alive, which is false
    // until then.
    registry.Register<DogController>("DogController")
        .Field("tagDie", &DogController::tagDie)
        .Field("skeleton", &DogController::skeleton)
        .Field("diePoison", &DogController::diePoison)
        .Field("eyeHole", &DogController::eyeHole)
        .Field("hitboxDog", &DogController::hitboxDog)
        .Field("face", &DogController::face)
        .Field("eyeL", &DogController::eyeL)
        .Field("eyeR", &DogController::eyeR)
        .Field("middleEyeL", &DogController::middleEyeL)
        .Field("middleEyeR", &DogController::middleEyeR)
        .Field("cantDraw", &DogController::cantDraw);
    registry.Register<CheckBeeNearDog>("CheckBeeNearDog");
    registry.Register<DrownDog>("DrownDog").Field("dog", &DrownDog::dog);
    // The first five lists run in parallel, with skin id 1 at position 0, so a new skin needs an
    // entry in each of them. ChangeDogFace::At answers a list that is too short with an empty
    // name. wholeLeftEyeSkins differs: it holds skin ids, not positions.
    registry.Register<ChangeDogFace>("ChangeDogFace")
        .Field("dogSkins", &ChangeDogFace::dogSkins)
        .Field("dogs", &ChangeDogFace::dogs)
        .Field("eyeHole", &ChangeDogFace::eyeHole)
        .Field("eyeL", &ChangeDogFace::eyeL)
        .Field("eyeR", &ChangeDogFace::eyeR)
        .Field("eyeHolePosition", &ChangeDogFace::eyeHolePosition)
        .Field("eyeRestOffset", &ChangeDogFace::eyeRestOffset)
        .Field("faceOffset", &ChangeDogFace::faceOffset)
        .Field("wholeLeftEyeSkins", &ChangeDogFace::wholeLeftEyeSkins)
        .Field("wholeLeftEyeScale", &ChangeDogFace::wholeLeftEyeScale)
        .Required("eyeHolePosition", "the eye socket's place in the dog's eye space")
        .Required("eyeRestOffset", "the pupils' rest distance from the socket's middle")
        .Required("faceOffset", "how far the face sprite moves from the template's place");
}

void ConfigureCharacterPhysics() {
    const int bees = qb::Layers::NameToLayer("Bees");
    const int sense = qb::Layers::NameToLayer("DogSense");
    // A missing name shows up as a negative index. Going on without "Bees" would be worse than
    // doing nothing: no layer in the loop would equal it, so the sensing layer would be cut off
    // from every layer.
    if (bees < 0 || sense < 0) return;
    qb::Physics2D::IgnoreLayerCollision(bees, bees);
    // The sensing layer is paired with each layer but the bees', itself included, so two dogs'
    // zones do not notice each other. With the bees on 9 and the zones on 10, the loop skips 9
    // alone.
    for (int layer = 0; layer < qb::Layers::kCount; ++layer) {
        if (layer != bees) qb::Physics2D::IgnoreLayerCollision(sense, layer);
    }
}
