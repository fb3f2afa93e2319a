/*
 * Keeps two cached answers for an object, whether it is active and which contact hooks its
 * components lack, and tells the runtime when its state, parent or components change.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Runtime.h"

namespace qb {

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // The cache holds until hierarchyVersion_ moves on, so each change of activeSelf_ or of the
    // parent has to raise it.
    if (activeVersion_ != hierarchyVersion_) {
        const Transform* parent = transform_.parent();
        activeCached_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
        activeVersion_ = hierarchyVersion_;
    }
    return activeCached_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before activeSelf_ changes, so the runtime can compare old and new.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    ++hierarchyVersion_;
    runtime().OnActiveChanged(*this, wasActive);
}

bool GameObject::NoneMayHandle(Component::ContactHook hook) const {
    if (hookSummaryStale_) {
        hookSummaryStale_ = false;
        hooksNoneHas_ = UINT16_MAX;
        // A bit survives only if every component has it: masks 8 and 24 give 8, so nobody handles
        // CollisionEnter but CollisionStay (16) may be handled. Without components all bits stay
        // set.
        for (const auto& c : components_)
            hooksNoneHas_ &= c->emptyHooks_;
    }
    return (hooksNoneHas_ & (Component::kNoCollisionEnter << static_cast<int>(hook))) != 0;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    hookSummaryStale_ = true;
    runtime().OnComponentAttached(*raw);
    return raw;
}

void GameObject::OnParentChanged() {
    ++hierarchyVersion_;
    runtime().OnParentChanged(*this);
}

}  // namespace qb
