#include "drawing/DrawingManager.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "drawing/FreezeMoving.h"
#include "drawing/LineGeometry.h"
#include "level/GameController.h"
#include "level/UIController.h"
#include "platform/core/Runtime.h"
#include "platform/core/TagList.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

DrawingManager* DrawingManager::instance = nullptr;
int32_t DrawingManager::cloneNumber = 0;

namespace {

// Width of every piece of a finished line's visible stroke.
constexpr float kFinishedStrokeWidth = 0.15f;
// Tolerance, in degrees, with which the finished outline is thinned.
constexpr float kOutlineTolerance = 2.0f;
// A turn sharper than this angle between the last piece and the new one starts a new temp line, so
// no visible piece holds a corner of more than 45 degrees off straight.
constexpr float kCornerAngle = 135.0f;
// Outlined points per stretch of the outline while drawing: each stretch is decomposed on
// its own and only the newest ones again, so a point costs the same on a long stroke as
// on a short one.
constexpr size_t kOutlineStretch = 16;

}  // namespace

void DrawingManager::Awake() {
    instance = this;
}

void DrawingManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DrawingManager::Start() {
    // Class-wide stroke state begins anew with each level scene: a stroke cut off by the
    // scene's end (Home or a retry while drawing) must not freeze the next level's lines.
    cloneNumber = 0;
    FreezeMoving::freeze = false;
    tagsCantdraw = qb::SplitTagList(tagCantDraw);
    _mousePointerTargetJoint2D =
        mousePointer ? mousePointer->GetComponent<qb::TargetJoint2D>() : nullptr;
    // Templates are recipes here, not objects that could be edited once: the line visual's settings
    // (local space, colours, widths) go onto every spawned line in StarPrefab, so
    // `pathLineRenderer` stays empty until the first stroke.
    pathLineRenderer = nullptr;
    posCount = 0;
}

void DrawingManager::Update() {
    const GameController* gcon = GameController::gcon;
    if (!gcon || gcon->playing || gcon->pausing || gcon->victory || gcon->prepare ||
        !gcon->DrewLines.empty()) {
        return;
    }
    if (!qb::Camera::main()) return;
    const qb::Input& input = runtime().input();
    const qb::Vec3 finger = FingerWorldPoint();
    const qb::Vec2 at = finger.xy();

    if (overlapHandling == overlapHandlingChoices::Cut_After_Collision) {
        hit =
            qb::Physics2D::Raycast(at, {0.0f, 0.0f}, qb::Physics2D::kInfinity, layerMask).collider;
    }
    mouseRay.clear();
    for (const qb::RaycastHit2D& h :
         qb::Physics2D::RaycastAll(at, {0.0f, 0.0f}, qb::Physics2D::kInfinity, layerMask)) {
        mouseRay.emplace_back(h.collider);
    }
    if (_mousePointerTargetJoint2D) {
        _mousePointerTargetJoint2D->SetTarget(at + qb::Vec2{offsetX, offsetY});
    }

    if (input.GetPointerDown()) {
        PlaySound("Draw");
        FreezeMoving::freeze = true;
        canDraw = true;
        isStartInObject = StartsOnForbiddenObject(true);
        if (!isStartInObject) StartStroke(finger);
    }

    bool finishedAtLimit = false;
    if (input.GetPointer() && (lenghLimit == 0.0f || lineLength < lenghLimit)) {
        if (isStartInObject) {
            isStartInObject = StartsOnForbiddenObject(false);
            if (!isStartInObject) {
                canDraw = true;
                StartStroke(finger);
            }
        } else {
            PlaySound("Draw");
            if ((!useCombinedClick || input.GetKey(combinedKey)) && canDraw) {
                if (hit) mouseHit = true;
                DrawVisibleLine();
            }
        }
    } else if (lenghLimit != 0.0f && lineLength >= lenghLimit) {
        EndDrawing();
        finishedAtLimit = true;
    }

    if (input.GetPointerUp() && !finishedAtLimit) {
        if (tempLineRenderer && tempLineRenderer->positionCount() >= 2) {
            PlaySound("Draw_Done");
            EndDrawing();
        } else if (clone) {
            runtime().Destroy(clone.get());
        }
    }
}

qb::Vec3 DrawingManager::FingerWorldPoint() const {
    const qb::Input& input = runtime().input();
    if (const std::optional<qb::Vec2>& world = input.pointerWorld()) return qb::Vec3(*world, 0.0f);
    return qb::Camera::main()->ScreenToWorldPoint(qb::Vec3(input.pointerPosition(), 0.0f));
}

bool DrawingManager::StartsOnForbiddenObject(bool logTags) const {
    for (const qb::Ref<qb::Collider2D>& collider : mouseRay) {
        if (!collider) continue;
        const std::string& tag = collider->tag();
        if (logTags) qb::LogInfo(tag);
        for (const std::string& forbidden : tagsCantdraw) {
            if (tag == forbidden) return true;
        }
    }
    return false;
}

void DrawingManager::StartStroke(qb::Vec3 finger) {
    if (!mousePointer) return;
    qb::Transform& pointer = mousePointer->transform();
    pointer.SetPosition(finger + qb::Vec3{offsetX, offsetY, 0.0f});
    if (overlapHandling == overlapHandlingChoices::Follow_The_Edge) SetPointerTrigger(false);
    pointer.SetLocalScale({widthEnd, widthEnd, widthEnd});
    StarPrefab();
    centerOfMassCount = 0;
    centerOfMass = {0.0f, 0.0f};
}

void DrawingManager::SetPointerTrigger(bool trigger) const {
    if (!mousePointer) return;
    if (auto* circle = mousePointer->GetComponent<qb::CircleCollider2D>()) {
        circle->SetIsTrigger(trigger);
    }
}

void DrawingManager::PlaySound(const std::string& clipName) {
    AudioManager::Play(clipName);
}

void DrawingManager::StarPrefab() {
    if (!mousePointer || !path.valid()) return;
    // A stroke cut off while drawing was closed (a pause panel, say) never saw its
    // release: its half-built line and its length must not carry over into this one.
    if (clone && !clone->destroyPending()) {
        bool finished = false;
        if (GameController::gcon) {
            for (const auto& line : GameController::gcon->DrewLines)
                finished = finished || line == clone;
        }
        if (!finished) runtime().Destroy(clone.get());
    }
    if (lineLength != 0.0f) {
        lineLength = 0.0f;
        if (UIController::uicon) UIController::uicon->_CheckLineLength(lineLength);
    }

    const qb::Vec3 pointer = mousePointer->transform().position();
    qb::GameObject* line =
        path.Spawn(pointer, 0.0f, storeLines ? &storeLines->transform() : nullptr);
    clone = line;
    if (!line) return;  // the template failed to build; its error is in the log
    line->name = "Drawing" + std::to_string(cloneNumber);
    lastLineName_ = line->name;
    cloneNumber += 1;
    pathLineRenderer = line->GetComponent<qb::LineRenderer>();
    pathRigidbody = line->GetComponent<qb::Rigidbody2D>();
    if (pathRigidbody) {
        pathRigidbody->SetBodyType(qb::RigidbodyType2D::Kinematic);
        pathRigidbody->SetGravityScale(gravityScale);
    }
    line->transform().SetPosition(qb::Vec3{0.0f, 0.0f, 0.0f});
    line->transform().SetRotation(0.0f);
    if (pathRigidbody) {
        pathRigidbody->SetCollisionDetectionMode(qb::CollisionDetectionMode2D::Discrete);
        pathRigidbody->SetCenterOfMass({0.0f, 0.0f});
    }
    if (pathLineRenderer) {
        pathLineRenderer->useWorldSpace = false;
        pathLineRenderer->startColor = colorStart;
        pathLineRenderer->endColor = colorEnd;
        pathLineRenderer->startWidth = widthStart;
        pathLineRenderer->endWidth = widthEnd;
        pathLineRenderer->SetPositionCount(0);
    }
    newVerticies.clear();
    newVerticies_.clear();
    newVerticies2.clear();
    // The index of the last accepted point belongs to the lists just cleared.
    posCount = 0;

    const qb::Camera* camera = qb::Camera::main();
    const float cameraZ = camera ? camera->transform().position().z : 0.0f;
    CreateNewTempLine({pointer.x, pointer.y, pointer.z - cameraZ});

    const qb::Vec2 start = pointer.xy() - line->transform().position().xy();
    newVerticies.push_back(start);
    newVerticies_.push_back(start);

    if (qb::PolygonCollider2D* polygon = UseChosenCollider(*line)) polygon->SetPoints(newVerticies);
}

qb::PolygonCollider2D* DrawingManager::UseChosenCollider(qb::GameObject& line) {
    if (colliderType == ColliderTypeChoices::Edge_Collider) {
        if (auto* polygon = line.GetComponent<qb::PolygonCollider2D>()) runtime().Destroy(polygon);
        pathEdgeCollider = line.GetComponent<qb::EdgeCollider2D>();
        if (pathEdgeCollider) {
            pathEdgeCollider->SetEdgeRadius(widthStart * 0.5f);
            pathEdgeCollider->SetPoints(newVerticies);
        }
        return nullptr;
    }
    if (auto* edge = line.GetComponent<qb::EdgeCollider2D>()) runtime().Destroy(edge);
    pathPolygonCollider = line.GetComponent<qb::PolygonCollider2D>();
    return pathPolygonCollider.get();
}

void DrawingManager::CreateNewTempLine(qb::Vec3 startPosition) {
    if (!clone || !supportLinePrefab.valid()) return;
    qb::GameObject* temp = supportLinePrefab.Spawn(&clone->transform());
    tempLineRenderer = nullptr;
    tempPosCount = 1;
    if (!temp) return;
    temp->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    tempLineRenderer = temp->GetComponent<qb::LineRenderer>();
    if (tempLineRenderer) {
        tempLineRenderer->SetPositionCount(1);
        tempLineRenderer->SetPosition(0, startPosition);
    }
    tempPosCount = 1;
}

void DrawingManager::DrawVisibleLine() {
    if (newVerticies_.empty() || !mousePointer) return;
    const qb::Vec2 pointer = mousePointer->transform().position().xy();
    const qb::Vec2 lineOrigin = clone ? clone->transform().position().xy() : qb::Vec2{};
    const float d = qb::Vec2::Distance(pointer, newVerticies_[static_cast<size_t>(posCount)]);
    if (!(d > verticesDistance)) return;

    lineLength += d;
    if (UIController::uicon) UIController::uicon->_CheckLineLength(lineLength);
    posCount += 1;

    if (qb::LineRenderer* temp = tempLineRenderer.get(); temp && temp->positionCount() >= 2) {
        const qb::Vec3 a = temp->GetPosition(tempPosCount - 1);
        const qb::Vec3 b = temp->GetPosition(tempPosCount - 2);
        if (AngleOf3Points(a.xy(), b.xy(), pointer) < kCornerAngle) CreateNewTempLine(a);
    }
    const qb::Vec2 local = pointer - lineOrigin;
    tempPosCount += 1;
    if (qb::LineRenderer* temp = tempLineRenderer.get()) {
        temp->SetPositionCount(tempPosCount);
        temp->SetPosition(tempPosCount - 1, {local.x, local.y, 0.0f});
    }
    newVerticies_.push_back(local);
    if (mouseHit) return;
    newVerticies.push_back(local);

    if (colliderType == ColliderTypeChoices::Edge_Collider) {
        if (pathEdgeCollider) {
            if (newVerticies.size() >= 3) pathEdgeCollider->SetPoints(newVerticies);
            pathEdgeCollider->SetSharedMaterial(material);
        }
    } else {
        BuildDrawingOutline();
        if (pathPolygonCollider) {
            SetOutlineInStretches(*pathPolygonCollider);
            pathPolygonCollider->SetSharedMaterial(material);
        }
    }
}

void DrawingManager::SetOutlineInStretches(qb::PolygonCollider2D& polygon) {
    LineGeometry::SplitOutline(newVerticies2, kOutlineStretch, outlineStretches_);
    polygon.SetPathsApart(true);
    polygon.SetPathCount(static_cast<int>(outlineStretches_.size()));
    if (outlineStretches_.empty()) polygon.SetPoints({});
    for (size_t i = 0; i < outlineStretches_.size(); ++i)
        polygon.SetPath(static_cast<int>(i), outlineStretches_[i]);
}

void DrawingManager::BuildDrawingOutline() {
    // The newest point is repeated as the trailing entry: it takes the normal of a zero-length
    // segment (straight up) until the next point arrives.
    newVerticies.push_back(newVerticies.back());
    LineGeometry::BuildOutline(newVerticies, widthStart, widthEnd, false, colliderAngle,
                               newVerticies2);
    newVerticies.pop_back();
}

void DrawingManager::BuildFinalOutline() {
    LineGeometry::BuildOutline(newVerticies, widthStart, widthEnd, true, colliderAngle,
                               newVerticies2);
}

void DrawingManager::EndDrawing() {
    if (newVerticies_.empty()) return;
    GameController* gcon = GameController::gcon;
    SetPointerTrigger(true);
    mouseHit = false;
    if (gcon) gcon->DrewLines.push_back(clone);

    const bool lineExists = clone && !clone->destroyPending();
    const bool edgeMode = colliderType == ColliderTypeChoices::Edge_Collider;
    const qb::Vec2 pointer = mousePointer ? mousePointer->transform().position().xy() : qb::Vec2{};
    const qb::Vec2 lineOrigin = clone ? clone->transform().position().xy() : qb::Vec2{};
    if (!edgeMode || lineExists) newVerticies.push_back(pointer - lineOrigin);
    if (!edgeMode) {
        BuildFinalOutline();
        if (pathPolygonCollider) {
            // The finished line is one ring again, decomposed whole.
            pathPolygonCollider->SetPathsApart(false);
            pathPolygonCollider->SetPathCount(1);
            pathPolygonCollider->SetPoints(newVerticies2);
            pathPolygonCollider->SetSharedMaterial(material);
        }
    }

    if (clone) {
        const int drawingLayer = qb::Layers::NameToLayer("Drawing");
        if (drawingLayer >= 0) clone->layer = drawingLayer;
    }

    if (clone) {
        if (qb::PolygonCollider2D* polygon = UseChosenCollider(*clone))
            polygon->SetPoints(OptimizeLine(polygon->points(), kOutlineTolerance));
    }
    // The mass is sampled once the final collider is in place: every mass setter makes the
    // physics rebuild pending shapes at once, and the unsimplified outline would be built
    // for nothing. The line's mass is set explicitly, so the result is the same.
    CalculatesPrevCenterOfMassAndMass(static_cast<float>(newVerticies.size()) - 1.0f);

    const bool degenerate = newVerticies.size() < 3 || (widthStart == 0.0f && widthEnd == 0.0f);
    if (pathRigidbody) {
        pathRigidbody->SetMass(dynamicMass ? pathRigidbody->mass() * massScale : massScale);
    }
    // A stroke without sampled segments has no centre to divide out: it keeps (0, 0).
    if (centerOfMassCount > 0) {
        centerOfMass = {centerOfMass.x / static_cast<float>(centerOfMassCount),
                        centerOfMass.y / static_cast<float>(centerOfMassCount)};
    }
    if (!degenerate && pathRigidbody) pathRigidbody->SetCenterOfMass(centerOfMass);

    if (showMassCenter && massCenter.valid() && clone) {
        qb::GameObject* marker = massCenter.Spawn(transform().position(), 0.0f, nullptr);
        massCenterClone = marker;
        if (marker) {
            marker->transform().SetParent(&clone->transform());
            marker->transform().SetLocalPosition({centerOfMass.x, centerOfMass.y, 0.0f});
        }
    }

    if (pathRigidbody) pathRigidbody->SetBodyType(qb::RigidbodyType2D::Dynamic);
    posCount = 0;

    if (clone) {
        qb::Transform& line = clone->transform();
        for (int i = 0; i < line.childCount(); ++i) {
            if (auto* visual = line.GetChild(i)->gameObject().GetComponent<qb::LineRenderer>()) {
                visual->startWidth = kFinishedStrokeWidth;
                visual->endWidth = kFinishedStrokeWidth;
            }
        }
    }

    if (degenerate) {
        cloneNumber -= 1;
        if (clone) runtime().Destroy(clone.get());
    }

    if (gcon && !gcon->DrewLines.empty() && UIController::uicon) UIController::uicon->StartGame();
    FreezeMoving::freeze = false;

    if (!fixedPosition && clone && !clone->destroyPending()) {
        clone->AddComponent<FreezeMoving>();
    } else if (pathRigidbody) {
        pathRigidbody->SetBodyType(qb::RigidbodyType2D::Static);
    }
}

void DrawingManager::CalculatesPrevCenterOfMassAndMass(float width) {
    const std::vector<qb::Vec2>& p = newVerticies;
    for (size_t i = 0; static_cast<float>(i) <= width - 2.0f && i + 1 < p.size(); ++i) {
        const qb::Vec2 segment = p[i + 1] - p[i];
        const float s = segment.Length() * static_cast<float>(massCenterPrecision);
        if (!(s >= 0.0f)) continue;
        // The midpoint counts floor(s) + 1 times; added as one product so that a long segment at a
        // high precision costs no more than a short one.
        const double samples = std::floor(static_cast<double>(s)) + 1.0;
        const qb::Vec2 mid = p[i] + segment * 0.5f;
        centerOfMass += mid * static_cast<float>(samples);
        const double count = static_cast<double>(centerOfMassCount) + samples;
        centerOfMassCount = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
    }
    if (dynamicMass && p.size() >= 3 && pathRigidbody) {
        pathRigidbody->SetMass(pathRigidbody->mass() + width);
    }
}

float DrawingManager::AngleOf3Points(qb::Vec2 p1, qb::Vec2 p2, qb::Vec2 p3) {
    return LineGeometry::AngleOf3Points(p1, p2, p3);
}

std::vector<qb::Vec2> DrawingManager::OptimizeLine(const std::vector<qb::Vec2>& listPoints,
                                                   float errorAllow) {
    return LineGeometry::OptimizeLine(listPoints, errorAllow);
}
