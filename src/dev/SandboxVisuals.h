// What the Sandbox scene looks like: a camera with a sky, sprites on the ground, boxes and
// balls (so they follow their bodies), a drawn line, a world label and a small canvas with
// a button that shows and hides a panel.
#pragma once

namespace qb {
class Runtime;
}

namespace dev {

/// Call after the Sandbox scene's objects exist ("Ground", "Box1".., "Ball1"..). Objects
/// that are missing are skipped; calling it twice adds nothing more.
void AddSandboxVisuals(qb::Runtime& rt);

}  // namespace dev
