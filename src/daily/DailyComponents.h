// Registers the components of the daily challenge panel with their fields and actions.
#pragma once

void RegisterDailyComponents();
