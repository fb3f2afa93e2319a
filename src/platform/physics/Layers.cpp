/*
 * Keeps one table of layer names for the whole process and turns names into layer numbers and
 * masks. Lookups read the table afresh, so a rename counts from the next call on.
 */
#include "platform/physics/Layers.h"

#include <array>

namespace qb {

namespace {

// The built-in layers every project starts with, plus the line layer the game needs.
std::array<std::string, Layers::kCount>& Names() {
    // Filled on first use, so it is ready even for a caller that runs during static
    // initialisation.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Drawing";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        // If two layers share a name, the lower number wins.
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view n : names) {
        const int layer = Layers::NameToLayer(n);
        // "Default" and "UI" set bits 0 and 5, giving 33.
        if (layer >= 0) mask.value |= 1u << layer;
    }
    return mask;
}

}  // namespace qb
