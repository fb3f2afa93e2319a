/*
 * Shows a level's share code in a box and puts it on the clipboard. Open finds the scene's box and
 * calls Show, which stores the code in `code_`, fills the texts, activates the object and calls
 * Copy. Copy reads `code_`, so it has to be set first.
 */
#include "share/ShareBox.h"

#include "menus/MenuSound.h"
#include "platform/app/Clipboard.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "share/ShareCode.h"

namespace {
constexpr size_t kGroup = 6;
}  // namespace

// The last group may be shorter: 14 characters in groups of 6 give 6, 6 and 2. `group` must be
// above 0, because the loop advances by it.
std::string ShareBox::Grouped(const std::string& code, size_t group) {
    std::string out;
    for (size_t i = 0; i < code.size(); i += group) {
        if (!out.empty()) out += ' ';
        out += code.substr(i, group);
    }
    return out;
}

void ShareBox::Show(const qb::Json& level, const std::string& title) {
    code_ = ShareCode::Encode(level);
    if (txtTitle) txtTitle->text = title;
    if (txtCode) txtCode->text = Grouped(code_, kGroup);
    gameObject().SetActive(true);
    Copy();
}

bool ShareBox::Open(qb::Runtime& rt, const qb::Json& level, const std::string& title) {
    ShareBox* box = rt.FindObjectOfType<ShareBox>(true);
    if (!box) return false;
    box->Show(level, title);
    return true;
}

void ShareBox::Copy() {
    qb::Clipboard* clipboard = qb::Clipboard::Of(runtime());
    // A missing clipboard and a refused copy are treated alike: the hint then asks the player to
    // copy by hand. The ungrouped code is what gets copied.
    const bool copied = clipboard && clipboard->SetText(code_);
    if (txtHint) {
        txtHint->text = copied ? "Copied! Paste it to a friend: " + std::to_string(code_.size()) +
                                     " characters."
                               : "Could not reach the clipboard: copy the code by hand.";
    }
    runtime().log().Info("share code (" + std::to_string(code_.size()) + " characters" +
                         (copied ? ", copied to the clipboard" : "") + "): " + code_);
}

void ShareBox::Close() {
    menus::PlayClick();
    gameObject().SetActive(false);
}
