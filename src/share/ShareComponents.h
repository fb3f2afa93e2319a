// Registers the components of level sharing (the import panel, its list entries and the
// share box) with their fields and actions.
#pragma once

void RegisterShareComponents();
