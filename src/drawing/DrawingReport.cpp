/*
 * Adds three sections to the report: the number of lines drawn, the stroke length and the details
 * of the newest line. Each section is a callback that captures nothing and reads the global
 * controller or manager when it runs, so it has to cope with either being null. LineJson mixes two
 * sources: the name and centre-line counts come from the manager, while outline, body, layer and
 * position come from the line's object and its components.
 */
#include "drawing/DrawingReport.h"

#include "drawing/DrawingManager.h"
#include "level/GameController.h"
#include "platform/app/Report.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"

namespace {

using Json = qb::Report::Json;

Json Point(qb::Vec2 p) {
    return Json::array({qb::ReportNumber(p.x), qb::ReportNumber(p.y)});
}

// The manager's newest line object; null before the first stroke of the scene. Once the
// object is gone only the manager's own counts remain.
Json LineJson(const DrawingManager& manager) {
    // An empty name stands for "no line yet" and makes the whole section null, unlike a line whose
    // object has gone.
    if (manager.lastLineName().empty()) return nullptr;
    Json line = Json::object();
    line["name"] = manager.lastLineName();
    line["centerPoints"] = manager.newVerticies.size();
    line["strokePoints"] = manager.newVerticies_.size();
    qb::GameObject* object = manager.clone.get();
    // An object already marked for destruction is reported as gone, so everything below needs just
    // one null test.
    if (object && object->destroyPending()) object = nullptr;
    const auto* polygon = object ? object->GetComponent<qb::PolygonCollider2D>() : nullptr;
    line["outlinePoints"] = polygon ? polygon->points().size() : 0;
    int tempLines = 0;
    if (object) {
        // Only direct children with a LineRenderer count, not deeper descendants.
        for (const qb::Transform* child : object->transform().children()) {
            if (child->gameObject().GetComponent<qb::LineRenderer>()) ++tempLines;
        }
    }
    line["tempLines"] = tempLines;
    const auto* body = object ? object->GetComponent<qb::Rigidbody2D>() : nullptr;
    // Both branches are wrapped in Json because the conditional operator needs a common type.
    line["bodyType"] = body ? Json(qb::BodyTypeName(body->bodyType())) : Json(nullptr);
    line["mass"] = body ? qb::ReportNumber(body->mass()) : Json(nullptr);
    line["centerOfMass"] = body ? Point(body->centerOfMass()) : Json(nullptr);
    if (object) {
        const std::string layerName = qb::Layers::LayerToName(object->layer);
        // A layer without a name is reported by its number instead.
        line["layer"] = layerName.empty() ? Json(static_cast<int>(object->layer)) : Json(layerName);
        line["position"] = Point(object->transform().position().xy());
        line["rotation"] = qb::ReportNumber(object->transform().rotation());
    } else {
        line["layer"] = nullptr;
        line["position"] = nullptr;
        line["rotation"] = nullptr;
    }
    line["exists"] = object != nullptr;
    return line;
}

}  // namespace

void AddDrawingReport(qb::Report& report) {
    report.AddSection("drewLines", [](qb::Runtime&) -> Json {
        return GameController::gcon ? Json(GameController::gcon->DrewLines.size()) : Json(0);
    });
    report.AddSection("lineLength", [](qb::Runtime&) -> Json {
        const DrawingManager* manager = DrawingManager::instance;
        return manager ? qb::ReportNumber(manager->lineLength) : Json(nullptr);
    });
    report.AddSection("line", [](qb::Runtime&) -> Json {
        return DrawingManager::instance ? LineJson(*DrawingManager::instance) : Json(nullptr);
    });
}
