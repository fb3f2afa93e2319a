// Component types by name with their designer fields, so that templates, scenes and
// level files in assets/ can create components and set their fields from JSON.
//
//   qb::ComponentRegistry::Global().Register<DrawingManager>("DrawingManager")
//       .Field("widthStart", &DrawingManager::widthStart)
//       .Enum("colliderType", &DrawingManager::colliderType, {"Polygon_Collider", "Edge_Collider"})
//       .Field("storeLines", &DrawingManager::storeLines)    // {"ref": "path/to/object"}
//       .Action("ClearLines", &DrawingManager::ClearLines);  // a button's "onClick" may call it
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"

namespace qb {

class ComponentType {
  public:
    using Setter = std::function<void(Component&, const Json&, const JsonContext&, LoadScope&)>;
    using Action = std::function<void(Component&)>;

    std::string name;
    std::function<Component*(GameObject&)> create;
    /// The object's first component of this type, or null.
    std::function<Component*(GameObject&)> find;
    std::vector<std::pair<std::string, Setter>> fields;   // declaration order
    /// Fields a component written in a file must set, with what each one expects.
    std::vector<std::pair<std::string, std::string>> required;
    std::vector<std::pair<std::string, Action>> actions;  // what a click may call, by name

    const Setter* FindField(const std::string& field) const;
    const Action* FindAction(const std::string& action) const;
};

template <class T>
class ComponentBinder {
  public:
    explicit ComponentBinder(ComponentType& type) : type_(type) {}

    /// A field read with FieldCodec<M> (numbers, strings, points, colours, references,
    /// templates, lists of those).
    template <class M>
    ComponentBinder& Field(const std::string& name, M T::*member) {
        type_.fields.emplace_back(
            name, [member](Component& c, const Json& v, const JsonContext& ctx, LoadScope& scope) {
                FieldCodec<M>::Read(v, ctx, scope, static_cast<T&>(c).*member);
            });
        return *this;
    }
    /// An enumeration stored as a name from the list (its index is the value) or an int.
    template <class E>
    ComponentBinder& Enum(const std::string& name, E T::*member, std::vector<std::string> names) {
        static_assert(std::is_enum_v<E>);
        type_.fields.emplace_back(
            name, [member, names](Component& c, const Json& v, const JsonContext& ctx, LoadScope&) {
                static_cast<T&>(c).*member = static_cast<E>(ReadEnumIndex(v, ctx, names));
            });
        return *this;
    }
    /// Marks a declared field as one every file must set (not null): "expected <what>"
    /// names the field's pointer when it is missing.
    ComponentBinder& Required(const std::string& name, const std::string& what) {
        type_.required.emplace_back(name, what);
        return *this;
    }
    /// A named action without arguments that designer files may bind a click to.
    ComponentBinder& Action(const std::string& name, void (T::*method)()) {
        type_.actions.emplace_back(name,
                                   [method](Component& c) { (static_cast<T&>(c).*method)(); });
        return *this;
    }
    /// A named action that runs code of its own (say, a method with a fixed argument).
    ComponentBinder& Action(const std::string& name, std::function<void(T&)> fn) {
        type_.actions.emplace_back(name, [fn](Component& c) { fn(static_cast<T&>(c)); });
        return *this;
    }
    /// Anything else: a custom reader.
    ComponentBinder& Custom(
        const std::string& name,
        std::function<void(T&, const Json&, const JsonContext&, LoadScope&)> fn) {
        type_.fields.emplace_back(
            name, [fn](Component& c, const Json& v, const JsonContext& ctx, LoadScope& scope) {
                fn(static_cast<T&>(c), v, ctx, scope);
            });
        return *this;
    }

  private:
    ComponentType& type_;
};

/// A custom reader (for ComponentBinder::Custom) of a float field that must lie in
/// [min, max]; anything else fails with the range it expects.
template <class T>
auto Bounded(float T::*member, float min, float max = std::numeric_limits<float>::max()) {
    return [member, min, max](T& c, const Json& v, const JsonContext& ctx, LoadScope&) {
        c.*member = AsFloat(v, ctx, min, max);
    };
}

class ComponentRegistry {
  public:
    static ComponentRegistry& Global();

    template <class T>
    ComponentBinder<T> Register(const std::string& name) {
        ComponentType& type = types_[name];
        type.name = name;
        type.fields.clear();
        type.required.clear();
        type.actions.clear();
        type.create = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        type.find = [](GameObject& go) -> Component* { return go.GetComponent<T>(); };
        return ComponentBinder<T>(type);
    }
    const ComponentType* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

    /// A named action of one of the object's components, bound to that component; empty
    /// when none has it. `known` lists the actions the object's components do have.
    std::function<void()> BindAction(GameObject& go, const std::string& action,
                                     std::vector<std::string>* known = nullptr) const;

  private:
    std::map<std::string, ComponentType> types_;
};

}  // namespace qb
