/*
 * Carries out the back and main actions of a screen panel and finds the panel they apply to.
 * ActivePanels gathers the enabled panels in drawing order, so Top takes the last one.
 */
#include "menus/UIPanel.h"

#include "menus/PauseBox.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTree.h"

namespace {

// A key must not do what a tap couldn't: a hidden, disabled or non-interactable button is refused
// with false.
bool Press(const qb::Ref<qb::Button>& button) {
    qb::Button* b = button.get();
    if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
    b->Click();
    return true;
}

// Active panels in drawing order.
std::vector<UIPanel*> ActivePanels(qb::Runtime& rt) {
    std::vector<UIPanel*> out;
    for (const qb::UiCanvasView& view : qb::UiTree::Collect(rt, false)) {
        for (const qb::UiNode& node : view.nodes) {
            UIPanel* panel = node.object->GetComponent<UIPanel>();
            if (panel && panel->enabled()) out.push_back(panel);
        }
    }
    return out;
}

}  // namespace

bool UIPanel::Back() {
    // The first reference that is set decides: if the back button can't be pressed, Back returns
    // false and doesn't fall through to the pause box.
    if (btnBack) return Press(btnBack);
    if (PauseBox* box = pauseBox.get()) return box->Open();
    if (qb::GameObject* box = onBack.get(); box && !box->activeSelf()) {
        box->SetActive(true);
        return true;
    }
    return false;
}

bool UIPanel::PressMain() {
    return Press(btnMain);
}

UIPanel* UIPanel::Top(qb::Runtime& rt) {
    const std::vector<UIPanel*> panels = ActivePanels(rt);
    return panels.empty() ? nullptr : panels.back();
}

std::vector<std::string> UIPanel::ActiveNames(qb::Runtime& rt) {
    std::vector<std::string> names;
    for (const UIPanel* panel : ActivePanels(rt))
        names.push_back(panel->gameObject().name);
    return names;
}
