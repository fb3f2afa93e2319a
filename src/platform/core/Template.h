// A template ("prefab"): a recipe that builds an object tree. Spawning runs the recipe
// under a build scope, so creation hooks see the designer fields the recipe set.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace qb {

class GameObject;
class Transform;

/// Where an instance's value for a template field goes: a field of a component on an
/// object of the tree ("" is the root, "A/B" a path below it).
struct TemplateFieldTarget {
    std::string object;
    std::string component;
    std::string field;
};

class Template {
  public:
    /// The fields an instance may set, by name; one value may go to several targets.
    using Fields = std::map<std::string, std::vector<TemplateFieldTarget>>;

    using Builder = std::function<GameObject*(const std::string& name)>;

    Template() = default;
    Template(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::make_shared<Builder>(std::move(builder))) {}

    const std::string& name() const { return name_; }
    bool valid() const { return builder_ != nullptr; }

    /// Builds the tree (its root named after the template), places it under the parent at
    /// the given world pose and then runs the creation hooks of the whole tree.
    GameObject* Spawn(Transform* parent = nullptr) const;
    GameObject* Spawn(Vec3 position, float rotation, Transform* parent = nullptr) const;

    const Fields& fields() const { return fields_; }
    void SetFields(Fields fields) { fields_ = std::move(fields); }
    /// Path of the object that takes an instance's children ("" is the root): a board
    /// takes the panel's content on its picture, not beside its shade.
    const std::string& contentPath() const { return contentPath_; }
    void SetContentPath(std::string path) { contentPath_ = std::move(path); }

  private:
    std::string name_;
    Fields fields_;
    std::string contentPath_;
    std::shared_ptr<Builder> builder_;
};

}  // namespace qb
