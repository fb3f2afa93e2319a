// One imported level in the import panel's list: its name, Play and Share. A stored file
// that no longer loads shows the loader's message and cannot be played.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Button;
class Text;
}  // namespace qb

class UIImport;

class UISharedLevel : public qb::Component {
  public:
    qb::Ref<qb::Text> txtTitle;
    qb::Ref<qb::Text> txtError;
    qb::Ref<qb::Button> btnPlay;
    qb::Ref<qb::Button> btnShare;

    /// Shows level `id` of the imported list and wires the buttons to `panel`.
    void Initializer(UIImport* panel, const std::string& id, const std::string& title,
                     const std::string& error);

    const std::string& id() const { return id_; }

  private:
    std::string id_;
};
