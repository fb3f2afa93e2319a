// The Sandbox scene's physics: a ground, boxes, balls and a figure-eight polygon body that
// fall and settle, for trying the engine without a level.
#pragma once

namespace qb {
class Runtime;
}

namespace dev {

/// Creates "Ground" (static), "Box1".."Box4", "Ball1".."Ball3" and "Loop" (all dynamic).
/// No visuals; AddSandboxVisuals dresses the objects afterwards.
void BuildSandboxScene(qb::Runtime& rt);

}  // namespace dev
