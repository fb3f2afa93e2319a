// Registers the line-drawing components with their designer fields, and the project's
// physics settings that the drawing relies on.
#pragma once

void RegisterDrawingComponents();
/// The current runtime's physics world: the pointer body and the line it draws share the
/// layer "Drawing" and must not push each other.
void ConfigureDrawingPhysics();
