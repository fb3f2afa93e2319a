// The import panel of the start panel: a box that takes a pasted level code (Ctrl+V or
// Paste, from the clipboard), Import, the decoder's or the loader's message when the code
// is refused, and the list of imported levels to play or share again.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace qb {
class GameObject;
class Text;
}  // namespace qb

class ShareBox;

class UIImport : public qb::Component {
  public:
    qb::Ref<qb::Text> txtCode;
    qb::Ref<qb::Text> txtMessage;
    /// Where the list's entries go, and the entry widget (`ui/SharedLevelEntry`).
    qb::Ref<qb::GameObject> levelParent;
    qb::Template levelPrefab;
    /// Shown while the list is empty.
    qb::Ref<qb::GameObject> txtEmpty;
    qb::Ref<ShareBox> shareBox;

    /// First frame: the list of imported levels.
    void Start() override;
    /// Every frame while the panel shows: Ctrl+V pastes.
    void Update() override;

    /// Takes the clipboard's text into the box.
    void Paste();
    /// Imports the code in the box; its message shows either way.
    void Import();
    /// Hides the panel and shows the start panel.
    void Back();
    /// Plays imported level `id` in the level scene; Home comes back here.
    void Play(const std::string& id);
    /// Opens the share box on imported level `id`.
    void Share(const std::string& id);

    const std::string& pasted() const { return pasted_; }

  private:
    void ShowMessage(const std::string& text, bool good);
    void RebuildList();

    std::string pasted_;
};
