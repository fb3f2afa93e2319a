// The share box: a level's code, shown in groups the player can read out, and copied to
// the clipboard as one word as soon as the box opens. Anything that holds a level file
// opens it (the imported list's Share buttons, the level editor).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/core/Object.h"

namespace qb {
class Runtime;
class Text;
}  // namespace qb

class ShareBox : public qb::Component {
  public:
    qb::Ref<qb::Text> txtTitle;
    qb::Ref<qb::Text> txtCode;
    /// Says whether the code is on the clipboard.
    qb::Ref<qb::Text> txtHint;

    /// Shows the code of `level` (named `title`) and copies it.
    void Show(const qb::Json& level, const std::string& title);
    /// Opens the run's share box on `level`; false when the scene has none.
    static bool Open(qb::Runtime& rt, const qb::Json& level, const std::string& title);

    /// Copies the code to the clipboard again.
    void Copy();
    void Close();

    const std::string& code() const { return code_; }

    /// The code cut into groups of `group` characters for reading; blanks are ignored
    /// when a code is pasted back.
    static std::string Grouped(const std::string& code, size_t group);

  private:
    std::string code_;
};
