/*
 * Turns a JSON document into a flat list of input events and replays it by frame number. Parse
 * walks the "events" array, and ParseEvent checks each entry and appends one event, or a whole
 * series for a stroke. The readers below report bad input by throwing a ScriptError, which Parse
 * alone catches and turns into the caller's error text. The list is sorted once at the end of
 * Parse, and Apply and lastFrame depend on that order.
 */
#include "platform/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Input.h"
#include "platform/core/Json.h"

namespace qb {

namespace {

using json = nlohmann::json;

// `pointer` is the JSON pointer of the bad value, empty for the document itself; `expected` is
// worded to follow "expected " in the message Parse builds.
struct ScriptError {
    std::string pointer;
    std::string expected;
};

// Events past this frame would never be reached by a run, and strokes ending past it
// would overflow the frame count.
constexpr long long kLastFrame = 100'000'000;

// Positions are clicks on the reference screen or points in the level, a few thousand
// pixels or metres at most; far larger ones only overflow the physics engine.
constexpr float kScreenLimit = 100'000.0f;
constexpr float kWorldLimit = 10'000.0f;

// Reads exactly two numbers, each within plus or minus `limit`, and throws otherwise. The limit is
// checked in double, before the values are narrowed to float.
Vec2 ReadPoint(const json& v, const std::string& pointer, float limit) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        throw ScriptError{pointer, "an array of two numbers [x, y]"};
    }
    const double x = v[0].get<double>();
    const double y = v[1].get<double>();
    // Written as "not within" rather than "greater than", because comparisons with NaN are false
    // and this form refuses it too.
    if (!(std::fabs(x) <= limit) || !(std::fabs(y) <= limit)) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", -static_cast<double>(limit),
                      static_cast<double>(limit));
        throw ScriptError{pointer, std::string("coordinates from ") + range};
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Fills in the event's position from "world" or "screen", whichever is present. When neither is
// there and none is required, the event keeps hasPosition false, and Apply then uses the place
// where the pointer already is.
void ReadPosition(const json& e, const std::string& at, InputEvent& ev, bool required) {
    const bool world = e.contains("world");
    const bool screen = e.contains("screen");
    if (world && screen) throw ScriptError{at, "either \"world\" or \"screen\", not both"};
    if (!world && !screen) {
        if (required) throw ScriptError{at, "a \"world\" or \"screen\" position"};
        return;
    }
    ev.hasPosition = true;
    ev.worldSpace = world;
    ev.position = ReadPoint(e[world ? "world" : "screen"], at + (world ? "/world" : "/screen"),
                            world ? kWorldLimit : kScreenLimit);
}

// Appends to `out` only after the entry's own fields have passed; a stroke's points are checked
// one by one as they are appended. That is harmless on failure, because Parse throws the whole
// script away.
void ParseEvent(const json& e, const std::string& at, std::vector<InputEvent>& out) {
    if (!e.is_object()) throw ScriptError{at, "an object"};
    static const char* kKnown[] = {"frame", "pointer", "world",  "screen", "key",
                                   "state", "tap",     "stroke", "step"};
    // Unknown fields are refused rather than skipped, so a misspelt optional field such as "step"
    // is reported instead of silently falling back to its default.
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (std::find_if(std::begin(kKnown), std::end(kKnown),
                         [&](const char* k) { return it.key() == k; }) == std::end(kKnown)) {
            throw ScriptError{at + "/" + it.key(), "no such field (unknown field)"};
        }
    }
    // The type is tested before the value is read, and the range is tested in long long, so the
    // narrowing to int below cannot lose anything.
    if (!e.contains("frame") || !e["frame"].is_number_integer() ||
        e["frame"].get<long long>() < 0 || e["frame"].get<long long>() > kLastFrame) {
        throw ScriptError{at + "/frame", "a frame number from 0"};
    }
    InputEvent ev;
    ev.frame = e["frame"].get<int>();
    // Each contains() gives a bool that counts as 0 or 1, so the sum is the number of kinds named;
    // both none and two are refused.
    const int kinds =
        e.contains("pointer") + e.contains("key") + e.contains("tap") + e.contains("stroke");
    if (kinds != 1)
        throw ScriptError{at, "exactly one of \"pointer\", \"key\", \"tap\", \"stroke\""};
    if (e.contains("pointer")) {
        const json& p = e["pointer"];
        // Anything but a string becomes "", which matches none of the kinds and so ends in the
        // same error as a wrong word.
        const std::string kind = p.is_string() ? p.get<std::string>() : "";
        if (kind == "down")
            ev.kind = InputEvent::Kind::PointerDown;
        else if (kind == "move")
            ev.kind = InputEvent::Kind::PointerMove;
        else if (kind == "up")
            ev.kind = InputEvent::Kind::PointerUp;
        else
            throw ScriptError{at + "/pointer", "one of \"down\", \"move\", \"up\""};
        // Down and move need a place; up may leave it out and releases the pointer where it is.
        ReadPosition(e, at, ev, ev.kind != InputEvent::Kind::PointerUp);
        out.push_back(ev);
    } else if (e.contains("key")) {
        if (!e["key"].is_string() || e["key"].get<std::string>().empty()) {
            throw ScriptError{at + "/key", "a key name such as \"LeftShift\""};
        }
        ev.name = e["key"].get<std::string>();
        const std::string state = e.value("state", std::string("down"));
        if (state == "down")
            ev.kind = InputEvent::Kind::KeyDown;
        else if (state == "up")
            ev.kind = InputEvent::Kind::KeyUp;
        else
            throw ScriptError{at + "/state", "\"down\" or \"up\""};
        out.push_back(ev);
    } else if (e.contains("tap")) {
        if (!e["tap"].is_string() || e["tap"].get<std::string>().empty()) {
            throw ScriptError{at + "/tap", "the name of a UI object"};
        }
        ev.kind = InputEvent::Kind::Tap;
        ev.name = e["tap"].get<std::string>();
        out.push_back(ev);
    } else {
        // A whole stroke: down on the first point, one move per `step` frames, up after.
        const json& pts = e["stroke"];
        if (!pts.is_array() || pts.empty())
            throw ScriptError{at + "/stroke", "an array of [x, y] world points"};
        int step = 1;
        if (e.contains("step")) {
            if (!e["step"].is_number_integer() || e["step"].get<long long>() < 1 ||
                e["step"].get<long long>() > 600) {
                throw ScriptError{at + "/step", "frames per point from 1 to 600"};
            }
            step = e["step"].get<int>();
        }
        // Must come before the loop, which counts frames in an int. The sum is the frame of the
        // final up: a stroke at frame 10 with 3 points and step 2 goes down at 10, moves at 12 and
        // 14, and is released at 16.
        if (ev.frame + static_cast<long long>(pts.size()) * step > kLastFrame) {
            throw ScriptError{at + "/stroke",
                              "a stroke that ends by frame " + std::to_string(kLastFrame)};
        }
        int frame = ev.frame;
        for (size_t i = 0; i < pts.size(); ++i) {
            InputEvent s;
            s.frame = frame;
            s.kind = i == 0 ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerMove;
            s.hasPosition = true;
            s.worldSpace = true;
            s.position = ReadPoint(pts[i], at + "/stroke/" + std::to_string(i), kWorldLimit);
            out.push_back(s);
            frame += step;
        }
        // The release carries no position, so it happens at the stroke's last point unless another
        // event has moved the pointer meanwhile.
        InputEvent up;
        up.frame = frame;
        up.kind = InputEvent::Kind::PointerUp;
        out.push_back(up);
    }
}

}  // namespace

// Only reads the file; the path doubles as the source name in Parse's messages.
std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::string text;
    try {
        text = ReadTextFile(path, path);
    } catch (const JsonError& e) {
        error = e.what();
        return std::nullopt;
    }
    return Parse(text, path, error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& source,
                                              std::string& error) {
    json doc;
    try {
        doc = ParseJson(text, source);
    } catch (const JsonError& e) {
        error = source + ": not valid JSON: " + e.Message();
        return std::nullopt;
    }
    InputScript script;
    try {
        if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
            throw ScriptError{"", "an object with an \"events\" array"};
        }
        const json& events = doc["events"];
        for (size_t i = 0; i < events.size(); ++i) {
            ParseEvent(events[i], "/events/" + std::to_string(i), script.events_);
        }
    } catch (const ScriptError& e) {
        // An empty pointer stands for the whole document and is shown as "/".
        error = source + ": " + (e.pointer.empty() ? "/" : e.pointer) + ": expected " + e.expected;
        return std::nullopt;
    }
    // Entries may stand in the file in any order, and a stroke's events can overlap those of later
    // entries. Apply's binary search needs them sorted by frame, and the sort must be stable to
    // keep file order within a frame.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

// At most one of the two margins is above zero; max turns the other, negative one into 0. A
// 1920x1080 screen holds a 607.5 wide area, so x is (1920 - 607.5) / 2 = 656.25 and y is 0. On
// 1080x2400, x is 0 and y is (2400 - 1920) / 2 = 240.
Vec2 InputScript::RestingPointer(Vec2 screen) {
    // Worked out in double, so the corner of a 9:16 area is exact in pixels.
    const double w = screen.x, h = screen.y;
    const double x = std::max(0.0, (w - h * 1080.0 / 1920.0) / 2.0);
    const double y = std::max(0.0, (h - w * 1920.0 / 1080.0) / 2.0);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The list is sorted, so the last element has the highest frame; an empty script gives 0.
int InputScript::lastFrame() const {
    return events_.empty() ? 0 : events_.back().frame;
}

void InputScript::Apply(int frame, Input& input, Vec2 screenSize, const WorldToScreen& toScreen,
                        const Tapper& tap, const WorldToWorld& toWorld) const {
    // Finds the first event at or after `frame`; the loop then stops at the first one of another
    // frame. Nothing is remembered between calls, so a frame that is never asked for has its
    // events left out, and one asked for twice has them fed twice.
    auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                  [](const InputEvent& e, int f) { return e.frame < f; });
    for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
        const InputEvent& e = *it;
        // Read anew for each event, so an event without a position follows an earlier move of the
        // same frame.
        Vec2 screen = input.pointerPosition();
        std::optional<Vec2> world = input.pointerWorld();
        if (e.hasPosition && e.worldSpace && toScreen) {
            screen = toScreen(e.position);
            world = toWorld ? toWorld(e.position) : e.position;
        } else if (e.hasPosition) {
            // On a 540x960 screen the reference point (540, 480) becomes (270, 240). The world
            // point is cleared because the one read above belongs to the pointer's former place.
            screen = {e.position.x * screenSize.x / 1080.0f, e.position.y * screenSize.y / 1920.0f};
            world.reset();
        }
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                input.PointerDown(screen, world);
                break;
            case InputEvent::Kind::PointerMove:
                input.PointerMove(screen, world);
                break;
            case InputEvent::Kind::PointerUp:
                input.PointerUp(screen, world);
                break;
            case InputEvent::Kind::KeyDown:
                input.KeyDown(e.name);
                break;
            case InputEvent::Kind::KeyUp:
                input.KeyUp(e.name);
                break;
            case InputEvent::Kind::Tap:
                if (tap) tap(e.name);
                break;
        }
    }
}

}  // namespace qb
