// Registers the hazards' and props' components with their designer fields.
#pragma once

/// Lasers, push machines and their spikes, water lift, burning wood, the drawing guide,
/// hive holders and teleports.
void RegisterHazardsComponents();
