// Saved physical settings of one falling block, so its body can be taken away while the
// player draws and given back unchanged when the attack starts.
#pragma once

class rigBody {
  public:
    float mass = 1.0f;
    float gravity = 1.0f;  // gravity scale
};
