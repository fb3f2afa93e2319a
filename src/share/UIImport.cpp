/*
 * Drives the import panel around one piece of state, the pasted text. Paste copies the clipboard
 * into it, Import hands it whole to ImportedLevels, and a success rebuilds the list from that
 * store. Each list entry calls back into Play or Share with a level id, which is looked up afresh
 * on the click. The store may be absent from the runtime, and the methods that use it handle that
 * case.
 */
#include "share/UIImport.h"

#include "level/CustomLevel.h"
#include "menus/MenuSound.h"
#include "menus/ScreenPanels.h"
#include "platform/app/Clipboard.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "progress/PrefManager.h"
#include "share/ImportedLevels.h"
#include "share/ShareBox.h"
#include "share/UISharedLevel.h"

namespace {

const qb::Color kGoodColor{0.18f, 0.55f, 0.34f, 1.0f};
const qb::Color kBadColor{0.84f, 0.27f, 0.25f, 1.0f};
const qb::Color kCodeColor{0.169f, 0.165f, 0.2f, 1.0f};
// The box shows the start of a long code: enough to see it is the one meant.
constexpr size_t kShownChars = 96;
constexpr size_t kGroup = 6;

}  // namespace

void UIImport::Start() {
    RebuildList();
}

void UIImport::Update() {
    const qb::Input& input = runtime().input();
    if (input.GetKeyDown("V") && (input.GetKey("LeftCtrl") || input.GetKey("RightCtrl"))) Paste();
}

void UIImport::Paste() {
    const qb::Clipboard* clipboard = qb::Clipboard::Of(runtime());
    // A run without a clipboard gives the same empty text as an empty clipboard, so one message
    // covers both.
    pasted_ = clipboard ? clipboard->GetText() : "";
    if (txtCode) {
        // Only this copy is cut and cleaned, while pasted_ keeps the exact text for Import. Of 100
        // characters the first 96 show, followed by " ...".
        std::string shown = pasted_.substr(0, kShownChars);
        // The cast matters where char is signed: without it, bytes from 0x80 up would be negative
        // and turn into spaces along with tabs and line breaks.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        txtCode->text =
            ShareBox::Grouped(shown, kGroup) + (pasted_.size() > kShownChars ? " ..." : "");
        txtCode->color = kCodeColor;
    }
    if (pasted_.empty()) {
        ShowMessage("The clipboard holds no text. Copy a level code first.", false);
    } else {
        ShowMessage("Pasted " + std::to_string(pasted_.size()) + " characters. Tap Import.", true);
    }
}

void UIImport::Import() {
    ImportedLevels* levels = ImportedLevels::Of(runtime());
    if (!levels) {
        ShowMessage("Importing is not available in this run.", false);
        return;
    }
    const ImportedLevels::Outcome outcome = levels->Import(pasted_);
    runtime().log().Info("import: " + outcome.message);
    ShowMessage(outcome.message, outcome.imported);
    if (outcome.imported) RebuildList();
}

void UIImport::Back() {
    menus::BackToStartPanel(runtime(), gameObject());
}

void UIImport::Play(const std::string& id) {
    const ImportedLevels* levels = ImportedLevels::Of(runtime());
    const ImportedLevels::Level* level = levels ? levels->Find(id) : nullptr;
    PrefManager* pref = PrefManager::pref;
    // A level with an error stays in the list but has no playable layout, so it stops here even if
    // Play is called without the button.
    if (!level || !level->error.empty() || !pref) return;
    CustomLevel::Play play;
    play.layout = levels->TemplateOf(*level);
    play.title = level->title;
    play.eventName = "SHARED_LEVEL";
    play.returnPanel = gameObject().name;
    play.returnScreen = "Import";
    // Set before the sequence starts, so the level is in place whenever the sequence comes to need
    // it.
    CustomLevel::Of(runtime()).Set(std::move(play));
    pref->StartSequence(pref->LoadSlider(1, false, false));
}

void UIImport::Share(const std::string& id) {
    const ImportedLevels* levels = ImportedLevels::Of(runtime());
    const ImportedLevels::Level* level = levels ? levels->Find(id) : nullptr;
    if (level && shareBox) shareBox->Show(level->doc, level->title);
}

void UIImport::ShowMessage(const std::string& text, bool good) {
    if (!txtMessage) return;
    txtMessage->text = text;
    txtMessage->color = good ? kGoodColor : kBadColor;
}

void UIImport::RebuildList() {
    qb::GameObject* parent = levelParent.get();
    const ImportedLevels* levels = ImportedLevels::Of(runtime());
    if (!parent) return;
    // A copy of the child list, because destroying a child changes the parent's own list during
    // the loop.
    const std::vector<qb::Transform*> old = parent->transform().children();
    for (qb::Transform* child : old)
        runtime().DestroyImmediate(&child->gameObject());
    const size_t count = levels ? levels->levels().size() : 0;
    // Done before the return below: with no store the count is 0 and the empty note still shows.
    if (txtEmpty) txtEmpty->SetActive(count == 0);
    if (!levels || !levelPrefab.valid()) return;
    for (const ImportedLevels::Level& level : levels->levels()) {
        qb::GameObject* entry = levelPrefab.Spawn(&parent->transform());
        if (auto* row = entry ? entry->GetComponent<UISharedLevel>() : nullptr)
            row->Initializer(this, level.id, level.title, level.error);
    }
}
