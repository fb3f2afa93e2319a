/*
 * Enters UIEditor in the global component registry under the name "UIEditor", tying text names to
 * its data members (fields) and to its methods (actions). The registry can offer these names only
 * after RegisterEditorComponents has run, so call it before anything looks the component up.
 */
#include "editor/EditorComponents.h"

#include "editor/UIEditor.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void RegisterEditorComponents() {
    // Field and Action extend the entry that Register opens, so another component needs a Register
    // call of its own. The strings are independent of the C++ identifiers: renaming a member
    // leaves its string as it is, and changing a string breaks whatever data refers to it. An
    // action is registered as a name and a method with no argument, which is why raising and
    // lowering a setting are separate entries.
    qb::ComponentRegistry::Global()
        .Register<UIEditor>("UIEditor")
        .Field("txtMessage", &UIEditor::txtMessage)
        .Field("paletteParent", &UIEditor::paletteParent)
        .Field("pieceButton", &UIEditor::pieceButton)
        .Field("settingsBox", &UIEditor::settingsBox)
        .Field("btnUndo", &UIEditor::btnUndo)
        .Field("btnRedo", &UIEditor::btnRedo)
        .Field("btnShare", &UIEditor::btnShare)
        .Field("txtBees", &UIEditor::txtBees)
        .Field("txtTime", &UIEditor::txtTime)
        .Field("txtLimit", &UIEditor::txtLimit)
        .Field("txtTwo", &UIEditor::txtTwo)
        .Field("txtThree", &UIEditor::txtThree)
        .Field("txtHard", &UIEditor::txtHard)
        .Field("txtShot", &UIEditor::txtShot)
        .Field("txtRed", &UIEditor::txtRed)
        .Field("txtKing", &UIEditor::txtKing)
        .Action("Back", &UIEditor::Back)
        .Action("Undo", &UIEditor::Undo)
        .Action("Redo", &UIEditor::Redo)
        .Action("TurnLeft", &UIEditor::TurnLeft)
        .Action("TurnRight", &UIEditor::TurnRight)
        .Action("Delete", &UIEditor::Delete)
        .Action("Clear", &UIEditor::Clear)
        .Action("Test", &UIEditor::Test)
        .Action("Share", &UIEditor::Share)
        .Action("OpenSettings", &UIEditor::OpenSettings)
        .Action("CloseSettings", &UIEditor::CloseSettings)
        .Action("MoreBees", &UIEditor::MoreBees)
        .Action("FewerBees", &UIEditor::FewerBees)
        .Action("LongerAttack", &UIEditor::LongerAttack)
        .Action("ShorterAttack", &UIEditor::ShorterAttack)
        .Action("LongerLimit", &UIEditor::LongerLimit)
        .Action("ShorterLimit", &UIEditor::ShorterLimit)
        .Action("LongerTwoStars", &UIEditor::LongerTwoStars)
        .Action("ShorterTwoStars", &UIEditor::ShorterTwoStars)
        .Action("LongerThreeStars", &UIEditor::LongerThreeStars)
        .Action("ShorterThreeStars", &UIEditor::ShorterThreeStars)
        .Action("ToggleHardMode", &UIEditor::ToggleHardMode)
        .Action("ToggleShot", &UIEditor::ToggleShot)
        .Action("ToggleRed", &UIEditor::ToggleRed)
        .Action("ToggleKing", &UIEditor::ToggleKing);
}
