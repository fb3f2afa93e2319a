// Weak references to engine objects: an {index, generation} pair into the runtime's
// object table. A handle reads as empty once its object has been destroyed.
#pragma once

#include <cstdint>
#include <functional>

namespace qb {

struct Handle {
    uint32_t index = 0;       // slot in the object table; 0 is never used
    uint32_t generation = 0;  // the object's creation stamp, counted over the run

    constexpr bool IsNull() const { return index == 0; }
    constexpr bool operator==(const Handle&) const = default;
    /// Packs the handle into one integer (Box2D user data holds this, never a pointer).
    /// Packed handles order as their objects were created.
    constexpr uint64_t Pack() const { return (uint64_t(generation) << 32) | index; }
    static constexpr Handle Unpack(uint64_t v) {
        return {static_cast<uint32_t>(v & 0xffffffffu), static_cast<uint32_t>(v >> 32)};
    }
};

}  // namespace qb

template <>
struct std::hash<qb::Handle> {
    size_t operator()(const qb::Handle& h) const noexcept {
        return std::hash<uint64_t>{}(h.Pack());
    }
};
