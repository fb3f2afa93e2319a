/*
 * Finds a level's solution script by its number and turns the first stroke in it into the points
 * of a line.
 */
#include "level/ReferenceSolution.h"

#include "platform/app/InputScript.h"
#include "platform/core/AssetPaths.h"

namespace ReferenceSolution {

std::filesystem::path FileOf(int level) {
    return qb::AssetsDir() / "levels" / "solutions" / ("level" + std::to_string(level) + ".json");
}

std::optional<std::vector<qb::Vec2>> LinePoints(const std::filesystem::path& file,
                                                std::string& error) {
    const std::optional<qb::InputScript> script = qb::InputScript::Load(file.string(), error);
    if (!script) return std::nullopt;
    using Kind = qb::InputEvent::Kind;
    std::vector<qb::Vec2> points;
    bool down = false;
    for (const qb::InputEvent& e : script->events()) {
        if (e.kind == Kind::PointerDown) down = true;
        // A release before the first press is passed over; the first one after it ends the stroke,
        // so later strokes add no points.
        if (down && e.kind == Kind::PointerUp) break;
        // Events without a position or not in world space give no point, though such a press still
        // opens the stroke.
        if (down && e.hasPosition && e.worldSpace &&
            (e.kind == Kind::PointerDown || e.kind == Kind::PointerMove))
            points.push_back(e.position);
    }
    if (points.size() < 2) {
        error = file.string() + ": /events: expected a stroke of two or more points in level units";
        return std::nullopt;
    }
    return points;
}

}  // namespace ReferenceSolution
