/*
 * Binds field names of the three animation components to their members in the registry. Assets set
 * the fields by these names, so renaming one here breaks the assets that use it.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/RigAnimator.h"
#include "platform/anim/UiRigAnimator.h"
#include "platform/core/ComponentRegistry.h"

namespace qb {

namespace {

// The fields both rig animators inherit; the casts name them as members of T.
template <class T>
ComponentBinder<T>& PlayerFields(ComponentBinder<T>& b) {
    // A pointer to an inherited member keeps the base class in its type: even &T::loop would be a
    // bool RigPlayer::*. The cast turns it into a bool T::*, matching the binder's type.
    return b.Field("skeletonData", static_cast<std::string T::*>(&RigPlayer::skeletonData))
        .Field("animationName", static_cast<std::string T::*>(&RigPlayer::animationName))
        .Field("loop", static_cast<bool T::*>(&RigPlayer::loop))
        .Field("timeScale", static_cast<float T::*>(&RigPlayer::timeScale))
        .Field("unscaledTime", static_cast<bool T::*>(&RigPlayer::unscaledTime))
        .Field("color", static_cast<Color T::*>(&RigPlayer::color));
}

}  // namespace

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime);
    auto world = registry.Register<RigAnimator>("RigAnimator");
    // PlayerFields returns the binder, so each rig animator can chain its own field after the
    // shared ones.
    PlayerFields(world).Field("sortingOrder", &RigAnimator::sortingOrder);
    auto ui = registry.Register<UiRigAnimator>("UiRigAnimator");
    PlayerFields(ui).Field("pixelsPerUnit", &UiRigAnimator::pixelsPerUnit);
}

}  // namespace qb
