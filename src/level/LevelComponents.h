// Registers the level-play components with their designer fields.
#pragma once

void RegisterLevelComponents();
