/*
 * Runs the stored recipe between BeginBuild and EndBuild and returns the root, or null without a
 * recipe. The scope is closed even when the recipe returns null.
 */
#include "platform/core/Template.h"

#include "platform/core/Runtime.h"

namespace qb {

GameObject* Template::Spawn(Transform* parent) const {
    if (!builder_) return nullptr;
    Runtime& rt = *Runtime::Current();
    rt.BeginBuild();
    GameObject* root = (*builder_)(name_);
    if (root && parent) root->transform().SetParent(parent, false);
    rt.EndBuild();
    return root;
}

GameObject* Template::Spawn(Vec3 position, float rotation, Transform* parent) const {
    if (!builder_) return nullptr;
    Runtime& rt = *Runtime::Current();
    rt.BeginBuild();
    GameObject* root = (*builder_)(name_);
    if (root) {
        if (parent) root->transform().SetParent(parent, false);
        // Set after parenting, because the world pose is converted to a local one against the
        // parent.
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    }
    rt.EndBuild();
    return root;
}

}  // namespace qb
