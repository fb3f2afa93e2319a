// Registers the level editor's components with the global component registry.
#pragma once

void RegisterEditorComponents();
