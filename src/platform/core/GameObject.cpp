#include "platform/core/GameObject.h"

#include "platform/core/Runtime.h"

namespace qb {

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    if (activeVersion_ != hierarchyVersion_) {
        const Transform* parent = transform_.parent();
        activeCached_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
        activeVersion_ = hierarchyVersion_;
    }
    return activeCached_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    ++hierarchyVersion_;
    runtime().OnActiveChanged(*this, wasActive);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    runtime().OnComponentAttached(*raw);
    return raw;
}

void GameObject::OnParentChanged() {
    ++hierarchyVersion_;
    runtime().OnParentChanged(*this);
}

}  // namespace qb
