// The pieces a player can place in the level editor, read from
// assets/settings/editor_palette.json: what each becomes in the level file (a layout
// object and the MapController list it joins) and how it looks while editing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace editor {

/// The MapController list a placed piece joins; `Block` and `Prop` join none.
enum class PieceRole { Dog, Hive, Hedgehog, Falling, Machine, Block, Prop };

struct PieceKind {
    std::string id;
    std::string label;
    PieceRole role = PieceRole::Block;
    std::string icon;            // sprite shown while editing
    qb::Vec2 size;               // of the icon, world units (negative x mirrors it)
    qb::Vec2 pivot{0.5f, 0.5f};  // of the icon
    qb::Json object;             // the layout object, without name, position and rotation
};

class EditorPalette {
  public:
    /// Reads and checks a palette file; throws qb::JsonError naming the file, the pointer
    /// and what was expected.
    static EditorPalette Load(const std::filesystem::path& file, const std::string& name);
    /// assets/settings/editor_palette.json of the game's assets.
    static const EditorPalette& Default();

    const std::vector<PieceKind>& pieces() const { return pieces_; }
    /// The layout objects every made level starts with (sky, walls, floor).
    const qb::Json& frame() const { return frame_; }
    /// The piece of that id, or null.
    const PieceKind* Find(const std::string& id) const;

  private:
    std::vector<PieceKind> pieces_;
    qb::Json frame_ = qb::Json::array();
};

}  // namespace editor
