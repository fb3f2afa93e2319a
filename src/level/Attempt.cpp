/*
 * Converts a recorded attempt to JSON and back, so that a replay starts from the same state and
 * receives the same input. ToJson() writes the whole record, with the result built by
 * ResultJson(). FromJson() checks each value while reading it and stops at the first bad one with
 * a JsonError that carries its place in the document. Load() wraps this for files and turns that
 * exception into an error text.
 */
#include "level/Attempt.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// The order must match AttemptPointer::Kind: ToJson() indexes this table by the enum value, and
// FromJson() casts the found position back to it.
constexpr const char* kPointerKinds[] = {"down", "move", "up"};
// Far beyond any level (a few hundred frames) yet small enough to refuse nonsense.
constexpr int kMaxFrames = 60 * 60 * 10;

// The generator state does not fit a JSON number, so it is written as hex.
std::string Hex(uint64_t v) {
    // Sixteen digits and the closing zero; 255 becomes "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

uint64_t FromHex(const qb::Json& value, const qb::JsonContext& ctx) {
    const std::string text = qb::AsString(value, ctx);
    // The strict check comes first because std::stoull also accepts leading spaces, a sign or "0x"
    // and ignores trailing text. Sixteen hex digits always fit 64 bits, so the conversion cannot
    // overflow.
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
        ctx.Fail("expected 16 lower-case hex digits");
    return std::stoull(text, nullptr, 16);
}

qb::Json Pair(qb::Vec2 v) {
    return qb::Json::array({v.x, v.y});
}

// Returns a reference into `doc`, which must outlive its use. A missing key is reported through
// `ctx` before the lookup.
const qb::Json& Field(const qb::Json& doc, const qb::JsonContext& ctx, const char* key) {
    if (!doc.contains(key)) ctx.Fail(std::string("expected a field \"") + key + "\"");
    return doc[key];
}

}  // namespace

qb::Json Attempt::ToJson() const {
    qb::Json j;
    j["level"] = level;
    j["seed"] = seed;
    j["random"] = {Hex(random[0]), Hex(random[1])};
    j["screen"] = Pair(screen);
    j["startFrame"] = startFrame;
    j["stepLag"] = stepLag;
    j["frames"] = frames;
    j["frameSeconds"] = frameSeconds;
    // Created as an array up front, so an attempt without pointer events still writes the array
    // that FromJson() insists on.
    j["pointer"] = qb::Json::array();
    for (const AttemptPointer& p : pointer) {
        j["pointer"].push_back({{"frame", p.frame},
                                {"kind", kPointerKinds[int(p.kind)]},
                                {"pixel", Pair(p.pixel)},
                                {"world", Pair(p.world)}});
    }
    j["result"] = ResultJson(result);
    return j;
}

qb::Json Attempt::ResultJson(const AttemptResult& result) {
    // Starts as an array for the same reason: no dogs must give an empty list.
    qb::Json dogs = qb::Json::array();
    for (qb::Vec2 d : result.dogs)
        dogs.push_back(Pair(d));
    return {{"outcome", result.outcome},
            {"stars", result.stars},
            {"lineLength", result.lineLength},
            {"dogs", dogs}};
}

Attempt Attempt::FromJson(const qb::Json& doc, const std::string& source) {
    const qb::JsonContext root(source);
    if (!doc.is_object()) root.Fail("expected an object (a recorded attempt)");
    Attempt a;
    a.level = qb::AsInt(Field(doc, root, "level"), root.At("level"), 1);
    const qb::Json& seed = Field(doc, root, "seed");
    // The seed uses the full unsigned 64-bit range, so it is read directly instead of through
    // AsInt, and negative or fractional numbers are refused.
    if (!seed.is_number_unsigned()) root.At("seed").Fail("expected a whole number of 0 or more");
    a.seed = seed.get<uint64_t>();
    const qb::Json& random = Field(doc, root, "random");
    if (!random.is_array() || random.size() != 2) root.At("random").Fail("expected two hex texts");
    for (size_t i = 0; i < 2; ++i)
        a.random[i] = FromHex(random[i], root.At("random").At(i));
    a.screen = qb::AsSize(Field(doc, root, "screen"), root.At("screen"), 100000.0f);
    a.startFrame = qb::AsInt(Field(doc, root, "startFrame"), root.At("startFrame"), 0, kMaxFrames);
    // An optional field: without it the lag keeps its default of 0.
    if (doc.contains("stepLag")) {
        // This call only checks the type and the range of 0 to 1. Its float result is replaced by
        // the double on the next line, as rounding to float could shift the replay's physics
        // steps.
        a.stepLag = qb::AsFloat(doc["stepLag"], root.At("stepLag"), 0.0f, 1.0f);
        a.stepLag = doc["stepLag"].get<double>();  // exactly as recorded
    }
    a.frames = qb::AsInt(Field(doc, root, "frames"), root.At("frames"), 0, kMaxFrames);
    // When the field is absent the list stays empty, which stands for 1/60 s per frame.
    if (doc.contains("frameSeconds")) {
        const qb::JsonContext ctx = root.At("frameSeconds");
        const qb::Json& seconds = doc["frameSeconds"];
        if (!seconds.is_array()) ctx.Fail("expected an array of frame times");
        for (size_t i = 0; i < seconds.size(); ++i)
            a.frameSeconds.push_back(qb::AsFloat(seconds[i], ctx.At(i), 0.0f, 1.0f));
    }
    const qb::JsonContext pctx = root.At("pointer");
    const qb::Json& pointer = Field(doc, root, "pointer");
    if (!pointer.is_array()) pctx.Fail("expected an array of pointer events");
    for (size_t i = 0; i < pointer.size(); ++i) {
        const qb::JsonContext ctx = pctx.At(i);
        const qb::Json& e = pointer[i];
        if (!e.is_object()) ctx.Fail("expected an object");
        AttemptPointer p;
        // Attempt frames count from 1, so 0 is refused here, although the `frames` total may be 0.
        p.frame = qb::AsInt(Field(e, ctx, "frame"), ctx.At("frame"), 1, kMaxFrames);
        const std::string kind = qb::AsString(Field(e, ctx, "kind"), ctx.At("kind"));
        const auto* found = std::find(std::begin(kPointerKinds), std::end(kPointerKinds), kind);
        if (found == std::end(kPointerKinds))
            ctx.At("kind").Fail("expected \"down\", \"move\" or \"up\"");
        // The position in the table is the enum value: "up" is found at 2, which is Kind::Up.
        p.kind = AttemptPointer::Kind(found - std::begin(kPointerKinds));
        p.pixel = qb::AsVec2(Field(e, ctx, "pixel"), ctx.At("pixel"));
        p.world = qb::AsVec2(Field(e, ctx, "world"), ctx.At("world"));
        // Equal frames are allowed, since several events can fall in one frame: 3, 3, 5 passes,
        // while 3, 5, 4 fails at the third event.
        if (!a.pointer.empty() && p.frame < a.pointer.back().frame)
            ctx.At("frame").Fail("expected frames in order");
        a.pointer.push_back(p);
    }
    // Without a result the attempt keeps the default outcome "none", with no stars and no dogs.
    if (doc.contains("result")) {
        const qb::JsonContext ctx = root.At("result");
        const qb::Json& r = doc["result"];
        if (!r.is_object()) ctx.Fail("expected an object");
        a.result.outcome = qb::AsString(Field(r, ctx, "outcome"), ctx.At("outcome"));
        a.result.stars = qb::AsInt(Field(r, ctx, "stars"), ctx.At("stars"), 0, 3);
        a.result.lineLength = qb::AsFloat(Field(r, ctx, "lineLength"), ctx.At("lineLength"));
        const qb::Json& dogs = Field(r, ctx, "dogs");
        if (!dogs.is_array()) ctx.At("dogs").Fail("expected an array of positions");
        for (size_t i = 0; i < dogs.size(); ++i)
            a.result.dogs.push_back(qb::AsVec2(dogs[i], ctx.At("dogs").At(i)));
    }
    return a;
}

// Only JsonError is turned into a message; any other exception passes through to the caller.
// `error` is left untouched on success.
std::optional<Attempt> Attempt::Load(const std::string& path, std::string& error) {
    try {
        return FromJson(qb::LoadJsonFile(path), path);
    } catch (const qb::JsonError& e) {
        error = e.what();
        return std::nullopt;
    }
}
