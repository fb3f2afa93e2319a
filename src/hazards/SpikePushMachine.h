// The spikes of a push machine: a trigger on which the drawn line jams the machine. While
// the line touches them during play the machine runs at a tenth of its speed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class PushMachine;

class SpikePushMachine : public qb::Component {
  public:
    /// The machine it slows; when left empty, the nearest PushMachine up the hierarchy.
    qb::Ref<PushMachine> parent;

    /// First frame: finds the machine when none was given.
    void Start() override;
    /// Trigger call-backs with the line ("Drawing" or "OnDraw"), only while playing. The
    /// speed changes even when the machine is off; it moves only when switched on.
    void OnTriggerEnter2D(qb::Collider2D& other) override;
    void OnTriggerStay2D(qb::Collider2D& other) override;
    void OnTriggerExit2D(qb::Collider2D& other) override;

  private:
    void SetSpeed(const qb::Collider2D& other, float fraction);
};
