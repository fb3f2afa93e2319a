#include "platform/core/GameObject.h"

#include "platform/core/Runtime.h"

namespace qb {

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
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
    runtime().OnParentChanged(*this);
}

}  // namespace qb
