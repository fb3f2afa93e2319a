// How a designer field of each C++ type is read from JSON. References to objects and
// components are resolved after the whole tree is built (LoadScope::Defer).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Template.h"

namespace qb {

class ComponentRegistry;
class TemplateLibrary;

/// State of one load: the objects built so far (for references by path) and the fix-ups
/// to run once everything exists.
class LoadScope {
  public:
    LoadScope(const TemplateLibrary* templates, std::string file,
              const ComponentRegistry* registry = nullptr)
        : templates_(templates), file_(std::move(file)), registry_(registry) {}

    const TemplateLibrary* templates() const { return templates_; }
    /// The component types of this load (their actions bind clicks); may be null.
    const ComponentRegistry* registry() const { return registry_; }
    const std::string& file() const { return file_; }
    void AddRoot(GameObject* root) { roots_.push_back(root); }
    /// "A/B/C": a path from one of this load's roots; a single name also matches any
    /// object of the load, then any active object of the scene.
    GameObject* FindByPath(const std::string& path) const;
    /// How many objects of this load carry the name.
    int CountNamed(const std::string& name) const;
    void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
    /// Runs the fix-ups (they may throw JsonError).
    void Resolve();

  private:
    const TemplateLibrary* templates_;
    std::string file_;
    const ComponentRegistry* registry_;
    std::vector<GameObject*> roots_;
    std::vector<std::function<void()>> fixups_;
};

/// No designer number (a position in pixels or metres, a size, a force) comes near this;
/// larger ones only overflow the physics and the renderer further on, so every number
/// field is held to it where it is read.
constexpr float kDesignerNumberLimit = 1e6f;

int ReadEnumIndex(const Json& v, const JsonContext& ctx, const std::vector<std::string>& names);

template <class M, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope&, bool& out) {
        out = AsBool(v, ctx);
    }
};
template <>
struct FieldCodec<int> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope&, int& out) {
        out = AsInt(v, ctx);
    }
};
template <>
struct FieldCodec<float> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope&, float& out) {
        out = AsFloat(v, ctx, -kDesignerNumberLimit, kDesignerNumberLimit);
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope&, std::string& out) {
        out = AsString(v, ctx);
    }
};
template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope&, Vec2& out) {
        out = AsVec2(v, ctx, -kDesignerNumberLimit, kDesignerNumberLimit);
    }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope&, Vec3& out);
};
template <>
struct FieldCodec<Color> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope&, Color& out) {
        out = AsColor(v, ctx);
    }
};
/// A template by name: "Bee" or {"template": "Bee"}.
template <>
struct FieldCodec<Template> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope& scope, Template& out);
};

/// Reads {"ref": "path"} (or null for none) and finds the object after the load.
GameObject* ResolveRefPath(const Json& v, const JsonContext& ctx, LoadScope& scope,
                           std::string& path);
void ReadRef(const Json& v, const JsonContext& ctx, LoadScope& scope,
             std::function<bool(GameObject*)> assign, const char* expectedComponent);

template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope& scope,
                     Ref<GameObject>& out) {
        ReadRef(
            v, ctx, scope,
            [&out](GameObject* go) {
                out = go;
                return true;
            },
            nullptr);
    }
};

/// A component reference: the object at the path must carry a component of that type.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope& scope, Ref<C>& out) {
        ReadRef(
            v, ctx, scope,
            [&out](GameObject* go) {
                if (!go) {
                    out = nullptr;
                    return true;
                }
                C* c = go->GetComponent<C>();
                out = c;
                return c != nullptr;
            },
            "the referenced object to carry the component");
    }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope& scope, std::vector<X>& out) {
        const Json& arr = AsArray(v, ctx);
        out.clear();
        out.resize(arr.size());
        for (size_t i = 0; i < arr.size(); ++i)
            FieldCodec<X>::Read(arr[i], ctx.At(i), scope, out[i]);
    }
};

}  // namespace qb
