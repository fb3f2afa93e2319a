/*
 * Mirrors a rig as game objects and copies each computed pose onto them. BuildParts creates the
 * objects and records them in links_, which ApplyPose walks for each new pose until DestroyParts
 * removes them. A link refers to its part by index, so the links fit just the rig data they were
 * built from and have to be rebuilt when that changes. The objects are direct children of this
 * transform whatever the rig's hierarchy says; parenting is already worked into the pose values.
 */
#include "platform/anim/RigAnimator.h"

#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"

namespace qb {

namespace {
// Mask groups of rigs sit far above the numbers designers give their own masks, and each
// rig instance gets its own, so one dog's eye sockets never clip another dog's pupils.
int g_nextMaskGroup = 1 << 20;
}  // namespace

void RigAnimator::BuildParts(const RigData& data) {
    links_.clear();
    const auto& parts = data.parts();
    std::vector<int> groupOf(parts.size(), 0);
    // Groups are handed out before any object exists, because a masked part can come earlier in
    // drawing order than its mask and still needs the mask's number.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].isMask) groupOf[i] = g_nextMaskGroup++;
    }
    for (int index : data.drawOrder()) {
        const RigPart& p = parts[static_cast<size_t>(index)];
        GameObject* go = runtime().CreateObject(p.name, &transform());
        go->layer = gameObject().layer;
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->size = {p.width, p.height};
        sr->pivot = {p.pivotX, p.pivotY};
        sr->sortingOrder = sortingOrder;
        if (p.mask >= 0 && p.maskMode != RigMaskMode::None) {
            sr->maskInteraction = p.maskMode == RigMaskMode::Inside
                                      ? SpriteMaskInteraction::VisibleInsideMask
                                      : SpriteMaskInteraction::VisibleOutsideMask;
            sr->maskGroup = groupOf[static_cast<size_t>(p.mask)];
        }
        PartLink link;
        link.part = index;
        link.object = go;
        link.renderer = sr;
        if (p.isMask) {
            auto* mask = go->AddComponent<SpriteMask>();
            mask->size = sr->size;
            mask->pivot = sr->pivot;
            mask->maskGroup = groupOf[static_cast<size_t>(index)];
            link.mask = mask;
        }
        links_.push_back(link);
    }
}

void RigAnimator::DestroyParts() {
    for (PartLink& l : links_) {
        // Parts that game code already destroyed come back null and are passed over.
        if (GameObject* go = l.object.get()) runtime().DestroyImmediate(go);
    }
    links_.clear();
}

void RigAnimator::ApplyPose(const RigSkeleton& skeleton) {
    const auto& pose = skeleton.parts();
    for (PartLink& l : links_) {
        GameObject* go = l.object.get();
        SpriteRenderer* sr = l.renderer.get();
        if (!go || !sr) continue;  // someone removed the part; the rest still animates
        const RigPartPose& p = pose[static_cast<size_t>(l.part)];
        Transform& t = go->transform();
        t.SetLocalPosition({p.worldPosition.x, p.worldPosition.y, 0.0f});
        t.SetLocalRotation(p.worldRotation);
        t.SetLocalScale({p.worldScale.x, p.worldScale.y, 1.0f});
        // shownSprite starts at -1, so the first pose copies the sprite too. The mask gets the
        // same sprite because it must cut along the shape the part currently shows.
        if (l.shownSprite != p.sprite) {
            l.shownSprite = p.sprite;
            sr->sprite = skeleton.SpriteOf(l.part);
            if (SpriteMask* m = l.mask.get()) m->sprite = sr->sprite;
        }
        // The animator's tint covers the whole rig and its alpha multiplies the part's: 0.5 here
        // and 0.4 in the pose draw at 0.2.
        sr->color = {color.r, color.g, color.b, color.a * p.alpha};
        sr->sortingOrder = sortingOrder;
    }
}

GameObject* RigAnimator::FindPartObject(const std::string& partName) const {
    for (const PartLink& l : links_) {
        GameObject* go = l.object.get();
        if (go && data() && data()->parts()[static_cast<size_t>(l.part)].name == partName)
            return go;
    }
    return nullptr;
}

std::vector<GameObject*> RigAnimator::PartObjects() const {
    std::vector<GameObject*> out;
    for (const PartLink& l : links_) {
        if (GameObject* go = l.object.get()) out.push_back(go);
    }
    return out;
}

}  // namespace qb
