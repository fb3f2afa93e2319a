/*
 * Binds the hazards' component names and field names to their C++ members in the global component
 * registry, so that a layout can set them by name. Field exposes a member as it is, Custom adds a
 * numeric range through Bounded, and Required marks a field the layout has to give, with a text
 * saying what it holds. Working state, such as the push machine's current speed, is not
 * registered.
 */
#include "hazards/HazardsComponents.h"

#include "hazards/CreateLazer.h"
#include "hazards/PushMachine.h"
#include "hazards/SpikePushMachine.h"
#include "hazards/Teleport.h"
#include "hazards/TutorialLine.h"
#include "hazards/WaterFloating.h"
#include "hazards/WoodController.h"
#include "hazards/beeholdCheck.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

using qb::Bounded;

void RegisterHazardsComponents() {
    auto& r = qb::ComponentRegistry::Global();
    r.Register<CreateLazer>("CreateLazer")
        .Field("upObj", &CreateLazer::upObj)
        .Field("downObj", &CreateLazer::downObj)
        .Field("lazer", &CreateLazer::lazer)
        .Field("colLazer", &CreateLazer::colLazer)
        .Field("glow", &CreateLazer::glow)
        .Required("upObj", "a reference to the object at the beam's upper end")
        .Required("downObj", "a reference to the object at the beam's lower end");
    // `pushing` and `speedPush` stay out of the list because Pushing() sets both. At the upper
    // bound of 100, a physics step of 0.02 s would move the part by 2 units of its parent.
    r.Register<PushMachine>("PushMachine")
        .Field("pushObj", &PushMachine::pushObj)
        .Custom("firstSpeed", Bounded(&PushMachine::firstSpeed, 0.0f, 100.0f))
        .Required("pushObj", "a reference to the part the machine pushes")
        .Required("firstSpeed", "the machine's speed in the layout's units per second (0 to 100)");
    // Not required: Start() looks up the hierarchy for a PushMachine when the field is empty.
    r.Register<SpikePushMachine>("SpikePushMachine").Field("parent", &SpikePushMachine::parent);
    // `floatHeight` is a divisor in the lift formula, so its lower bound is 0.01 and not 0. A
    // negative `bounceDamp` would feed the bobbing instead of damping it.
    r.Register<WaterFloating>("WaterFloating")
        .Field("waterLevel", &WaterFloating::waterLevel)
        .Custom("floatHeight", Bounded(&WaterFloating::floatHeight, 0.01f))
        .Custom("bounceDamp", Bounded(&WaterFloating::bounceDamp, 0.0f))
        .Field("buoyancyCentreOffset", &WaterFloating::buoyancyCentreOffset)
        .Field("FloatingObjsTag", &WaterFloating::FloatingObjsTag)
        .Required("waterLevel", "the height of the water surface in the layout's units")
        .Required("FloatingObjsTag", "the tags of the objects that float, separated by commas");
    // Without `fire` the wood burns with no flame, and without `charredSprite` it keeps its
    // picture.
    r.Register<WoodController>("WoodController")
        .Field("fire", &WoodController::fire)
        .Field("box", &WoodController::box)
        .Field("charredSprite", &WoodController::charredSprite)
        .Required("box", "a reference to the wood's collider");
    // Line positions that have no anchor in `PosPoints` keep the values the line already has.
    r.Register<TutorialLine>("TutorialLine")
        .Field("lineRenderer", &TutorialLine::lineRenderer)
        .Field("objectToMove", &TutorialLine::objectToMove)
        .Custom("speed", Bounded(&TutorialLine::speed, 0.0f))
        .Field("PosPoints", &TutorialLine::PosPoints)
        .Required("lineRenderer", "a reference to the guide's line visual")
        .Required("objectToMove", "a reference to the pointer image");
    // An empty `sp` falls back to the parent object's picture.
    r.Register<beeholdCheck>("beeholdCheck")
        .Field("sp", &beeholdCheck::sp)
        .Field("connectedMarker", &beeholdCheck::connectedMarker);
    // The teleport carries nothing when either reference is missing.
    r.Register<Teleport>("Teleport")
        .Field("endPos", &Teleport::endPos)
        .Field("carrier", &Teleport::carrier)
        .Required("endPos", "a reference to the teleport's destination")
        .Required("carrier", "a reference to an empty object that carries what enters");
}
