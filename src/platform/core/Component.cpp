/*
 * Passes a component's changes of state on to its object and the runtime: enabling goes to the
 * runtime's hook, and sequences go to its scheduler under this component's handle.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace qb {

// owner_ is null until GameObject::AttachComponent sets it, so a component's constructor must not
// call this.
Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    runtime().OnEnabledChanged(*this);
}

void Component::NoteEmptyContactHook(uint16_t bit) {
    emptyHooks_ |= bit;
    // Makes GameObject::NoneMayHandle rebuild its combined mask on the next query.
    owner_->hookSummaryStale_ = true;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::StartSequence(Sequence sequence) {
    // Like common engines: an inactive object cannot start sequences.
    if (destroyed_) return;
    if (!owner_->activeInHierarchy()) {
        runtime().log().Error("StartSequence: '" + owner_->name +
                              "' is inactive, so the sequence does not run. Activate the "
                              "object first, or start the sequence on an active one.");
        return;
    }
    runtime().scheduler().Start(std::move(sequence), handle());
}

void Component::StopAllSequences() {
    runtime().scheduler().StopOwnedBy(handle());
}

}  // namespace qb
