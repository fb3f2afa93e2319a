/*
 * Opens menu panels on demand, building their screen the first time, and leads back from them to
 * the start panel.
 */
#include "menus/ScreenPanels.h"

#include "menus/UIGameplay.h"
#include "menus/UIPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/ui/ScreenLibrary.h"

namespace menus {

namespace {

qb::GameObject* FindPanel(qb::Runtime& rt, const std::string& name) {
    // Hidden panels have to be found too, or reopening one would build its screen again.
    for (UIPanel* p : rt.FindObjectsOfType<UIPanel>(true))
        if (p->gameObject().name == name) return &p->gameObject();
    return nullptr;
}

}  // namespace

qb::GameObject* ShowScreenPanel(qb::Runtime& rt, const std::string& screen,
                                const std::string& panel) {
    qb::GameObject* found = FindPanel(rt, panel);
    if (!found) {
        const qb::ScreenLibrary* screens = qb::ScreenLibrary::Of(rt);
        if (!screens || !screens->Has(screen)) return nullptr;
        // A malformed screen file is logged and reported as null, so the caller stays on its
        // present panel; other exceptions pass through.
        try {
            screens->Spawn(screen);
        } catch (const qb::JsonError& e) {
            rt.log().Error(e.what());
            return nullptr;
        }
        // The name is searched for again after the build, so the result is still null when the new
        // screen holds no UIPanel of that name.
        found = FindPanel(rt, panel);
    }
    if (found) found->SetActive(true);
    return found;
}

void BackToStartPanel(qb::Runtime& rt, qb::GameObject& panel) {
    panel.SetActive(false);
    if (UIGameplay* start = rt.FindObjectOfType<UIGameplay>(true))
        start->gameObject().SetActive(true);
}

}  // namespace menus
