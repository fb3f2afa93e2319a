// Registers the characters' components with their designer fields.
#pragma once

void RegisterCharactersComponents();
