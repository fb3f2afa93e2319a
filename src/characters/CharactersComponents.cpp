#include "characters/CharactersComponents.h"

#include "characters/BeeController2.h"
#include "characters/ChangeDogFace.h"
#include "characters/DogController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"

void RegisterCharactersComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<BeeController2>("BeeController2")
        .Field("body", &BeeController2::body)
        .Field("targetJoint", &BeeController2::targetJoint);
    registry.Register<DogController>("DogController")
        .Field("tagDie", &DogController::tagDie)
        .Field("cantDraw", &DogController::cantDraw);
    registry.Register<ChangeDogFace>("ChangeDogFace").Field("dogSkins", &ChangeDogFace::dogSkins);
}
