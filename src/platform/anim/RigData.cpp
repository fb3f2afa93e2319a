/*
 * Turns rig JSON into RigData and keeps the results in a cache shared by everyone who loads the
 * same file. A load starts from a copy of the base rig when the file extends one, then lays this
 * file's parts, sprite swaps and animations over it, and lastly derives the orders and mask flags.
 * That sequence matters: links, sprites and tracks are looked up by part name, so the parts have
 * to be in the list first. Parts, sprites and timelines refer to each other by index, which is why
 * existing entries are replaced in place and new ones appended. Bad input ends the load with an
 * exception, before anything of that file reaches the cache.
 */
#include "platform/anim/RigData.h"
#include "platform/core/AssetPaths.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

namespace qb {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string& Folder() {
    static std::string folder = (AssetsDir() / "rigs").string();
    return folder;
}

std::map<std::string, std::shared_ptr<const RigData>>& Cache() {
    static std::map<std::string, std::shared_ptr<const RigData>> cache;
    return cache;
}

// Different spellings of one path, such as "rigs/../rigs/dog.json" and "rigs/dog.json", get the
// same key, so the file is loaded once and the circle check recognises it. If the path cannot be
// resolved, the text as given serves as the key.
std::string CacheKey(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : p.string();
}

// Must list the names in the order of RigProperty: ReadTrack casts the position found here
// straight to the enum, so "scaleX" at position 3 becomes ScaleX.
const char* const kProperties[] = {"rotation", "x", "y", "scaleX", "scaleY", "alpha", "sprite"};

}  // namespace

// Reads one file on top of what it extends. Only the entries of this file are checked
// here; the base file was checked when it loaded.
class RigLoader {
  public:
    static std::shared_ptr<const RigData> LoadPath(const std::string& path,
                                                   std::vector<std::string>& chain);

  private:
    RigLoader(RigData& data, const std::string& file) : data_(data), in_(file) {}

    void ReadParts(const json& parts);
    void ReadPart(const json& v, const std::string& ptr, std::vector<std::string>& seen);
    void ResolveLinks();
    void ReadSprites(const json& sprites);
    void ReadAnimation(const std::string& name, const json& v, const std::string& ptr);
    void ReadTrack(const json& v, const std::string& ptr, RigAnimation& anim,
                   std::vector<std::string>& keyTimesPtr);

    // Names wait here until the whole part list is read, since a part may name one that comes
    // later. The JSON pointer is kept so that a late error can still point at the right entry.
    struct PendingLinks {
        int part;
        std::string ptr;
        std::string parent;
        std::string mask;
    };

    RigData& data_;
    AnimJson in_;
    std::vector<PendingLinks> links_;
};

// Loads one file, calling itself for the base. The chain holds the keys of the files now being
// loaded, from the one asked for down to this one; a rig enters the cache when it is complete, so
// the cache cannot reveal a circle but the chain can.
std::shared_ptr<const RigData> RigLoader::LoadPath(const std::string& path,
                                                   std::vector<std::string>& chain) {
    const std::string key = CacheKey(path);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;

    const std::string display = AnimJson::DisplayName(path);
    const json root = AnimJson::ParseFile(path, display);
    auto data = std::make_shared<RigData>();
    RigLoader loader(*data, display);
    AnimJson& in = loader.in_;
    in.Object(root, "");
    in.OnlyKeys(root, "", {"extends", "sprites", "parts", "animations"});

    chain.push_back(key);
    if (root.contains("extends")) {
        const std::string baseName = in.String(root["extends"], "/extends");
        const fs::path basePath = fs::path(path).parent_path() / baseName;
        // Checked before the recursion: if a.json extends b.json and b.json extends a.json,
        // loading a reaches b with both keys in the chain, and b's base is found there. Without
        // this the calls would never end.
        if (std::find(chain.begin(), chain.end(), CacheKey(basePath.string())) != chain.end()) {
            in.Fail("/extends", "a rig that does not extend itself in a circle", root["extends"]);
        }
        // An empty name would otherwise leave the path of the folder itself. On success the base
        // is copied, not shared, because the cached base must stay unchanged while this file edits
        // its own version.
        if (baseName.empty() || !fs::is_regular_file(basePath)) {
            in.Fail("/extends", "an existing rig file in the same folder", root["extends"]);
        }
        *data = *LoadPath(basePath.string(), chain);
    } else if (!root.contains("parts")) {
        in.Fail("/parts", "a list of parts (or \"extends\" naming a base rig)");
    }
    chain.pop_back();
    // Set after the base was copied in, because the copy brings the base's file name with it.
    data->file_ = display;

    if (root.contains("parts")) loader.ReadParts(root["parts"]);
    // Runs even without a "parts" list, when there are no pending links and the links copied from
    // the base stay as they are.
    loader.ResolveLinks();
    if (root.contains("sprites")) loader.ReadSprites(root["sprites"]);
    if (root.contains("animations")) {
        const json& anims = in.Object(root["animations"], "/animations");
        for (const auto& [name, v] : anims.items()) {
            loader.ReadAnimation(name, v, AnimJson::Join("/animations", name));
        }
    }
    data->Finish();
    std::shared_ptr<const RigData> result = data;
    Cache()[key] = result;
    return result;
}

void RigLoader::ReadParts(const json& parts) {
    in_.Array(parts, "/parts");
    // An empty list is accepted when a base already supplied parts.
    if (parts.empty() && data_.parts_.empty()) in_.Fail("/parts", "at least one part");
    std::vector<std::string> seen;
    for (size_t i = 0; i < parts.size(); ++i)
        ReadPart(parts[i], AnimJson::Join("/parts", i), seen);
}

void RigLoader::ReadPart(const json& v, const std::string& ptr, std::vector<std::string>& seen) {
    in_.Object(v, ptr);
    in_.OnlyKeys(v, ptr,
                 {"name", "parent", "sprite", "x", "y", "width", "height", "pivotX", "pivotY",
                  "rotation", "order", "mask", "maskMode"});
    auto need = [&](const char* key, const char* what) -> const json& {
        if (!v.contains(key)) in_.Fail(AnimJson::Join(ptr, key), what);
        return v[key];
    };
    RigPart part;
    part.name = in_.String(need("name", "a part name"), ptr + "/name");
    if (part.name.empty()) in_.Fail(ptr + "/name", "a non-empty part name", v["name"]);
    // Duplicates are judged within this file. A name that exists in the base is allowed and
    // replaces that part.
    if (std::find(seen.begin(), seen.end(), part.name) != seen.end()) {
        in_.Fail(ptr + "/name", "a part name not used before in this file", v["name"]);
    }
    seen.push_back(part.name);

    const std::string sprite = in_.String(need("sprite", "a sprite path"), ptr + "/sprite");
    if (sprite.empty()) in_.Fail(ptr + "/sprite", "a sprite path", v["sprite"]);
    part.sprite = data_.InternSprite(sprite);
    // An absent key leaves the default from RigPart. That also holds when the entry replaces a
    // base part: x is then 0, not the base's x.
    auto number = [&](const char* key, float& out) {
        if (v.contains(key)) out = in_.Number(v[key], AnimJson::Join(ptr, key));
    };
    number("x", part.x);
    number("y", part.y);
    number("pivotX", part.pivotX);
    number("pivotY", part.pivotY);
    number("rotation", part.rotation);
    for (const char* key : {"width", "height"}) {
        const std::string p = AnimJson::Join(ptr, key);
        const float size = in_.Number(need(key, "a positive size in world units"), p);
        // The size is required on each entry, including one that overrides a base part, and zero
        // is refused along with negatives.
        if (size <= 0) in_.Fail(p, "a positive size in world units", v[key]);
        (key[0] == 'w' ? part.width : part.height) = size;
    }

    PendingLinks links;
    links.ptr = ptr;
    if (v.contains("parent")) links.parent = in_.String(v["parent"], ptr + "/parent");
    if (v.contains("mask")) links.mask = in_.String(v["mask"], ptr + "/mask");
    if (v.contains("maskMode")) {
        const std::string mode = in_.String(v["maskMode"], ptr + "/maskMode");
        if (mode == "none") {
            part.maskMode = RigMaskMode::None;
        } else if (mode == "inside") {
            part.maskMode = RigMaskMode::Inside;
        } else if (mode == "outside") {
            part.maskMode = RigMaskMode::Outside;
        } else {
            in_.Fail(ptr + "/maskMode", "\"inside\", \"outside\" or \"none\"", v["maskMode"]);
        }
    }

    const int existing = data_.FindPart(part.name);
    // A replacement takes over the old slot, so timelines, parents and masks that hold this index
    // now refer to the new part. Of the old part just the order survives, and that only if the
    // entry gives none; the 0 is overwritten below.
    if (existing >= 0) {
        part.order = v.contains("order") ? 0 : data_.parts_[existing].order;
        data_.parts_[existing] = part;
        links.part = existing;
    } else {
        // Without an "order" a new part gets its own index, so the third part of a plain list has
        // order 2 and the list stacks as written.
        part.order = static_cast<int>(data_.parts_.size());
        data_.parts_.push_back(part);
        links.part = static_cast<int>(data_.parts_.size()) - 1;
    }
    if (v.contains("order")) {
        data_.parts_[links.part].order = in_.Integer(v["order"], ptr + "/order");
    }
    links_.push_back(std::move(links));
}

// Turns the waiting names into indices. Just the parts read from this file are touched; an
// overriding entry that names no parent becomes a root, even if the base part had a parent.
void RigLoader::ResolveLinks() {
    for (const PendingLinks& l : links_) {
        RigPart& part = data_.parts_[l.part];
        part.parent = -1;
        if (!l.parent.empty()) {
            part.parent = data_.FindPart(l.parent);
            if (part.parent < 0 || part.parent == l.part) {
                in_.FailName(l.ptr + "/parent", "\"\" or the name of another part", l.parent);
            }
        }
        part.mask = -1;
        if (!l.mask.empty()) {
            part.mask = data_.FindPart(l.mask);
            if (part.mask < 0 || part.mask == l.part) {
                in_.FailName(l.ptr + "/mask", "\"\" or the name of another part", l.mask);
            }
        }
        // A mask without a mode is accepted and has no effect, but a mode without a mask is an
        // error. This check also guards later code that uses the mask index whenever a mode is
        // set.
        if (part.maskMode != RigMaskMode::None && part.mask < 0) {
            in_.FailName(l.ptr + "/mask", "the name of the masking part (maskMode is set)", l.mask);
        }
    }
    // A parent chain that comes back to where it started would make evaluation loop.
    for (const PendingLinks& l : links_) {
        int p = data_.parts_[l.part].parent;
        // Walks up from the part until it meets a root. The step limit catches a circle that the
        // part hangs from but is not in: with A under B, B under C and C under B, a walk from A
        // goes B, C, B, C and never meets A, so with three parts it fails at step 4.
        for (size_t steps = 0; p >= 0; ++steps) {
            if (p == l.part || steps > data_.parts_.size()) {
                in_.FailName(l.ptr + "/parent",
                             "a parent that is not one of the part's own children",
                             data_.parts_[data_.parts_[l.part].parent].name);
            }
            p = data_.parts_[p].parent;
        }
    }
}

// Swaps the picture of a part without restating it, so its size, pivot and links stay. Since the
// parts are complete by now, the name may come from this file or from the base.
void RigLoader::ReadSprites(const json& sprites) {
    in_.Object(sprites, "/sprites");
    for (const auto& [name, v] : sprites.items()) {
        const std::string ptr = AnimJson::Join("/sprites", name);
        const int part = data_.FindPart(name);
        if (part < 0) in_.FailName(ptr, "a part name", name);
        const std::string path = in_.String(v, ptr);
        if (path.empty()) in_.Fail(ptr, "a sprite path", v);
        data_.parts_[part].sprite = data_.InternSprite(path);
    }
}

void RigLoader::ReadAnimation(const std::string& name, const json& v, const std::string& ptr) {
    in_.Object(v, ptr);
    in_.OnlyKeys(v, ptr, {"duration", "tracks"});
    RigAnimation anim;
    anim.name = name;
    if (!v.contains("tracks")) in_.Fail(ptr + "/tracks", "a list of tracks");
    const json& tracks = in_.Array(v["tracks"], ptr + "/tracks");
    // ReadTrack appends to this list and to the timelines together, so index i means the same
    // track in both.
    std::vector<std::string> keyPtrs;  // pointer of each timeline's last key, for the check below
    for (size_t i = 0; i < tracks.size(); ++i)
        ReadTrack(tracks[i], AnimJson::Join(ptr + "/tracks", i), anim, keyPtrs);

    // Starts at 0, so an animation with an empty track list and no "duration" lasts 0 s.
    float lastKey = 0;
    for (const RigTimeline& t : anim.timelines)
        lastKey = std::max(lastKey, t.curve.lastTime());
    if (v.contains("duration")) {
        anim.duration = in_.Number(v["duration"], ptr + "/duration");
        if (anim.duration < 0)
            in_.Fail(ptr + "/duration", "a duration of 0 s or more", v["duration"]);
        // A given duration may be longer than the last key, which holds the animation open, but
        // not shorter. The small margin absorbs float rounding.
        for (size_t i = 0; i < anim.timelines.size(); ++i) {
            if (anim.timelines[i].curve.lastTime() > anim.duration + 1e-6f) {
                in_.Fail(keyPtrs[i], "a time within the animation's duration (" +
                                         AnimJson::Format(anim.duration) + "), got " +
                                         AnimJson::Format(anim.timelines[i].curve.lastTime()));
            }
        }
    } else {
        anim.duration = lastKey;
    }

    // An animation of the same name replaces the base's as a whole; its tracks are not merged. To
    // change one track, a file has to repeat the others.
    auto it = std::find_if(data_.animations_.begin(), data_.animations_.end(),
                           [&](const RigAnimation& a) { return a.name == name; });
    if (it != data_.animations_.end()) {
        *it = std::move(anim);
    } else {
        data_.animations_.push_back(std::move(anim));
    }
}

void RigLoader::ReadTrack(const json& v, const std::string& ptr, RigAnimation& anim,
                          std::vector<std::string>& keyPtrs) {
    in_.Object(v, ptr);
    in_.OnlyKeys(v, ptr, {"part", "property", "keys"});
    for (const char* key : {"part", "property", "keys"}) {
        if (!v.contains(key)) {
            in_.Fail(AnimJson::Join(ptr, key),
                     key[0] == 'k' ? "a list of [time, value] keys" : "a part name or property");
        }
    }
    RigTimeline line;
    line.part = data_.FindPart(in_.String(v["part"], ptr + "/part"));
    if (line.part < 0) in_.Fail(ptr + "/part", "a part name", v["part"]);

    const std::string property = in_.String(v["property"], ptr + "/property");
    const auto* end = std::end(kProperties);
    const auto* found = std::find(std::begin(kProperties), end, property);
    if (found == end) {
        in_.Fail(ptr + "/property", "one of rotation, x, y, scaleX, scaleY, alpha, sprite",
                 v["property"]);
    }
    line.property = static_cast<RigProperty>(found - std::begin(kProperties));
    // Two tracks on one property would compete for the same value, so the pair of part and
    // property must be unique within an animation.
    for (const RigTimeline& other : anim.timelines) {
        if (other.part == line.part && other.property == line.property) {
            in_.Fail(ptr, "one track per part and property ('" + data_.parts_[line.part].name +
                              "' " + property + " is keyed twice)");
        }
    }

    const json& keys = in_.Array(v["keys"], ptr + "/keys");
    if (keys.empty()) in_.Fail(ptr + "/keys", "at least one [time, value] key", keys);
    float previous = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string kp = AnimJson::Join(ptr + "/keys", k);
        const json& key = keys[k];
        if (!key.is_array() || key.size() != 2) in_.Fail(kp, "a [time, value] pair", key);
        const float time = in_.Number(key[0], kp + "/0");
        if (time < 0) in_.Fail(kp + "/0", "a time of 0 s or more", key[0]);
        // Equal times pass, so two keys may share a moment; going backwards fails. Keys 0, 0.5,
        // 0.5 are accepted and 0, 0.5, 0.4 is refused.
        if (k > 0 && time < previous) {
            in_.Fail(kp + "/0",
                     "a time not before the previous key's (" + AnimJson::Format(previous) + ")",
                     key[0]);
        }
        previous = time;
        float value = 0;
        if (line.property == RigProperty::Sprite) {
            const std::string sprite = in_.String(key[1], kp + "/1");
            if (sprite.empty()) in_.Fail(kp + "/1", "a sprite path", key[1]);
            // The curve stores floats, so the sprite travels as its index. A float holds whole
            // numbers exactly up to 2^24, far more than a rig's sprite list needs.
            value = static_cast<float>(data_.InternSprite(sprite));
        } else {
            value = in_.Number(key[1], kp + "/1");
            if (line.property == RigProperty::Alpha && (value < 0 || value > 1)) {
                in_.Fail(kp + "/1", "an alpha from 0 to 1", key[1]);
            }
        }
        line.curve.Add(time, value);
    }
    // Times never decrease, so the last key is the one that can exceed the duration, and its time
    // is what the error should point at.
    keyPtrs.push_back(AnimJson::Join(ptr + "/keys", keys.size() - 1) + "/0");
    anim.timelines.push_back(std::move(line));
}

// --- RigData --------------------------------------------------------------------------

std::shared_ptr<const RigData> RigData::Load(const std::string& name) {
    const fs::path p(name);
    const std::string path = p.is_absolute() ? name : (fs::path(Folder()) / p).string();
    std::vector<std::string> chain;
    return RigLoader::LoadPath(path, chain);
}

// Just JsonError is turned into a message; other exceptions, such as running out of memory, still
// reach the caller. On success error is left as it was.
std::shared_ptr<const RigData> RigData::TryLoad(const std::string& name, std::string& error) {
    try {
        return Load(name);
    } catch (const JsonError& e) {
        error = e.what();
        return nullptr;
    }
}

// Affects later loads by relative name. Cached rigs need no clearing, as they are keyed by
// resolved path and not by the name asked for.
void RigData::SetFolder(std::string folder) {
    Folder() = std::move(folder);
}

const std::string& RigData::folder() {
    return Folder();
}

void RigData::ClearCache() {
    Cache().clear();
}

int RigData::FindPart(const std::string& name) const {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer goes into this rig's own list, so it is good for as long as someone holds the
// RigData.
const RigAnimation* RigData::FindAnimation(const std::string& name) const {
    for (const RigAnimation& a : animations_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// Returns the index of the path, adding it on first use. Entries are not removed or moved, so
// indices copied from a base rig stay right. With "a.svg" and "b.svg" stored, asking for "b.svg"
// gives 1, while "c.svg" is appended and gives 2.
int RigData::InternSprite(const std::string& path) {
    for (size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i] == path) return static_cast<int>(i);
    }
    sprites_.push_back(path);
    return static_cast<int>(sprites_.size()) - 1;
}

void RigData::Finish() {
    const int n = static_cast<int>(parts_.size());
    drawOrder_.resize(parts_.size());
    for (int i = 0; i < n; ++i)
        drawOrder_[i] = i;
    // Stable, so equal orders keep their place in the part list: orders 2, 0, 2, 1 give the
    // drawing order 1, 3, 0, 2.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [&](int a, int b) { return parts_[a].order < parts_[b].order; });

    evaluationOrder_.clear();
    std::vector<bool> placed(parts_.size(), false);
    // Places a part's ancestors before the part itself, and placed keeps each from being added
    // twice. If part 0 hangs from part 2, the result is 2, 0, 1. The recursion ends because
    // ResolveLinks has refused circles.
    std::function<void(int)> place = [&](int i) {
        if (placed[i]) return;
        if (parts_[i].parent >= 0) place(parts_[i].parent);
        placed[i] = true;
        evaluationOrder_.push_back(i);
    };
    for (int i = 0; i < n; ++i)
        place(i);

    // Flags copied from a base may be outdated, since this file can have dropped or moved the
    // mask, so they are worked out from nothing.
    for (RigPart& p : parts_)
        p.isMask = false;
    for (const RigPart& p : parts_) {
        if (p.mask >= 0 && p.maskMode != RigMaskMode::None) parts_[p.mask].isMask = true;
    }
}

}  // namespace qb
