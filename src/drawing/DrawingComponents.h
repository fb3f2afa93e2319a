// Registers the line drawing's components with their designer fields.
#pragma once

void RegisterDrawingComponents();
