// Registers the characters' components with their designer fields, and sets up the
// physics layers the characters need.
#pragma once

/// Registers the components and names the layers "Bees" and "DogSense" (unless taken).
void RegisterCharactersComponents();

/// Sets which layers the characters meet in the current runtime's physics world: bees
/// pass through each other, and a dog's proximity zone senses bees only. Call once per
/// runtime, after RegisterCharactersComponents.
void ConfigureCharacterPhysics();
