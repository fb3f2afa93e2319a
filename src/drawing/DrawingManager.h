// The drawing controller of a level scene: turns one finger stroke into one line object, following
// a physical pointer body, and makes the finished line a falling body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsMaterial2D.h"

namespace qb {
class LineRenderer;
class Collider2D;
class EdgeCollider2D;
class PolygonCollider2D;
class Rigidbody2D;
class TargetJoint2D;
}  // namespace qb

enum class ColliderTypeChoices : int32_t { Polygon_Collider = 0, Edge_Collider = 1 };
enum class overlapHandlingChoices : int32_t {
    Follow_The_Edge = 0,
    Cut_After_Collision = 1,
    None = 2
};

class DrawingManager : public qb::Component {
  public:
    /// The manager of the current level scene; null when none exists.
    static DrawingManager* instance;
    /// Number in the name of the next line object ("Drawing" + number).
    static int32_t cloneNumber;

    qb::Ref<qb::LineRenderer> pathLineRenderer;
    qb::Ref<qb::EdgeCollider2D> pathEdgeCollider;
    qb::Ref<qb::PolygonCollider2D> pathPolygonCollider;
    qb::Ref<qb::Rigidbody2D> pathRigidbody;
    int32_t posCount = 0;
    qb::Ref<qb::GameObject> storeLines;
    float colliderAngle = 0.0f;
    std::vector<qb::Vec2> newVerticies;
    std::vector<qb::Vec2> newVerticies2;
    std::vector<qb::Vec2> newVerticies_;
    qb::Template path;
    qb::Template supportLinePrefab;
    qb::Template massCenter;
    qb::Ref<qb::GameObject> mousePointer;
    qb::Ref<qb::GameObject> massCenterClone;
    qb::Ref<qb::GameObject> clone;
    qb::Vec2 centerOfMass{0.0f, 0.0f};
    int32_t centerOfMassCount = 0;
    /// The collider of the obstacle query (all the drawing reads of its result); empty when nothing
    /// was found. A handle, so a collider destroyed since reads as empty.
    qb::Ref<qb::Collider2D> hit;
    /// Every collider under the finger this frame, in query order.
    std::vector<qb::Ref<qb::Collider2D>> mouseRay;
    qb::LayerMask layerMask = qb::LayerMask::All();
    bool mouseHit = false;
    bool canDraw = true;
    bool isStartInObject = false;
    qb::Ref<qb::LineRenderer> tempLineRenderer;
    qb::Color colorStart = qb::Color::Black();
    qb::Color colorEnd = qb::Color::Black();
    qb::PhysicsMaterial2D material;
    float widthStart = 0.0f;
    float widthEnd = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float verticesDistance = 0.0f;
    bool fixedPosition = false;
    bool isPermanent = false;
    float lifeTime = 0.0f;
    ColliderTypeChoices colliderType = ColliderTypeChoices::Polygon_Collider;
    bool showMassCenter = false;
    int32_t massCenterPrecision = 0;
    bool dynamicMass = false;
    float massScale = 0.0f;
    float gravityScale = 0.0f;
    overlapHandlingChoices overlapHandling = overlapHandlingChoices::Follow_The_Edge;
    bool freezeWhileDrawing = false;
    std::string tagCantDraw;
    std::vector<std::string> tagsCantdraw;
    float lenghLimit = 0.0f;
    float lineLength = 0.0f;
    bool useCombinedClick = false;
    /// Key name as the input knows it ("LeftShift", "Space", ...).
    std::string combinedKey;
    qb::Ref<qb::TargetJoint2D> _mousePointerTargetJoint2D;
    int32_t tempPosCount = 0;

    /// On creation: registers as `instance`.
    void Awake() override;
    /// First frame: resets the line numbering, splits the forbidden tags, finds the pointer's
    /// joint. Must not assume other components have started.
    void Start() override;
    /// Every frame: the input loop (gate, finger queries, press, drawing, limit, release). Does no
    /// work on physics steps and never waits.
    void Update() override;
    /// When destroyed: clears `instance` if it still points here. Must not start sequences.
    void OnDestroy() override;

    /// Starts a line object at the pointer body.
    void StarPrefab();
    /// Starts a new temp line (a piece of the visible stroke) at the given position.
    void CreateNewTempLine(qb::Vec3 startPosition);
    /// One drawing step: accepts the pointer's position as a new point when it is far enough from
    /// the last one.
    void DrawVisibleLine();
    /// Finishes the line: final collider, mass, layer, hands it to the level.
    void EndDrawing();
    /// Samples the centre of mass over the centre line's segments (all but the last) and adds the
    /// dynamic mass; `width` is the number of centre-line points minus 1.
    void CalculatesPrevCenterOfMassAndMass(float width);

    static float AngleOf3Points(qb::Vec2 p1, qb::Vec2 p2, qb::Vec2 p3);
    static std::vector<qb::Vec2> OptimizeLine(const std::vector<qb::Vec2>& listPoints,
                                              float errorAllow);

    /// Name given to the newest line object ("" before the first stroke), kept for reports once the
    /// object itself is gone.
    const std::string& lastLineName() const { return lastLineName_; }

  private:
    qb::Vec3 FingerWorldPoint() const;
    /// True when a collider under the finger carries a tag of `tagsCantdraw`.
    bool StartsOnForbiddenObject(bool logTags) const;
    void StartStroke(qb::Vec3 finger);
    /// Outline of the centre line with the newest point as trailing entry (while drawing).
    void BuildDrawingOutline();
    /// Outline whose trailing entry is the final point, already the last of the centre line.
    void BuildFinalOutline();
    /// Keeps the line's collider of the kind `colliderType` chooses and removes the other.
    /// An edge collider is shaped at once (radius and centre line); a polygon collider is
    /// returned for the caller to give its outline (null in edge mode or when it is missing).
    qb::PolygonCollider2D* UseChosenCollider(qb::GameObject& line);
    /// Gives the collider the drawing outline as stretches filled apart (see
    /// PolygonCollider2D::SetPathsApart), so only the growing end is decomposed again.
    void SetOutlineInStretches(qb::PolygonCollider2D& polygon);
    void SetPointerTrigger(bool trigger) const;
    static void PlaySound(const std::string& clipName);

    std::string lastLineName_;
    std::vector<std::vector<qb::Vec2>> outlineStretches_;  // reused between points
};
