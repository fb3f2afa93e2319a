/*
 * Enters the share screens' components in the global registry, tying each string to a member:
 * fields for references that scene data fills in, actions for methods that can be called by name.
 * The strings stand apart from the C++ names, so renaming a member does not change them, while
 * changing a string cuts off data that uses it.
 */
#include "share/ShareComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "share/ShareBox.h"
#include "share/UIImport.h"
#include "share/UISharedLevel.h"

void RegisterShareComponents() {
    qb::ComponentRegistry& r = qb::ComponentRegistry::Global();
    r.Register<UIImport>("UIImport")
        .Field("txtCode", &UIImport::txtCode)
        .Field("txtMessage", &UIImport::txtMessage)
        .Field("levelParent", &UIImport::levelParent)
        .Field("levelPrefab", &UIImport::levelPrefab)
        .Field("txtEmpty", &UIImport::txtEmpty)
        .Field("shareBox", &UIImport::shareBox)
        .Action("Paste", &UIImport::Paste)
        .Action("Import", &UIImport::Import)
        .Action("Back", &UIImport::Back);
    // Has fields only; no action is registered for it.
    r.Register<UISharedLevel>("UISharedLevel")
        .Field("txtTitle", &UISharedLevel::txtTitle)
        .Field("txtError", &UISharedLevel::txtError)
        .Field("btnPlay", &UISharedLevel::btnPlay)
        .Field("btnShare", &UISharedLevel::btnShare);
    // Show takes a level and a title, so it is left to code; only the methods without arguments
    // are actions.
    r.Register<ShareBox>("ShareBox")
        .Field("txtTitle", &ShareBox::txtTitle)
        .Field("txtCode", &ShareBox::txtCode)
        .Field("txtHint", &ShareBox::txtHint)
        .Action("Copy", &ShareBox::Copy)
        .Action("Close", &ShareBox::Close);
}
