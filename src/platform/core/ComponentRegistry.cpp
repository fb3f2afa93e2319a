#include "platform/core/ComponentRegistry.h"

namespace qb {

const ComponentType::Setter* ComponentType::FindField(const std::string& field) const {
    for (const auto& [name, setter] : fields) {
        if (name == field) return &setter;
    }
    return nullptr;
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
