// The holder a hive hangs from: on the first frame it fits itself to the way the hive's
// picture is mirrored. It also carries the markers of a path for a special bee.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace qb {
class SpriteRenderer;
}

class beeholdCheck : public qb::Component {
  public:
    /// The hive's picture; when empty, the picture of the parent object.
    qb::Ref<qb::SpriteRenderer> sp;
    std::vector<qb::Ref<qb::GameObject>> connectedMarker;  // path markers

    /// First frame: local position (±0.123, 0, 0) and scale (±0.775, ±0.75, z), negative
    /// on the axes the hive's picture is mirrored on.
    void Start() override;
};
