// Registers the animation components (Animator, RigAnimator, UiRigAnimator) with their
// designer fields, so templates and scenes in assets/ can carry them.
#pragma once

namespace qb {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace qb
