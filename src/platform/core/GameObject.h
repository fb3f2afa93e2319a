// A scene object: name, tag, layer, active flag, a transform and its components.
// Objects are owned by the runtime; hold them through Ref<GameObject>.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace qb {

/// A scene object's layer, read and assigned as an int. Changes are counted for the whole
/// process, so that physics looks at its colliders' layers only after one.
class ObjectLayer {
  public:
    ObjectLayer() = default;
    ObjectLayer(const ObjectLayer& other) = default;
    operator int() const { return value_; }
    ObjectLayer& operator=(int layer) {
        if (layer != value_) {
            value_ = layer;
            changes_.fetch_add(1, std::memory_order_relaxed);
        }
        return *this;
    }
    ObjectLayer& operator=(const ObjectLayer& other) { return *this = other.value_; }
    /// Layer changes of any object so far.
    static uint64_t changes() { return changes_.load(std::memory_order_relaxed); }

  private:
    int value_ = 0;
    static inline std::atomic<uint64_t> changes_{0};
};

class GameObject final : public Object {
  public:
    explicit GameObject(std::string objectName) : name(std::move(objectName)) {}
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    ObjectLayer layer;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its ancestors. Remembered until any object of any runtime
    /// changes its active flag or its parent.
    bool activeInHierarchy() const;
    /// Activating runs the enable hooks of the subtree; deactivating runs the disable
    /// hooks and stops the subtree's sequences.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    /// Marked objects (and their subtrees) survive scene loads.
    bool persistent() const { return persistent_; }
    /// True between Destroy() and the end of the frame that removes the object.
    bool destroyPending() const { return destroyPending_; }
    /// Name of the scene the object was created in ("" for objects made outside a scene build).
    const std::string& sceneName() const { return sceneName_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Searches this object, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// True when every component of the object was found to lack this contact hook, so a
    /// delivery can pass the object by without visiting its components.
    bool NoneMayHandle(Component::ContactHook hook) const;

  private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    Component* AttachComponent(std::unique_ptr<Component> c);
    void OnParentChanged();

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // The hooks none of the components has, worked out again after a change.
    mutable uint16_t hooksNoneHas_ = 0;
    mutable bool hookSummaryStale_ = true;
    // activeInHierarchy as of hierarchy change number activeVersion_.
    mutable bool activeCached_ = false;
    mutable uint64_t activeVersion_ = 0;
    static inline uint64_t hierarchyVersion_ = 1;  // bumped by every change that may alter it
    uint64_t creationSerial_ = 0;                  // orders objects as they were created
    bool persistent_ = false;
    bool destroyPending_ = false;
    std::string sceneName_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (Transform* child : transform_.children()) {
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace qb
