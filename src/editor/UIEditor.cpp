/*
 * Turns taps, keys and button presses into steps on a LevelDraft and draws the draft as sprites in
 * the world. An action changes draft_ first and then calls Changed, which drops an earlier win,
 * saves the draft, rebuilds the preview and refreshes the buttons and the message. selected_ is an
 * index into the draft's pieces and armed_ a palette id; setting one by Arm or by pressing a piece
 * clears the other. Test hands the checked level to the game, and a win there leaves a solution
 * file, which Awake reads back as won_, the condition for Share.
 */
#include "editor/UIEditor.h"

#include <cstdio>

#include "editor/EditorContext.h"
#include "level/AttemptRecorder.h"
#include "level/CustomLevel.h"
#include "level/LevelLayouts.h"
#include "menus/MainMenu.h"
#include "menus/MenuSound.h"
#include "menus/ScreenPanels.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenLibrary.h"
#include "platform/ui/Text.h"
#include "progress/PrefManager.h"
#include "share/ShareBox.h"

namespace {

using editor::DraftSettings;
using editor::LevelDraft;
using editor::PieceKind;

const qb::Color kGood{0.18f, 0.55f, 0.34f, 1.0f};
const qb::Color kBad{0.84f, 0.27f, 0.25f, 1.0f};
const qb::Color kSelected{1.0f, 0.85f, 0.35f, 1.0f};

// While editing, the camera shows the whole level (y from -6 to 6) in the upper part of
// the screen and leaves the lower part to the palette.
constexpr float kEditOrthoSize = 8.75f;
// The view reaches 8.75 up and down from here: its top is -2.75 + 8.75 = 6, the top of the level,
// and its bottom is -11.5, so the 5.5 units below the level's -6 are left for the palette.
constexpr float kEditCameraY = -2.75f;
// Sky and floor take 48 and 49, and piece i takes 50 + i, so a full level of 40 pieces reaches 89.
constexpr int kPreviewOrder = 50;

// %g drops trailing zeros: 12.0f gives "12" and 7.5f gives "7.5".
std::string Number(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

// The draft keeps a pointer to the palette, not a copy, so the palette must outlive this panel.
UIEditor::UIEditor() : draft_(editor::EditorPalette::Default()) {}

void UIEditor::Awake() {
    if (const EditorContext* folder = EditorContext::Of(runtime());
        folder && !folder->folder().empty()) {
        // With an error code the file checks report failure instead of throwing; a draft that
        // cannot be examined counts as absent and the editor starts empty.
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder->draftFile(), ec)) {
            try {
                draft_.FromJson(qb::LoadJsonFile(folder->draftFile()),
                                folder->draftFile().string());
                // The win is not read from the draft: a solution file on disk stands for it. It is
                // looked up only after FromJson succeeded, so a damaged draft leaves won_ false.
                won_ = std::filesystem::is_regular_file(folder->solutionFile(), ec);
            } catch (const qb::JsonError& e) {
                // The damaged draft stays on disk beside a fresh one for whoever wants it.
                runtime().log().Error(std::string(e.what()) + "; the editor starts a new level");
                // The player gets the short form; the log names file, place and fault.
                loadProblem_ =
                    "Your saved level could not be read (kept as draft.json.damaged). "
                    "A new one is started.";
                // Save writes to this same path, so without the rename the first edit would
                // overwrite the damaged draft.
                std::filesystem::rename(folder->draftFile(),
                                        folder->draftFile().string() + ".damaged", ec);
            }
        }
    }
    if (qb::GameObject* parent = paletteParent.get(); parent && pieceButton.valid()) {
        for (const PieceKind& kind : draft_.palette().pieces()) {
            qb::GameObject* entry = pieceButton.Spawn(&parent->transform());
            if (!entry) continue;
            entry->name = "piece_" + kind.id;
            if (auto* icon = entry->transform().Find("Icon"); icon) {
                if (auto* image = icon->gameObject().GetComponent<qb::Image>())
                    image->sprite = kind.icon;
            }
            if (auto* label = entry->transform().Find("Label"); label) {
                if (auto* text = label->gameObject().GetComponent<qb::Text>())
                    text->text = kind.label;
            }
            if (auto* button = entry->GetComponent<qb::Button>()) {
                // The listener holds a Ref and tests it on each click, so a button that outlives
                // the panel does nothing. The id is copied, as the loop's variable is gone by
                // then.
                const qb::Ref<UIEditor> self(this);
                const std::string id = kind.id;
                button->AddListener([self, id] {
                    if (!self) return;
                    menus::PlayClick();
                    self.get()->Arm(id);
                });
            }
        }
    }
}

void UIEditor::OnEnable() {
    if (qb::Camera* cam = qb::Camera::main()) {
        // Both values are read before they are overwritten; OnDisable needs them to give the
        // camera back as it was.
        savedSize_ = cam->orthographicSize;
        savedPosition_ = cam->transform().position();
        cam->orthographicSize = kEditOrthoSize;
        cam->transform().SetPosition({savedPosition_.x, kEditCameraY, savedPosition_.z});
    }
    // The menu's sky picture is UI and would cover the level drawn in the world.
    if (MainMenu* menu = runtime().FindObjectOfType<MainMenu>(true)) {
        if (qb::Transform* sky = menu->transform().Find("Sky")) {
            // Remembered so that OnDisable can show the same object again without another search.
            menuSky_ = qb::Ref<qb::GameObject>(&sky->gameObject());
            sky->gameObject().SetActive(false);
        }
    }
    // Made on the first showing and then reused: hiding the panel only deactivates it. It must
    // exist before Rebuild, which does nothing without it.
    if (!preview_) preview_ = qb::Ref<qb::GameObject>(runtime().CreateObject("EditorPreview"));
    if (preview_) preview_->SetActive(true);
    Rebuild();
    Refresh();
    if (!loadProblem_.empty()) {
        Say(loadProblem_, false);  // once: the player sees why the level is gone
        loadProblem_.clear();
    } else {
        Say(draft_.pieces().empty() ? "Tap a piece below, then tap the level to place it." : "");
    }
}

void UIEditor::OnDisable() {
    // savedSize_ is still 0 when OnEnable has never found a camera; there is nothing to restore
    // then.
    if (qb::Camera* cam = qb::Camera::main(); cam && savedSize_ > 0.0f) {
        cam->orthographicSize = savedSize_;
        cam->transform().SetPosition(savedPosition_);
    }
    if (preview_) preview_->SetActive(false);
    if (menuSky_) menuSky_->SetActive(true);
}

void UIEditor::OnDestroy() {
    // The preview was created without a parent, so it does not belong to the panel's own objects
    // and has to be destroyed separately.
    if (preview_) runtime().Destroy(preview_.get());
}

// Without a main camera the screen position is returned unconverted.
qb::Vec2 UIEditor::PointerWorld() const {
    const qb::Camera* cam = qb::Camera::main();
    const qb::Vec2 screen = runtime().input().pointerPosition();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
}

// Press, drag and release are handled in that order, so a press and the movement after it share
// the state set here: selected_, dragging_, moved_ and grab_. An open settings or share box stops
// all of it, the keys included.
void UIEditor::Update() {
    if (settingsBox && settingsBox->activeSelf()) return;
    if (runtime().FindObjectOfType<ShareBox>()) return;  // the share box is shown
    const qb::Input& input = runtime().input();
    const qb::Vec2 at = PointerWorld();
    // Presses below the level (on the palette's backing) or above it are not edits.
    const bool onLevel = at.y > LevelDraft::kBottom - 0.75f && at.y < LevelDraft::kTop + 1.0f &&
                         std::abs(at.x) < LevelDraft::kHalfWidth + 0.5f;
    // onLevel allows y between -5.75 and 4.5 and x within 3.5, a little more than the area pieces
    // may stand in. A tap at x = 3.3 therefore still counts, and the draft snaps the piece to x =
    // 3.
    if (input.GetPointerDown() && onLevel) {
        const int hit = draft_.PieceAt(at);
        if (hit >= 0) {
            selected_ = hit;
            dragging_ = true;
            moved_ = false;
            // The offset from the pointer to the piece's position keeps the piece from jumping to
            // the pointer. A piece at (1, 2) pressed at (1.2, 2.1) gives (-0.2, -0.1); with the
            // pointer at (1.7, 2.1) the target is (1.5, 2).
            grab_ = draft_.pieces()[size_t(hit)].position - at;
            armed_.clear();
            Rebuild();
        } else if (!armed_.empty()) {
            const int placed = draft_.Place(armed_, at);
            // Arm accepts only ids the palette knows, so -1 can only mean that the level is full.
            // armed_ is kept after a placement, and the next tap on a free spot places another
            // piece of the same kind.
            if (placed < 0) {
                Say("A level holds at most " + std::to_string(LevelDraft::kMaxPieces) + " pieces.",
                    false);
            } else {
                selected_ = placed;
                Changed(true);
            }
        } else if (selected_ >= 0) {
            selected_ = -1;
            Rebuild();
        }
    }
    if (dragging_ && input.GetPointer() && selected_ >= 0) {
        const qb::Vec2 target = LevelDraft::Snap(at + grab_);
        // Pointer movement within one grid cell changes nothing. A plain tap on a piece thus adds
        // no undo step and does not cost the win.
        if (!(target == draft_.pieces()[size_t(selected_)].position)) {
            // !moved_ is true for the first real move only, which makes the whole drag one undo
            // step. Move snaps the point itself, so it gets the raw one.
            draft_.Move(selected_, at + grab_, !moved_);
            moved_ = true;
            Rebuild();
        }
    }
    // The second condition also ends a drag whose release fell in a frame that Update skipped.
    if (dragging_ && (input.GetPointerUp() || !input.GetPointer())) {
        dragging_ = false;
        // During the drag only the preview is rebuilt; saving, dropping the win and the new
        // message happen once, on release.
        if (moved_) Changed(true);
    }
    if (input.GetKeyDown("Delete") || input.GetKeyDown("Backspace")) Delete();
    const bool ctrl = input.GetKey("LeftCtrl") || input.GetKey("RightCtrl");
    if (ctrl && input.GetKeyDown("Z")) Undo();
    if (ctrl && input.GetKeyDown("Y")) Redo();
}

// An unknown id is ignored and leaves the armed piece and the selection as they were.
void UIEditor::Arm(const std::string& kind) {
    const PieceKind* piece = draft_.palette().Find(kind);
    if (!piece) return;
    armed_ = kind;
    selected_ = -1;
    Rebuild();
    Say("Tap the level to place: " + piece->label + ".");
}

// Call it after draft_ has changed, since it saves and draws the draft as it stands. It ends by
// setting the message, so a text said before it is replaced.
void UIEditor::Changed(bool levelChanged) {
    if (levelChanged && won_) {
        won_ = false;  // the old win proves nothing about the changed level
        if (const EditorContext* folder = EditorContext::Of(runtime());
            folder && !folder->folder().empty()) {
            std::error_code ec;
            // The file has to go together with the flag, or the next start would take the changed
            // level for a won one.
            std::filesystem::remove(folder->solutionFile(), ec);
        }
    }
    // Undo and Redo can shorten the list: with piece 4 selected and only 4 pieces left (0 to 3),
    // the selection is dropped. This must precede Rebuild and any later use of the index.
    if (selected_ >= static_cast<int>(draft_.pieces().size())) selected_ = -1;
    Save();
    Rebuild();
    Refresh();
    const std::string problem = draft_.Problem();
    Say(problem.empty() ? "Tap Test to play your level." : problem, problem.empty());
}

// Without a folder the draft lives in memory only. A failed write is logged and editing goes on.
void UIEditor::Save() const {
    const EditorContext* folder = EditorContext::Of(runtime());
    if (!folder || folder->folder().empty()) return;
    std::string error;
    if (!qb::WriteFileAtomically(folder->draftFile(), draft_.ToJson().dump(2) + "\n", error))
        runtime().log().Error("editor: " + error);
}

void UIEditor::Rebuild() {
    qb::GameObject* root = preview_.get();
    if (!root) return;
    // A copy of the list, because destroying a child changes the list being walked. The children
    // go immediately, so old and new sprites do not stand side by side.
    const std::vector<qb::Transform*> old = root->transform().children();
    for (qb::Transform* child : old)
        runtime().DestroyImmediate(&child->gameObject());
    auto add = [&](const std::string& name, const std::string& sprite, qb::Vec2 at, qb::Vec2 size,
                   qb::Vec2 pivot, float rotation, int order, qb::Color color) {
        qb::GameObject* go = runtime().CreateObject(name, &root->transform());
        go->transform().SetPosition({at.x, at.y, 0});
        go->transform().SetRotation(rotation);
        auto* sr = go->AddComponent<qb::SpriteRenderer>();
        sr->sprite = sprite;
        sr->size = size;
        sr->pivot = pivot;
        sr->sortingOrder = order;
        sr->color = color;
    };
    // The level's frame as the level shows it: sky and floor.
    add("Sky", "bg/morning.svg", {0, 0}, {7.2f, 12.8f}, {0.5f, 0.5f}, 0, kPreviewOrder - 2,
        qb::Color::White());
    // Centred at -5.5 and one unit high, the floor has its top at -5, which is
    // LevelDraft::kBottom.
    add("Floor", "blocks/ground_8x1.svg", {0, -5.5f}, {8, 1}, {0.5f, 0.5f}, 0, kPreviewOrder - 1,
        qb::Color::White());
    for (size_t i = 0; i < draft_.pieces().size(); ++i) {
        const editor::PlacedPiece& p = draft_.pieces()[i];
        const PieceKind* kind = draft_.palette().Find(p.kind);
        // A skipped piece still uses up its index, so i keeps matching selected_ and the draft's
        // list.
        if (!kind) continue;
        add(kind->id, kind->icon, p.position, kind->size, kind->pivot,
            static_cast<float>(p.rotation), kPreviewOrder + static_cast<int>(i),
            int(i) == selected_ ? kSelected : qb::Color::White());
    }
}

// References the screen leaves unset are passed over, so a screen may lack some of these buttons
// and texts.
void UIEditor::Refresh() {
    if (btnUndo) btnUndo->interactable = draft_.CanUndo();
    if (btnRedo) btnRedo->interactable = draft_.CanRedo();
    if (btnShare) btnShare->interactable = won_;
    const DraftSettings& s = draft_.settings();
    auto show = [](const qb::Ref<qb::Text>& t, const std::string& v) {
        if (t) t->text = v;
    };
    auto onOff = [](bool v) { return std::string(v ? "on" : "off"); };
    show(txtBees, std::to_string(s.bees));
    show(txtTime, std::to_string(s.attackTime) + " s");
    show(txtLimit, Number(s.maxLength));
    show(txtTwo, Number(s.length2Star));
    show(txtThree, Number(s.length3Star));
    show(txtHard, onOff(s.hardMode));
    show(txtShot, onOff(s.shootBee));
    show(txtRed, onOff(s.largeBee));
    show(txtKing, onOff(s.kingBee));
}

void UIEditor::Say(const std::string& text, bool good) {
    if (!txtMessage) return;
    txtMessage->text = text;
    txtMessage->color = good ? kGood : kBad;
}

// --- actions -------------------------------------------------------------------------

void UIEditor::Back() {
    // Nothing is saved here: Changed has already written the edits as they were made.
    menus::BackToStartPanel(runtime(), gameObject());
}

void UIEditor::Undo() {
    // With nothing to undo, the win and the message stay. A step taken counts as a change even if
    // it leads back to the layout that was won, so that level has to be won again.
    if (draft_.Undo()) Changed(true);
}

void UIEditor::Redo() {
    if (draft_.Redo()) Changed(true);
}

void UIEditor::TurnLeft() {
    if (selected_ < 0) return Say("Tap a piece of the level first.", false);
    // One step is 15 degrees counter-clockwise.
    draft_.Rotate(selected_, 1);
    Changed(true);
}

void UIEditor::TurnRight() {
    if (selected_ < 0) return Say("Tap a piece of the level first.", false);
    // One step clockwise; the draft holds angles in [0, 360), so a piece at 0 goes to 345.
    draft_.Rotate(selected_, -1);
    Changed(true);
}

void UIEditor::Delete() {
    if (selected_ < 0) return Say("Tap a piece of the level first.", false);
    draft_.Remove(selected_);
    // After the removal the old index would name the piece that moved up into the gap, and Changed
    // only catches an index past the end.
    selected_ = -1;
    Changed(true);
}

void UIEditor::Clear() {
    draft_.Clear();
    selected_ = -1;
    armed_.clear();
    Changed(true);
}

// The draft hands out its settings read-only, so the change is made on a copy and set as a whole,
// as one undo step.
void UIEditor::Edit(const std::function<void(DraftSettings&)>& change) {
    DraftSettings s = draft_.settings();
    change(s);
    draft_.SetSettings(s);
    Changed(true);
}

void UIEditor::OpenSettings() {
    if (settingsBox) settingsBox->SetActive(true);
    // The texts are filled in on opening; while the box is open Update ignores the level behind
    // it.
    Refresh();
}

void UIEditor::CloseSettings() {
    // There is nothing to apply on closing, as each press in the box has already taken effect.
    if (settingsBox) settingsBox->SetActive(false);
}

void UIEditor::MoreBees() {
    // This and the settings actions below each go through Edit: two presses are two undo steps and
    // two saves.
    Edit([](DraftSettings& s) { s.bees += 1; });
}
void UIEditor::FewerBees() {
    Edit([](DraftSettings& s) { s.bees -= 1; });
}
void UIEditor::LongerAttack() {
    Edit([](DraftSettings& s) { s.attackTime += 1; });
}
void UIEditor::ShorterAttack() {
    Edit([](DraftSettings& s) { s.attackTime -= 1; });
}
void UIEditor::LongerLimit() {
    // Half units are exact in binary floating point, so repeated presses add no rounding error:
    // 12, 12.5, 13.
    Edit([](DraftSettings& s) { s.maxLength += 0.5f; });
}
void UIEditor::ShorterLimit() {
    Edit([](DraftSettings& s) { s.maxLength -= 0.5f; });
}
void UIEditor::LongerTwoStars() {
    Edit([](DraftSettings& s) { s.length2Star += 0.5f; });
}
void UIEditor::ShorterTwoStars() {
    Edit([](DraftSettings& s) { s.length2Star -= 0.5f; });
}
void UIEditor::LongerThreeStars() {
    Edit([](DraftSettings& s) { s.length3Star += 0.5f; });
}
void UIEditor::ShorterThreeStars() {
    Edit([](DraftSettings& s) { s.length3Star -= 0.5f; });
}
void UIEditor::ToggleHardMode() {
    Edit([](DraftSettings& s) { s.hardMode = !s.hardMode; });
}
void UIEditor::ToggleShot() {
    Edit([](DraftSettings& s) { s.shootBee = !s.shootBee; });
}
void UIEditor::ToggleRed() {
    Edit([](DraftSettings& s) { s.largeBee = !s.largeBee; });
}
void UIEditor::ToggleKing() {
    Edit([](DraftSettings& s) { s.kingBee = !s.kingBee; });
}

// Goes from cheap to costly: the draft's own rules, then the check of the finished file, then
// writing and starting. Each failed check shows its reason and ends the test.
void UIEditor::Test() {
    const std::string problem = draft_.Problem();
    if (!problem.empty()) return Say(problem, false);
    const qb::Json file = draft_.ToLevelFile();
    const EditorContext* folder = EditorContext::Of(runtime());
    const std::string name =
        folder && !folder->folder().empty() ? folder->levelFile().string() : "made level";
    const qb::TemplateLibrary* templates = folder ? folder->templates() : nullptr;
    // Checked before the write below, so a level that fails does not replace the level file on
    // disk.
    if (const std::string error = LevelLayouts::Check(file, name, templates); !error.empty())
        return Say(error, false);
    if (folder && !folder->folder().empty()) {
        std::string error;
        // A failed write does not stop the test, because the level is played from the document in
        // memory.
        if (!qb::WriteFileAtomically(folder->levelFile(), file.dump(2) + "\n", error))
            runtime().log().Error("editor: " + error);
    }
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    CustomLevel::Play play;
    play.layout = LevelLayouts::FromDocument(file, name, "MadeLevel", templates);
    play.title = "My level";
    play.eventName = "MADE_LEVEL";
    // These name this panel and its screen as the place to return to after the play.
    play.returnPanel = gameObject().name;
    play.returnScreen = "Editor";
    // Captures the runtime and not this panel, and looks up the rest at the moment of the win, so
    // it does not depend on the panel still existing. It does not touch won_; the solution file it
    // writes is what Awake goes by.
    play.onWin = [rt = &runtime()](float) {
        const AttemptRecorder* recorder = AttemptRecorder::Current();
        const EditorContext* f = EditorContext::Of(*rt);
        if (!recorder || !recorder->last() || !f || f->folder().empty()) return;
        std::string error;
        if (!qb::WriteFileAtomically(f->solutionFile(), recorder->last()->ToJson().dump(2) + "\n",
                                     error))
            rt->log().Error("editor: " + error);
    };
    // Handed over before loading starts; set afterwards, it could come too late for the level
    // being loaded.
    CustomLevel::Of(runtime()).Set(std::move(play));
    pref->StartSequence(pref->LoadSlider(1, false, false));
}

void UIEditor::Share() {
    // Refresh already disables btnShare without a win; this also covers a call that does not come
    // through that button.
    if (!won_) return Say("Win your level once before you share it.", false);
    const qb::Json file = draft_.ToLevelFile();
    // Open returns false when there is no box to show, and only then is the screen built.
    if (ShareBox::Open(runtime(), file, "My level")) return;
    // The share box lives in the shared levels' screen: build it (its panels stay hidden).
    if (const qb::ScreenLibrary* screens = qb::ScreenLibrary::Of(runtime());
        screens && screens->Has("Import")) {
        try {
            screens->Spawn("Import");
        } catch (const qb::JsonError& e) {
            runtime().log().Error(e.what());
        }
    }
    // The second try settles all cases alike: no screen library, no "Import" screen or a failed
    // build end in the same message.
    if (!ShareBox::Open(runtime(), file, "My level"))
        Say("Sharing is not available in this run.", false);
}
