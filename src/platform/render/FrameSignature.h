// A fingerprint of what a frame draws, folded from the drawing calls' arguments (FNV-1a
// over their values), so two frames that would show the same picture can be told apart
// from different ones without drawing either.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace qb {

class FrameSignature {
  public:
    uint64_t value() const { return hash_; }

    template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Add(T v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        AddBytes(bytes, sizeof(T));
    }
    void Add(Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const PixelRect& r) {
        Add(r.x);
        Add(r.y);
        Add(r.w);
        Add(r.h);
    }
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    template <typename T>
    void Add(std::span<const T> values) {
        Add(values.size());
        for (const T& v : values)
            Add(v);
    }

  private:
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }

    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace qb
