// Registers the UI components (RectTransform, Canvas, CanvasScaler, Image, Text, Button,
// Slider) with their designer fields, so screens in assets/ui and templates can carry
// them. Sprites must exist, anchors lie in 0..1 with min below max, and a button's
// "onClick" names actions that a component of the referenced object registered.
#pragma once

namespace qb {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace qb
