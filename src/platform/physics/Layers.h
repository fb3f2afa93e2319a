// Named physics layers (32 of them) and masks of layers. The names are project-wide, like
// a project's layer table; GameObject::layer holds the layer number.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qb {

class Layers {
  public:
    static constexpr int kCount = 32;

    /// The number of the layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The layer's name, "" when it has none or the number is out of range.
    static std::string LayerToName(int layer);
    /// Names (or renames) a layer; an empty name frees it. Out-of-range numbers are ignored.
    static void SetLayerName(int layer, std::string name);
};

/// A set of layers as bits (bit n = layer n).
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    /// The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask All() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask Only(int layer) {
        return layer >= 0 && layer < Layers::kCount ? LayerMask(1u << layer) : LayerMask();
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && (value >> layer) & 1u;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace qb
