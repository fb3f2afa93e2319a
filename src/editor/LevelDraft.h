// A level being made in the editor: the pieces placed (on a half-unit grid, turned in
// 15 degree steps) and the level's settings, with undo and redo of every step. It becomes
// a level file in the format of the built-in levels (ToLevelFile) and is kept between runs
// in a small draft file of its own (ToJson / FromJson).
#pragma once

#include <string>
#include <vector>

#include "editor/EditorPalette.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace editor {

struct PlacedPiece {
    std::string kind;  // a palette id
    qb::Vec2 position;
    int rotation = 0;  // degrees, a multiple of kRotationStep in [0, 360)

    bool operator==(const PlacedPiece&) const = default;
};

struct DraftSettings {
    int bees = 6;
    int attackTime = 8;  // seconds
    float maxLength = 12.0f;
    float length2Star = 8.0f;
    float length3Star = 5.0f;
    bool hardMode = false;
    bool shootBee = false;
    bool largeBee = false;
    bool kingBee = false;

    bool operator==(const DraftSettings&) const = default;
    /// The same settings brought into the ranges a level allows (1-20 bees, 4-30 s of
    /// attack, lengths 1-30 with 3 stars <= 2 stars <= the limit).
    DraftSettings Clamped() const;
};

class LevelDraft {
  public:
    static constexpr float kGrid = 0.5f;
    static constexpr int kRotationStep = 15;
    static constexpr size_t kMaxPieces = 40;
    static constexpr size_t kMaxUndo = 200;
    /// Where pieces may stand: the level's view (x within 3.25, y from -5 to 4.5: the floor
    /// below, the HUD above).
    static constexpr float kHalfWidth = 3.0f;
    static constexpr float kBottom = -5.0f;
    static constexpr float kTop = 3.5f;

    explicit LevelDraft(const EditorPalette& palette) : palette_(&palette) {}

    /// The nearest grid point inside the area pieces may stand in.
    static qb::Vec2 Snap(qb::Vec2 world);

    // --- editing: each call below is one step that Undo takes back -------------------
    /// Places a piece of the palette at the snapped point; its index, or -1 (unknown
    /// piece, or kMaxPieces placed).
    int Place(const std::string& kind, qb::Vec2 at);
    /// Moves a piece to the snapped point. A drag calls it for every pointer move with
    /// `newStep` true only for the first, so the whole drag is one step.
    void Move(int index, qb::Vec2 to, bool newStep);
    /// Turns a piece by `steps` times 15 degrees (negative: clockwise).
    void Rotate(int index, int steps);
    void Remove(int index);
    void SetSettings(const DraftSettings& settings);
    /// Removes every piece and puts the settings back to their defaults.
    void Clear();

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    const std::vector<PlacedPiece>& pieces() const { return state_.pieces; }
    const DraftSettings& settings() const { return state_.settings; }
    const EditorPalette& palette() const { return *palette_; }

    /// The topmost piece whose picture covers the point, or -1.
    int PieceAt(qb::Vec2 world) const;
    /// What keeps the level from being played ("Place a dog."), or "" when it can be.
    std::string Problem() const;

    /// The level file (description, layout with its MapController).
    qb::Json ToLevelFile() const;
    /// The draft file: pieces and settings.
    qb::Json ToJson() const;
    /// Reads a draft file; throws qb::JsonError (file, pointer, what was expected) and
    /// changes nothing when it is damaged.
    void FromJson(const qb::Json& doc, const std::string& file);

  private:
    struct State {
        std::vector<PlacedPiece> pieces;
        DraftSettings settings;
        bool operator==(const State&) const = default;
    };
    void Checkpoint();
    bool Valid(int index) const { return index >= 0 && size_t(index) < state_.pieces.size(); }

    const EditorPalette* palette_;
    State state_;
    std::vector<State> undo_;
    std::vector<State> redo_;
};

}  // namespace editor
