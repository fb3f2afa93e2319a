// A rectangle collider, optionally with rounded corners (edgeRadius grows it outwards).
#pragma once

#include "platform/physics/Collider2D.h"

namespace qb {

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

  protected:
    void BuildShapes(ShapeBuilder& out) const override;

  private:
    Vec2 size_{1, 1};
    float edgeRadius_ = 0.0f;
};

}  // namespace qb
