#include "platform/anim/UiRigAnimator.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace qb {

void UiRigAnimator::BuildParts(const RigData& data) {
    links_.clear();
    const auto& parts = data.parts();
    for (int index : data.drawOrder()) {
        const RigPart& p = parts[static_cast<size_t>(index)];
        GameObject* go = runtime().CreateObject(p.name, &transform());
        go->layer = gameObject().layer;
        auto* rt = go->AddComponent<RectTransform>();
        // Anchored at the centre of the rig's own rect (the rig origin) and placed by the
        // centre of the picture, so an element that turns about its centre turns right.
        rt->anchorMin = {0.5f, 0.5f};
        rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = {0.5f, 0.5f};
        auto* image = go->AddComponent<Image>();
        image->raycastTarget = false;
        image->preserveAspect = false;
        PartLink link;
        link.part = index;
        link.object = go;
        link.rect = rt;
        link.image = image;
        links_.push_back(link);
    }
    // Masks once every part has its image: a pupil is visible only inside (or outside)
    // its socket's picture.
    for (PartLink& l : links_) {
        const RigPart& p = parts[static_cast<size_t>(l.part)];
        if (p.mask < 0 || p.maskMode == RigMaskMode::None) continue;
        for (const PartLink& m : links_) {
            if (m.part != p.mask) continue;
            l.image->mask = m.image;
            l.image->maskMode = p.maskMode == RigMaskMode::Inside ? ImageMaskMode::VisibleInside
                                                                  : ImageMaskMode::VisibleOutside;
        }
    }
}

void UiRigAnimator::DestroyParts() {
    for (PartLink& l : links_) {
        if (GameObject* go = l.object.get()) runtime().DestroyImmediate(go);
    }
    links_.clear();
}

void UiRigAnimator::ApplyPose(const RigSkeleton& skeleton) {
    const auto& pose = skeleton.parts();
    for (PartLink& l : links_) {
        GameObject* go = l.object.get();
        RectTransform* rt = l.rect.get();
        Image* image = l.image.get();
        if (!go || !rt || !image) continue;
        const RigPartPose& p = pose[static_cast<size_t>(l.part)];
        const RigPart& setup = skeleton.data()->parts()[static_cast<size_t>(l.part)];
        // The scale's size goes into the rect and its sign into the transform, which
        // mirrors the picture about its centre; the centre is found from the part's own
        // pivot, turned and scaled (mirrored pivots included).
        const Vec2 size{setup.width * p.worldScale.x, setup.height * p.worldScale.y};
        const Vec2 toCentre{(0.5f - setup.pivotX) * size.x, (0.5f - setup.pivotY) * size.y};
        rt->anchoredPosition =
            (p.worldPosition + Rotate(toCentre, p.worldRotation)) * pixelsPerUnit;
        rt->sizeDelta = {std::fabs(size.x) * pixelsPerUnit, std::fabs(size.y) * pixelsPerUnit};
        Transform& t = go->transform();
        t.SetLocalRotation(p.worldRotation);
        t.SetLocalScale({size.x < 0.0f ? -1.0f : 1.0f, size.y < 0.0f ? -1.0f : 1.0f, 1.0f});
        if (l.shownSprite != p.sprite) {
            l.shownSprite = p.sprite;
            image->sprite = skeleton.SpriteOf(l.part);
        }
        image->color = {color.r, color.g, color.b, color.a * p.alpha};
    }
}

std::vector<GameObject*> UiRigAnimator::PartObjects() const {
    std::vector<GameObject*> out;
    for (const PartLink& l : links_) {
        if (GameObject* go = l.object.get()) out.push_back(go);
    }
    return out;
}

GameObject* UiRigAnimator::FindPartObject(const std::string& partName) const {
    for (const PartLink& l : links_) {
        GameObject* go = l.object.get();
        if (go && data() && data()->parts()[static_cast<size_t>(l.part)].name == partName)
            return go;
    }
    return nullptr;
}

}  // namespace qb
