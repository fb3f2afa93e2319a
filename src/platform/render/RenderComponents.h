// Registers the world's visual components (SpriteRenderer, SpriteMask, LineRenderer,
// TextMesh, Camera) with their designer fields, so templates and scenes can carry them.
#pragma once

namespace qb {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace qb
