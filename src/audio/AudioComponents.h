// Registers the sound service and the settings panel with their designer fields.
#pragma once

void RegisterAudioComponents();
