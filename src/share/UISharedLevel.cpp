/*
 * Fills one list entry and ties its buttons to the import panel by level id. An error turns Play
 * off but leaves Share working.
 */
#include "share/UISharedLevel.h"

#include "menus/MenuSound.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "share/UIImport.h"

void UISharedLevel::Initializer(UIImport* panel, const std::string& id, const std::string& title,
                                const std::string& error) {
    id_ = id;
    if (txtTitle) txtTitle->text = title;
    if (txtError) {
        txtError->text = error;
        txtError->gameObject().SetActive(!error.empty());
    }
    if (btnPlay) btnPlay->interactable = error.empty();
    // The listeners hold this Ref and their own copy of the id, not the entry or a raw pointer, so
    // a click after the panel is gone does nothing.
    const qb::Ref<UIImport> owner(panel);
    if (btnPlay) {
        btnPlay->AddListener([owner, id] {
            if (!owner) return;
            menus::PlayClick();
            owner.get()->Play(id);
        });
    }
    if (btnShare) {
        btnShare->AddListener([owner, id] {
            if (!owner) return;
            menus::PlayClick();
            owner.get()->Share(id);
        });
    }
}
