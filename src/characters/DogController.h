// A dog of the level. This first version holds the flags the level controller reads and
// the two steps it calls (dress for the level, get a body at the attack start); the
// states, deaths, water and eyes are the characters' own work.
#pragma once

#include <string>

#include "characters/StateDog.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace qb {
class Rigidbody2D;
}

class DogController : public qb::Component {
  public:
    qb::Ref<qb::Rigidbody2D> body;
    std::string tagDie;
    bool alive = true;
    bool behit = false;
    bool bedie = false;
    bool swiming = false;
    qb::Ref<qb::GameObject> cantDraw;
    StateDog currentState = StateDog::None;

    /// After the level is built: the worn skin and the idle face.
    void CheckSkin();
    /// At the attack start: the dog gets its rigid body and may fall.
    void SetStates();
};
