/*
 * Looks up registered component types, and their fields and actions, by name; a miss gives null,
 * or an empty function from BindAction.
 */
#include "platform/core/ComponentRegistry.h"

namespace qb {

// The pointer leads into the fields vector, so registering the type again or adding a field
// invalidates it.
const ComponentType::Setter* ComponentType::FindField(const std::string& field) const {
    for (const auto& [name, setter] : fields) {
        if (name == field) return &setter;
    }
    return nullptr;
}

const ComponentType::Action* ComponentType::FindAction(const std::string& action) const {
    for (const auto& [name, fn] : actions) {
        if (name == action) return &fn;
    }
    return nullptr;
}

std::function<void()> ComponentRegistry::BindAction(GameObject& go, const std::string& action,
                                                    std::vector<std::string>* known) const {
    // The map yields types in name order, and the first one that has the action wins. Names are
    // appended to known without clearing it, and the list is complete only when nothing was bound.
    for (const auto& [typeName, type] : types_) {
        if (type.actions.empty() || !type.find) continue;
        Component* c = type.find(go);
        if (!c) continue;
        if (const ComponentType::Action* fn = type.FindAction(action)) {
            // The component may go before the button does: a click then does nothing.
            Ref<Component> target(c);
            // A copy, so the returned function does not depend on the registry's vector staying as
            // it is.
            ComponentType::Action call = *fn;
            return [target, call] {
                if (Component* t = target.get()) call(*t);
            };
        }
        if (known) {
            for (const auto& entry : type.actions)
                known->push_back(entry.first);
        }
    }
    return {};
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_)
        out.push_back(name);
    return out;
}

}  // namespace qb
