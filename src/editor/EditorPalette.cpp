/*
 * Reads the palette file into a list of piece kinds plus the frame objects, checking each entry as
 * it goes. The first bad value ends the load with an error that points at its place in the
 * document, so a palette that is returned has passed every check. Default keeps one shared
 * instance, and Find looks a kind up by id.
 */
#include "editor/EditorPalette.h"

#include <set>

#include "platform/core/AssetPaths.h"

namespace editor {

namespace {

// Matching is exact and case-sensitive. A new role needs an entry in the table and in the error
// text.
PieceRole RoleNamed(const std::string& name, const qb::JsonContext& ctx) {
    static const std::pair<const char*, PieceRole> kRoles[] = {
        {"dog", PieceRole::Dog},           {"hive", PieceRole::Hive},
        {"hedgehog", PieceRole::Hedgehog}, {"falling", PieceRole::Falling},
        {"machine", PieceRole::Machine},
        {"block", PieceRole::Block},       {"prop", PieceRole::Prop}};
    for (const auto& [n, role] : kRoles)
        if (name == n) return role;
    ctx.Fail("expected one of dog, hive, hedgehog, falling, machine, block, prop, got '" + name + "'");
}

}  // namespace

EditorPalette EditorPalette::Load(const std::filesystem::path& file, const std::string& name) {
    const qb::Json doc = qb::LoadJsonFile(file, name);
    const qb::JsonContext root(name);
    qb::AsObject(doc, root);
    qb::CheckFields(doc, root, {"comment", "frame", "pieces"});
    const qb::Json& list = qb::ReadArray(doc, "pieces", root);
    EditorPalette palette;
    palette.frame_ = qb::ReadArray(doc, "frame", root);
    std::set<std::string> ids;
    for (size_t i = 0; i < list.size(); ++i) {
        const qb::JsonContext ctx = root.At("pieces").At(i);
        const qb::Json& p = qb::AsObject(list[i], ctx);
        qb::CheckFields(p, ctx, {"id", "label", "role", "icon", "size", "pivot", "object"});
        PieceKind kind;
        kind.id = qb::ReadString(p, "id", ctx);
        // `insert` reports false in `.second` when the id is already in the set, so duplicates
        // fail here and Find has a single possible match.
        if (kind.id.empty() || !ids.insert(kind.id).second)
            ctx.At("id").Fail("expected a name no other piece has, got '" + kind.id + "'");
        kind.label = qb::ReadString(p, "label", ctx);
        kind.role = RoleNamed(qb::ReadString(p, "role", ctx), ctx.At("role"));
        kind.icon = qb::ReadString(p, "icon", ctx);
        kind.size = qb::ReadVec2(p, "size", ctx);
        // Width may be negative, since that mirrors the icon, but height may not: -3 by 2 passes,
        // while 0 by 2 and 3 by -2 fail.
        if (kind.size.x == 0.0f || kind.size.y <= 0.0f || std::abs(kind.size.x) > 12.0f ||
            kind.size.y > 12.0f)
            ctx.At("size").Fail("expected a picture size within 12 units, not zero");
        kind.pivot = qb::ReadVec2Or(p, "pivot", ctx, {0.5f, 0.5f});
        kind.object = qb::ReadObject(p, "object", ctx);
        // LevelDraft::ToLevelFile writes these keys for each placed piece.
        for (const char* set : {"name", "position", "rotation"}) {
            if (kind.object.contains(set))
                ctx.At("object").At(set).Fail("is set by the editor; leave it out");
        }
        palette.pieces_.push_back(std::move(kind));
    }
    if (palette.pieces_.empty()) root.At("pieces").Fail("expected at least one piece");
    return palette;
}

const EditorPalette& EditorPalette::Default() {
    // Loaded on the first call and then kept. If Load throws, the static stays uninitialised and
    // the next call tries again.
    static const EditorPalette palette = Load(qb::AssetsDir() / "settings/editor_palette.json",
                                              "assets/settings/editor_palette.json");
    return palette;
}

const PieceKind* EditorPalette::Find(const std::string& id) const {
    for (const PieceKind& p : pieces_)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace editor
