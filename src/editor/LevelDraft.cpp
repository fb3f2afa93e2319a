/*
 * Holds a level being made as one State value (placed pieces and settings) and turns it into a
 * playable level file or a draft file that can be loaded again. Every edit first checks its input,
 * then calls Checkpoint, then changes the state, so refused edits leave no undo step. Undo and
 * Redo swap whole states between two stacks. Positions pass through Snap and settings through
 * Clamped on both editing and loading, so the state stays within the editor's limits. The palette
 * gives each piece its meaning: the draft stores only its id, position and rotation.
 */
#include "editor/LevelDraft.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

// Written by ToJson and required by FromJson, which refuses any other number.
constexpr int kDraftVersion = 1;
// Names the layout's root and also starts the paths ResolveSelf builds, so the two have to stay
// the same.
constexpr const char* kLayoutName = "MadeLevel";

// A grid coordinate as the shortest number text: whole numbers without ".0".
qb::Json GridNumber(float v) {
    if (v == std::round(v)) return static_cast<int>(v);
    return v;
}

// Rounds to one decimal: 7.26 becomes 73 tenths, then 7.3.
float Round1(float v) {
    return std::round(v * 10.0f) / 10.0f;
}

// The names returned have to be keys of `lists` in ToLevelFile, which pushes the piece's reference
// into that array.
const char* RoleList(PieceRole role) {
    switch (role) {
        case PieceRole::Dog:
            return "dogs";
        case PieceRole::Hive:
            return "beeBoxes";
        case PieceRole::Hedgehog:
            return "hedgehog";
        case PieceRole::Falling:
            return "blocksCanFall";
        default:
            return nullptr;
    }
}

// References of a palette object that start with "$self/" point inside the piece: they
// become paths from the layout's root.
void ResolveSelf(qb::Json& value, const std::string& self) {
    if (value.is_object()) {
        // Only an object whose single member is a string "ref" counts as a reference. Any other
        // object is searched member by member.
        if (value.size() == 1 && value.contains("ref") && value["ref"].is_string()) {
            const std::string ref = value["ref"];
            // Cutting 5 characters removes "$self" but keeps the slash: with self "MadeLevel/p3",
            // "$self/wheel" becomes "MadeLevel/p3/wheel". Other references stay as they are.
            if (ref.rfind("$self/", 0) == 0) value["ref"] = self + ref.substr(5);
            return;
        }
        for (auto& [key, child] : value.items()) ResolveSelf(child, self);
    } else if (value.is_array()) {
        for (qb::Json& child : value) ResolveSelf(child, self);
    }
}

}  // namespace

// The order matters, because each length is the upper limit of the next: three stars never allow
// more than two, nor two more than the maximum. With maxLength 5.04, length2Star 8 and length3Star
// 6, all three end at 5. The lower limit of 1 on each keeps the range given to the next clamp
// valid.
DraftSettings DraftSettings::Clamped() const {
    DraftSettings s = *this;
    s.bees = std::clamp(s.bees, 1, 20);
    s.attackTime = std::clamp(s.attackTime, 4, 30);
    s.maxLength = std::clamp(Round1(s.maxLength), 1.0f, 30.0f);
    s.length2Star = std::clamp(Round1(s.length2Star), 1.0f, s.maxLength);
    s.length3Star = std::clamp(Round1(s.length3Star), 1.0f, s.length2Star);
    return s;
}

qb::Vec2 LevelDraft::Snap(qb::Vec2 world) {
    auto snap = [](float v, float lo, float hi) {
        // NaN would pass through both round and clamp, so it becomes 0 first. Infinite values also
        // go to 0, not to the border.
        if (!std::isfinite(v)) v = 0.0f;
        // Clamped after rounding, since rounding to the grid could step past a border.
        return std::clamp(std::round(v / kGrid) * kGrid, lo, hi);
    };
    return {snap(world.x, -kHalfWidth, kHalfWidth), snap(world.y, kBottom, kTop)};
}

// Saves the state as it is now, so it has to run before the change. The oldest step is dropped
// beyond kMaxUndo, and a new edit discards the redo steps because they no longer follow from the
// current state.
void LevelDraft::Checkpoint() {
    undo_.push_back(state_);
    if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
    redo_.clear();
}

// Returns the index of the new piece, or -1 for an unknown kind or a full level. The new piece
// goes last, which puts it on top for PieceAt.
int LevelDraft::Place(const std::string& kind, qb::Vec2 at) {
    if (!palette_->Find(kind) || state_.pieces.size() >= kMaxPieces) return -1;
    Checkpoint();
    state_.pieces.push_back({kind, Snap(at), 0});
    return static_cast<int>(state_.pieces.size()) - 1;
}

void LevelDraft::Move(int index, qb::Vec2 to, bool newStep) {
    if (!Valid(index)) return;
    const qb::Vec2 snapped = Snap(to);
    // Without `newStep` the move joins the previous step, so a drag that passes true only once is
    // undone as a whole.
    if (newStep) Checkpoint();
    state_.pieces[size_t(index)].position = snapped;
}

void LevelDraft::Rotate(int index, int steps) {
    if (!Valid(index) || steps == 0) return;
    Checkpoint();
    int& r = state_.pieces[size_t(index)].rotation;
    // In C++ the remainder of a negative number is negative, so 360 is added and the remainder
    // taken again: -30 becomes 330, and 390 becomes 30.
    r = ((r + steps * kRotationStep) % 360 + 360) % 360;
}

void LevelDraft::Remove(int index) {
    if (!Valid(index)) return;
    Checkpoint();
    // Pieces after this one move down by one index, so indices held by a caller may then mean
    // another piece.
    state_.pieces.erase(state_.pieces.begin() + index);
}

void LevelDraft::SetSettings(const DraftSettings& settings) {
    const DraftSettings clamped = settings.Clamped();
    // Compared after clamping, so pushing a setting past its limit adds no undo step.
    if (clamped == state_.settings) return;
    Checkpoint();
    state_.settings = clamped;
}

void LevelDraft::Clear() {
    // Clearing resets the settings along with the pieces, and a draft already in its default state
    // gets no undo step.
    if (state_ == State{}) return;
    Checkpoint();
    state_ = State{};
}

bool LevelDraft::Undo() {
    if (undo_.empty()) return false;
    // The current state goes to the other stack before it is replaced, so Redo can bring it back.
    // States only move between the stacks here, so undo_ cannot outgrow its limit through Redo.
    redo_.push_back(state_);
    state_ = undo_.back();
    undo_.pop_back();
    return true;
}

bool LevelDraft::Redo() {
    if (redo_.empty()) return false;
    undo_.push_back(state_);
    state_ = redo_.back();
    redo_.pop_back();
    return true;
}

int LevelDraft::PieceAt(qb::Vec2 world) const {
    // Searched from the last piece to the first, so where pieces overlap the one placed latest is
    // picked.
    for (int i = static_cast<int>(state_.pieces.size()) - 1; i >= 0; --i) {
        const PlacedPiece& p = state_.pieces[size_t(i)];
        const PieceKind* kind = palette_->Find(p.kind);
        if (!kind) continue;
        // The point in the piece's own frame, against its picture's box.
        const float a = -static_cast<float>(p.rotation) * 3.14159265f / 180.0f;
        // Turning the offset by the negative rotation undoes the piece's own turn. For a piece
        // rotated by 90 degrees, a point 1 unit above it, (0, 1), becomes (1, 0) in the piece's
        // frame.
        const qb::Vec2 d = world - p.position;
        const qb::Vec2 local{d.x * std::cos(a) - d.y * std::sin(a),
                             d.x * std::sin(a) + d.y * std::cos(a)};
        // The width of a mirrored icon is negative, hence the absolute value. A width of 2 with
        // pivot 0.5 spans -1 to 1, or -1.15 to 1.15 with the margin.
        const float w = std::abs(kind->size.x), h = kind->size.y;
        const float left = -kind->pivot.x * w, bottom = -kind->pivot.y * h;
        // A little margin, so small pieces are easy to pick up with a finger.
        constexpr float kMargin = 0.15f;
        if (local.x >= left - kMargin && local.x <= left + w + kMargin &&
            local.y >= bottom - kMargin && local.y <= bottom + h + kMargin)
            return i;
    }
    return -1;
}

// Returns the first obstacle only, or an empty string if there is none. Missing pieces are
// reported before surplus ones: four dogs and no hive give "Place a hive."
std::string LevelDraft::Problem() const {
    int dogs = 0, hives = 0;
    for (const PlacedPiece& p : state_.pieces) {
        const PieceKind* kind = palette_->Find(p.kind);
        if (!kind) continue;
        dogs += kind->role == PieceRole::Dog;
        hives += kind->role == PieceRole::Hive;
    }
    if (dogs == 0) return "Place a dog.";
    if (hives == 0) return "Place a hive.";
    if (dogs > 3) return "At most three dogs.";
    if (hives > 7) return "At most seven hives.";
    return "";
}

qb::Json LevelDraft::ToLevelFile() const {
    const DraftSettings& s = state_.settings;
    // Every list starts as an empty array, so a list without pieces is still written as an array.
    qb::Json lists = {{"dogs", qb::Json::array()},
                      {"beeBoxes", qb::Json::array()},
                      {"hedgehog", qb::Json::array()},
                      {"blocksCanFall", qb::Json::array()},
                      {"machines", qb::Json::array()}};
    // A copy of the frame, with the placed pieces appended after it in the order of the draft.
    qb::Json children = palette_->frame();
    int count = 0;
    for (const PlacedPiece& p : state_.pieces) {
        const PieceKind* kind = palette_->Find(p.kind);
        if (!kind) continue;
        // Short names keep a shared level's code short; only the MapController refers to them.
        const std::string name = "p" + std::to_string(++count);
        // Copied because the palette's object is shared by all pieces of the kind, and the name
        // and resolved paths belong to this one.
        qb::Json object = kind->object;
        ResolveSelf(object, std::string(kLayoutName) + "/" + name);
        object["name"] = name;
        object["position"] = qb::Json::array({GridNumber(p.position.x), GridNumber(p.position.y)});
        if (p.rotation != 0) object["rotation"] = p.rotation;
        children.push_back(std::move(object));
        // These references hold the bare name, such as "p3", unlike the full paths made by
        // ResolveSelf.
        if (const char* list = RoleList(kind->role)) lists[list].push_back({{"ref", name}});
    }
    qb::Json controller = {{"type", "MapController"},
                           {"beeBoxes", lists["beeBoxes"]},
                           {"dogs", lists["dogs"]},
                           {"hedgehog", lists["hedgehog"]},
                           {"blocksCanFall", lists["blocksCanFall"]},
                           {"machines", lists["machines"]},
                           {"numberOfBees", s.bees},
                           {"BanRange", qb::Json::array()},
                           {"hardMode", s.hardMode},
                           {"shootBee", s.shootBee},
                           {"largeBee", s.largeBee},
                           {"kingBee", s.kingBee},
                           {"_timePlay", s.attackTime},
                           {"_maxLength", s.maxLength},
                           {"_length2Star", s.length2Star},
                           {"_length3Star", s.length3Star}};
    return {{"description", "made in the level editor"},
            {"layout",
             {{"name", kLayoutName},
              {"components", qb::Json::array({controller})},
              {"children", children}}}};
}

// FromJson checks field names against its own lists, so a field added here has to be added there
// too.
qb::Json LevelDraft::ToJson() const {
    const DraftSettings& s = state_.settings;
    qb::Json pieces = qb::Json::array();
    for (const PlacedPiece& p : state_.pieces)
        pieces.push_back({{"kind", p.kind},
                          {"position", {p.position.x, p.position.y}},
                          {"rotation", p.rotation}});
    return {{"version", kDraftVersion},
            {"pieces", pieces},
            {"settings",
             {{"bees", s.bees},
              {"attackTime", s.attackTime},
              {"maxLength", s.maxLength},
              {"length2Star", s.length2Star},
              {"length3Star", s.length3Star},
              {"hardMode", s.hardMode},
              {"shootBee", s.shootBee},
              {"largeBee", s.largeBee},
              {"kingBee", s.kingBee}}}};
}

// Everything is read into `next` and moved into the draft only at the end, so a document that
// fails a check leaves the current pieces, settings and history untouched.
void LevelDraft::FromJson(const qb::Json& doc, const std::string& file) {
    const qb::JsonContext root(file);
    qb::AsObject(doc, root);
    qb::CheckFields(doc, root, {"version", "pieces", "settings"});
    if (qb::ReadInt(doc, "version", root) != kDraftVersion)
        root.At("version").Fail("expected " + std::to_string(kDraftVersion));
    State next;
    const qb::Json& list = qb::ReadArray(doc, "pieces", root);
    if (list.size() > kMaxPieces)
        root.At("pieces").Fail("expected at most " + std::to_string(kMaxPieces) + " pieces");
    for (size_t i = 0; i < list.size(); ++i) {
        const qb::JsonContext ctx = root.At("pieces").At(i);
        const qb::Json& p = qb::AsObject(list[i], ctx);
        qb::CheckFields(p, ctx, {"kind", "position", "rotation"});
        PlacedPiece piece;
        piece.kind = qb::ReadString(p, "kind", ctx);
        if (!palette_->Find(piece.kind))
            ctx.At("kind").Fail("expected a piece of the palette, got '" + piece.kind + "'");
        // A position off the grid or outside the borders is corrected, whereas a bad kind or
        // rotation is refused.
        piece.position = Snap(qb::ReadVec2(p, "position", ctx));
        piece.rotation = qb::ReadInt(p, "rotation", ctx, 0, 359);
        if (piece.rotation % kRotationStep != 0)
            ctx.At("rotation").Fail("expected a multiple of " + std::to_string(kRotationStep));
        next.pieces.push_back(std::move(piece));
    }
    const qb::JsonContext sc = root.At("settings");
    const qb::Json& s = qb::ReadObject(doc, "settings", root);
    qb::CheckFields(s, sc,
                    {"bees", "attackTime", "maxLength", "length2Star", "length3Star", "hardMode",
                     "shootBee", "largeBee", "kingBee"});
    DraftSettings settings;
    settings.bees = qb::ReadInt(s, "bees", sc, 1, 20);
    settings.attackTime = qb::ReadInt(s, "attackTime", sc, 4, 30);
    settings.maxLength = qb::ReadFloat(s, "maxLength", sc, 1.0f, 30.0f);
    settings.length2Star = qb::ReadFloat(s, "length2Star", sc, 1.0f, 30.0f);
    settings.length3Star = qb::ReadFloat(s, "length3Star", sc, 1.0f, 30.0f);
    settings.hardMode = qb::ReadBool(s, "hardMode", sc);
    settings.shootBee = qb::ReadBool(s, "shootBee", sc);
    settings.largeBee = qb::ReadBool(s, "largeBee", sc);
    settings.kingBee = qb::ReadBool(s, "kingBee", sc);
    // The reads check each length only against 1 to 30; Clamped then puts the three in order.
    next.settings = settings.Clamped();
    state_ = std::move(next);
    // The old steps belong to the draft just replaced, so undoing cannot lead back into it.
    undo_.clear();
    redo_.clear();
}

}  // namespace editor
