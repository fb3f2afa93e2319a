/*
 * Turns an animator JSON file into a shared, read-only set of states. Load resolves the name to a
 * path and looks it up in a cache; on a miss it parses the file and runs Read, which descends
 * through ReadState and ReadTrack and fills states_ and the sprite list shared by all states. The
 * JSON pointer is passed down and extended on the way, so a mismatch at any depth throws with its
 * exact place. A controller enters the cache after it has been read completely.
 */
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPaths.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/core/Math.h"

namespace qb {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Built on first use, so AssetsDir is not called during static initialisation.
std::string& Folder() {
    static std::string folder = (AssetsDir() / "animators").string();
    return folder;
}

// Keyed by normalised path rather than by the name asked for, so "checker" and "checker.json"
// share one controller.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// The order must match AnimatorProperty, because ReadTrack casts the index found here to the enum:
// "scale" at index 5 becomes Scale. A new property needs the same position in both.
const char* const kProperties[] = {"x",     "y",     "rotation", "scaleX", "scaleY",
                                   "scale", "alpha", "color",    "sprite"};

}  // namespace

// ReadTrack uses this to refuse a second track for a property, and Animator::Restore to learn what
// a state has changed.
bool AnimatorState::Keys(AnimatorProperty p) const {
    return std::any_of(tracks.begin(), tracks.end(),
                       [p](const AnimatorTrack& t) { return t.property == p; });
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    fs::path p(name);
    // ".json" is added just to names without an extension, so a dot in a name counts as one:
    // "door.v2" is looked up as written.
    if (!p.is_absolute()) p = fs::path(Folder()) / (p.has_extension() ? name : name + ".json");
    const std::string path = p.lexically_normal().string();
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;

    auto c = std::make_shared<AnimatorController>();
    c->file_ = AnimJson::DisplayName(path);
    const AnimJson in(c->file_);
    c->Read(AnimJson::ParseFile(path, c->file_), in);
    // Stored last, so a file that throws leaves no half-read entry and is read again on the next
    // request.
    Cache()[path] = c;
    return c;
}

// Turns a JsonError into null plus its message; other exceptions pass through, and error is left
// untouched on success.
std::shared_ptr<const AnimatorController> AnimatorController::TryLoad(const std::string& name,
                                                                      std::string& error) {
    try {
        return Load(name);
    } catch (const JsonError& e) {
        error = e.what();
        return nullptr;
    }
}

// Affects later loads of relative names. Controllers already cached stay under their old paths.
void AnimatorController::SetFolder(std::string folder) {
    Folder() = std::move(folder);
}

// Controllers still held by a shared_ptr live on; the next Load reads the file again and returns a
// separate object. An Animator keeps the one it has until its controller name changes.
void AnimatorController::ClearCache() {
    Cache().clear();
}

// The pointer leads into states_, which no longer changes after loading, so it is good for as long
// as the controller lives.
const AnimatorState* AnimatorController::Find(const std::string& state) const {
    for (const AnimatorState& s : states_) {
        if (s.name == state) return &s;
    }
    return nullptr;
}

void AnimatorController::Read(const json& root, const AnimJson& in) {
    in.Object(root, "");
    in.OnlyKeys(root, "", {"defaultState", "states"});
    if (!root.contains("states")) in.Fail("/states", "an object of named states");
    const json& states = in.Object(root["states"], "/states");
    for (const auto& [name, v] : states.items())
        ReadState(name, v, AnimJson::Join("/states", name), in);
    // Checked after all states are read, so next may name a state further down the file or the
    // state itself.
    for (const AnimatorState& s : states_) {
        if (!s.next.empty() && !Find(s.next)) {
            in.FailName(AnimJson::Join("/states", s.name) + "/next", "the name of a state", s.next);
        }
    }
    if (root.contains("defaultState")) {
        defaultState_ = in.String(root["defaultState"], "/defaultState");
        // An empty defaultState is accepted and means that Awake plays nothing.
        if (!defaultState_.empty() && !Find(defaultState_)) {
            in.Fail("/defaultState", "the name of a state", root["defaultState"]);
        }
    }
}

void AnimatorController::ReadState(const std::string& name, const json& v, const std::string& ptr,
                                   const AnimJson& in) {
    in.Object(v, ptr);
    in.OnlyKeys(v, ptr, {"duration", "loop", "next", "tracks", "events"});
    AnimatorState state;
    state.name = name;
    if (v.contains("loop")) state.loop = in.Bool(v["loop"], ptr + "/loop");
    if (v.contains("next")) state.next = in.String(v["next"], ptr + "/next");
    if (v.contains("tracks")) {
        const json& tracks = in.Array(v["tracks"], ptr + "/tracks");
        for (size_t i = 0; i < tracks.size(); ++i)
            ReadTrack(tracks[i], AnimJson::Join(ptr + "/tracks", i), in, state);
    }
    // The latest time seen in tracks and then events, which is why duration is read last. With
    // keys ending at 0.4 and an event at 0.6 the duration defaults to 0.6; a written 0.5 is
    // refused, and 1.0 holds the final values for the remainder. Colour tracks have the same times
    // in all four curves, so checking curve is enough.
    float lastKey = 0;
    for (const AnimatorTrack& t : state.tracks)
        lastKey = std::max(lastKey, t.curve.lastTime());
    if (v.contains("events")) {
        const json& events = in.Array(v["events"], ptr + "/events");
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = AnimJson::Join(ptr + "/events", i);
            const json& e = in.Array(events[i], at);
            if (e.size() != 2) in.Fail(at, "an event [time, name]", e);
            AnimatorEvent event{in.Number(e[0], at + "/0"), in.String(e[1], at + "/1")};
            // Equal times are allowed; such events fire in file order.
            if (event.time < 0 ||
                (!state.events.empty() && event.time < state.events.back().time)) {
                in.Fail(at + "/0", "a time of 0 or more, not before the previous event's", e[0]);
            }
            state.events.push_back(std::move(event));
            lastKey = std::max(lastKey, state.events.back().time);
        }
    }
    state.duration = lastKey;
    if (v.contains("duration")) {
        state.duration = in.Number(v["duration"], ptr + "/duration");
        if (state.duration < lastKey) {
            in.Fail(ptr + "/duration",
                    "a duration no shorter than the last key (" + AnimJson::Format(lastKey) + ")",
                    v["duration"]);
        }
    }
    states_.push_back(std::move(state));
}

void AnimatorController::ReadTrack(const json& v, const std::string& ptr, const AnimJson& in,
                                   AnimatorState& state) {
    in.Object(v, ptr);
    in.OnlyKeys(v, ptr, {"property", "keys"});
    if (!v.contains("property")) in.Fail(ptr + "/property", "a property name");
    if (!v.contains("keys")) in.Fail(ptr + "/keys", "a list of [time, value] keys");
    const std::string property = in.String(v["property"], ptr + "/property");
    const auto* end = std::end(kProperties);
    const auto* found = std::find(std::begin(kProperties), end, property);
    if (found == end) {
        in.Fail(ptr + "/property",
                "one of x, y, rotation, scaleX, scaleY, scale, alpha, color, sprite",
                v["property"]);
    }
    AnimatorTrack track;
    track.property = static_cast<AnimatorProperty>(found - std::begin(kProperties));
    // Two tracks for one property would overwrite or multiply each other in Animator::Sample.
    // Color and Alpha count as different properties and may be used together.
    if (state.Keys(track.property))
        in.Fail(ptr + "/property", "a property keyed once per state", v["property"]);

    const json& keys = in.Array(v["keys"], ptr + "/keys");
    // A single key is enough and gives a constant value.
    if (keys.empty()) in.Fail(ptr + "/keys", "at least one [time, value] key", keys);
    float previous = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string kp = AnimJson::Join(ptr + "/keys", k);
        const json& key = keys[k];
        if (!key.is_array() || key.size() != 2) in.Fail(kp, "a [time, value] pair", key);
        const float time = in.Number(key[0], kp + "/0");
        // Keys may share a time to make a jump. With values 0, 1, 5, 5 at times 0, 0.2, 0.2, 0.4
        // the curve climbs towards 1 just before 0.2 and reads 5 at 0.2.
        if (time < 0 || (k > 0 && time < previous)) {
            in.Fail(kp + "/0", "a time of 0 s or more, not before the previous key", key[0]);
        }
        previous = time;
        switch (track.property) {
            case AnimatorProperty::Color: {
                const std::string hex = in.String(key[1], kp + "/1");
                Color c;
                if (!Color::FromHex(hex.c_str(), c)) {
                    in.Fail(kp + "/1", "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", key[1]);
                }
                // The four channels get a key at the same time, so they are blended in step.
                track.curve.Add(time, c.r);
                track.green.Add(time, c.g);
                track.blue.Add(time, c.b);
                track.alpha.Add(time, c.a);
                break;
            }
            case AnimatorProperty::Sprite: {
                const std::string sprite = in.String(key[1], kp + "/1");
                // Each distinct sprite name is stored once and the curve holds its index: keys
                // "a", "b", "a" in a first track give 0, 1, 0. Indices already in curves rely on
                // sprites_ only being appended to.
                auto it = std::find(sprites_.begin(), sprites_.end(), sprite);
                if (it == sprites_.end()) it = sprites_.insert(sprites_.end(), sprite);
                track.curve.Add(time, static_cast<float>(it - sprites_.begin()));
                break;
            }
            default:
                // Plain numbers: Animator::Sample adds x, y and rotation to the base, multiplies
                // the scales and uses alpha as it is.
                track.curve.Add(time, in.Number(key[1], kp + "/1"));
        }
    }
    state.tracks.push_back(std::move(track));
}

}  // namespace qb
