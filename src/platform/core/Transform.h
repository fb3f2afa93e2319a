// Position, rotation about z (degrees) and 3D scale of a scene object, relative to its
// parent, with the conversions between local and world space.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace qb {

class GameObject;
class Transform;

/// Told about changes of the transforms it watches, so that it can visit only what moved
/// (physics: the bodies and colliders game code moved since the last step).
class TransformWatcher {
  public:
    /// A watched transform or one of its ancestors changed, for the first time since its
    /// note was cleared. Returns whether it took note (a change it ignores asks again).
    virtual bool OnWatchedTransformChanged(Transform& t) = 0;

  protected:
    ~TransformWatcher() = default;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 p);
    void SetPosition(Vec2 p) { SetPosition(Vec3(p, position().z)); }
    /// World rotation about z in degrees.
    float rotation() const;
    void SetRotation(float degrees);
    /// World x, y and rotation at once (z stays), with a single change: what physics writes
    /// back after each step.
    void SetPose2D(Vec2 position, float degrees);
    /// World scale, the product of the scales up the hierarchy (skew is not modelled).
    Vec3 lossyScale() const;

    /// Local point of this object to world space (scale, rotate, translate, then parents).
    Vec3 TransformPoint(Vec3 local) const;
    Vec2 TransformPoint(Vec2 local) const { return TransformPoint(Vec3(local)).xy(); }
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 InverseTransformPoint(Vec2 world) const { return InverseTransformPoint(Vec3(world)).xy(); }
    /// Direction (no translation, no scale) from local to world.
    Vec2 TransformDirection(Vec2 local) const { return Rotate(local, rotation()); }
    Vec2 right() const { return TransformDirection({1, 0}); }
    Vec2 up() const { return TransformDirection({0, 1}); }

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    /// Moves this transform to position `index` among its siblings (clamped), the others
    /// keeping their order. Does nothing for a root.
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Find(const std::string& childName) const;

    /// Bumped on every change of this transform, and of an ancestor while this transform or
    /// one below it is watched; physics compares it on watched transforms to notice moves.
    uint64_t version() const { return version_; }
    /// Changes of a watched transform go to the runtime's transform watcher, if it has one.
    void SetWatched(bool watched);
    /// Whether the watcher has taken note of a change it has not dealt with yet; while
    /// set, further changes are not reported.
    bool changeNoted() const { return changeNoted_; }
    void SetChangeNoted(bool noted) { changeNoted_ = noted; }

  private:
    friend class Runtime;
    void Touch();
    /// Adds to the count of watched transforms in the subtree here and up the ancestors.
    void AddWatched(int delta);

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    bool watched_ = false;
    bool changeNoted_ = false;
    // Watched transforms in this subtree, this one included: a change goes down only into
    // children that have some, as nothing else reads the versions.
    int watchedInSubtree_ = 0;
};

}  // namespace qb
