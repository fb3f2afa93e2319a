// How designer files write physics values: a layer mask as a list of layer names (or its
// bits as a number) and a physics material as {"friction": f, "bounciness": b}.
#pragma once

#include "platform/core/FieldCodec.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsMaterial2D.h"

namespace qb {

template <>
struct FieldCodec<LayerMask> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope&, LayerMask& out) {
        if (v.is_number()) {
            out = LayerMask(static_cast<uint32_t>(AsInt(v, ctx, -1, 0x7fffffff)));
            return;
        }
        const Json& names = AsArray(v, ctx);
        out = LayerMask();
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string name = AsString(names[i], ctx.At(i));
            const int layer = Layers::NameToLayer(name);
            if (layer < 0) ctx.At(i).Fail("expected a layer name, got '" + name + "'");
            out = out | LayerMask::Only(layer);
        }
    }
};

template <>
struct FieldCodec<PhysicsMaterial2D> {
    static void Read(const Json& v, const JsonContext& ctx, LoadScope&, PhysicsMaterial2D& out) {
        const Json& obj = AsObject(v, ctx);
        out.friction = ReadFloatOr(obj, "friction", ctx, out.friction, 0.0f);
        out.bounciness = ReadFloatOr(obj, "bounciness", ctx, out.bounciness, 0.0f);
    }
};

}  // namespace qb
