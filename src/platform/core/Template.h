// A template ("prefab"): a recipe that builds an object tree. Spawning runs the recipe
// under a build scope, so creation hooks see the designer fields the recipe set.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace qb {

class GameObject;
class Transform;

class Template {
  public:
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

  private:
    std::string name_;
    std::shared_ptr<Builder> builder_;
};

}  // namespace qb
