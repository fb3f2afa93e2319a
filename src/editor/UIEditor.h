// The level editor's panel (assets/ui/Editor.json): the level shown above a palette of
// pieces. Tap a piece of the palette, then tap the level to place it; drag a placed piece
// to move it; the selected one turns in 15 degree steps or goes. Undo and redo take every
// step back and forth; the settings box holds the MapController's values. "Test" plays
// the level at once; once its maker has won it, the winning attempt is its reference
// solution and "Share" gives its code. The draft, the level file and the solution are kept
// in <data>/editor/, so a made level survives restarts.
#pragma once

#include <functional>
#include <string>

#include "editor/LevelDraft.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace qb {
class Button;
class GameObject;
class Text;
}  // namespace qb

class UIEditor : public qb::Component {
  public:
    qb::Ref<qb::Text> txtMessage;
    /// Palette buttons are made under it from `pieceButton`, one per palette piece.
    qb::Ref<qb::GameObject> paletteParent;
    qb::Template pieceButton;
    qb::Ref<qb::GameObject> settingsBox;
    // The settings box's values.
    qb::Ref<qb::Text> txtBees, txtTime, txtLimit, txtTwo, txtThree;
    qb::Ref<qb::Text> txtHard, txtShot, txtRed, txtKing;
    qb::Ref<qb::Button> btnUndo;
    qb::Ref<qb::Button> btnRedo;
    qb::Ref<qb::Button> btnShare;

    UIEditor();

    // --- actions of the screen file --------------------------------------------------
    void Back();
    void Undo();
    void Redo();
    void TurnLeft();
    void TurnRight();
    void Delete();
    void Clear();
    void Test();
    void Share();
    void OpenSettings();
    void CloseSettings();
    void MoreBees();
    void FewerBees();
    void LongerAttack();
    void ShorterAttack();
    void LongerLimit();
    void ShorterLimit();
    void LongerTwoStars();
    void ShorterTwoStars();
    void LongerThreeStars();
    void ShorterThreeStars();
    void ToggleHardMode();
    void ToggleShot();
    void ToggleRed();
    void ToggleKing();

    /// Arms a palette piece: the next tap on the level places it.
    void Arm(const std::string& kind);

    const editor::LevelDraft& draft() const { return draft_; }
    /// The draft was won as it stands (so it can be shared).
    bool won() const { return won_; }

    /// On creation: reads the kept draft and builds the palette.
    void Awake() override;
    /// While shown: the camera frames the level above the palette.
    void OnEnable() override;
    void OnDisable() override;
    /// Taps and drags on the level.
    void Update() override;
    void OnDestroy() override;

  private:
    void Changed(bool levelChanged);
    void Edit(const std::function<void(editor::DraftSettings&)>& change);
    void Rebuild();
    void Refresh();
    void Save() const;
    void Say(const std::string& text, bool good = true);
    void OnWin(float lineLength);
    qb::Vec2 PointerWorld() const;

    editor::LevelDraft draft_;
    int selected_ = -1;
    std::string armed_;
    bool dragging_ = false;
    bool moved_ = false;
    qb::Vec2 grab_{};
    bool won_ = false;
    std::string loadProblem_;  // why the kept draft could not be read
    qb::Ref<qb::GameObject> preview_;
    qb::Ref<qb::GameObject> menuSky_;
    float savedSize_ = 0.0f;
    qb::Vec3 savedPosition_{};
};
