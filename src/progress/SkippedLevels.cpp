/*
 * Converts the set of skipped levels to and from its stored JSON array.
 */
#include "progress/SkippedLevels.h"

#include "platform/core/Json.h"

std::string SkippedLevels::ToStoredJson() const {
    return qb::Json(levels_).dump();
}

std::optional<SkippedLevels> SkippedLevels::FromStoredJson(const std::string& text,
                                                           std::string& error) {
    try {
        const qb::Json doc = qb::ParseJson(text, kKey);
        const qb::JsonContext ctx(kKey);
        if (!doc.is_array()) ctx.Fail("expected an array of level numbers");
        SkippedLevels out;
        // The set sorts and drops repeats, so [11,4,4] reads as 4 and 11; a number below 1 fails
        // the whole read.
        for (size_t i = 0; i < doc.size(); ++i)
            out.Add(qb::AsInt(doc[i], ctx.At(i), 1));
        return out;
    } catch (const qb::JsonError& e) {
        error = e.what();
        return std::nullopt;
    }
}
