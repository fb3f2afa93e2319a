// Builds object trees from JSON: scenes, templates and level layouts in assets/. Every
// fault names the file, the JSON pointer and what was expected, and nothing half-built
// is left behind.
//
//   { "name": "Hive1", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [x, y], "rotation": 0, "scale": [1, 1],
//     "components": [ { "type": "BoxCollider2D", "size": [1, 1] } ],
//     "children": [ ... ] }
//   { "template": "Bee", "name": "Bee1", "position": [x, y] }   // a template instance
//   { "template": "ui/RoundButton", "icon": "ui/icons/home.svg" } // with a template field
//
// A component entry may also say "enabled": false. A template file may declare the fields
// its instances may set and the object that takes their children:
//
//   { "fields": { "icon": {"object": "Icon", "component": "Image", "field": "sprite"},
//                 "anchor": [{"component": "RectTransform", "field": "anchor"}] },
//     "content": "Board", "components": [...], "children": [...] }
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Json.h"
#include "platform/core/Template.h"

namespace qb {

/// Templates by name: built in code or loaded from assets/templates/<Name>.json.
class TemplateLibrary {
  public:
    void Add(Template t) { templates_[t.name()] = std::move(t); }
    const Template* Find(const std::string& name) const;
    /// Loads every .json file of the folder and its subfolders as a template named after
    /// its path without the extension ("Bee", "ui/Board"). Instances inside them are
    /// looked up in `lookup` (this library when null). With `check`, each is built once
    /// and destroyed before any creation hook runs. Throws JsonError for the first bad
    /// file.
    void LoadFolder(const std::string& folder, const ComponentRegistry& registry,
                    const TemplateLibrary* lookup = nullptr, bool check = true);
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, Template> templates_;
};

class ObjectLoader {
  public:
    /// Children within children, templates within templates: deeper trees are refused
    /// rather than recursing until the stack runs out.
    static constexpr int kMaxDepth = 64;
    /// Objects one outermost load may create, counting every template instance in it.
    static constexpr int kMaxObjects = 10000;

    ObjectLoader(const ComponentRegistry& registry, const TemplateLibrary* templates)
        : registry_(registry), templates_(templates) {}

    /// Layer names for "layer": "Drawing"; unset means only numbers are accepted.
    static void SetLayerLookup(std::function<int(const std::string&)> lookup);

    /// Builds one object tree at ctx (the object's JSON), under the parent. On error the
    /// partly built tree is destroyed and JsonError is thrown.
    GameObject* Build(const Json& object, const JsonContext& ctx, Transform* parent = nullptr);
    /// Builds every object of an array (a scene or a layout), all or nothing.
    std::vector<GameObject*> BuildAll(const Json& objects, const JsonContext& ctx,
                                      Transform* parent = nullptr);

    /// The component a template field sets, with its setter; null when the tree lacks it.
    Component* FindTarget(GameObject& root, const TemplateFieldTarget& target,
                          const ComponentType::Setter** setter) const;
    static std::string DescribeTarget(const TemplateFieldTarget& target);
    /// The object at a path below root ("" is root itself), or null.
    static GameObject* FindBelow(GameObject& root, const std::string& path);

  private:
    GameObject* BuildTree(const Json& object, const JsonContext& ctx, Transform* parent,
                          LoadScope& scope);
    void AddComponents(GameObject& go, const Json& list, const JsonContext& ctx, LoadScope& scope);
    void SetTemplateFields(GameObject& go, const Template& t, const Json& object,
                           const JsonContext& ctx, LoadScope& scope);
    static bool IsObjectKey(const std::string& key);

    const ComponentRegistry& registry_;
    const TemplateLibrary* templates_;
};

}  // namespace qb
