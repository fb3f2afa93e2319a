// What the level editor works with: the templates its levels place, and where it keeps its
// files (<data>/editor/): the draft being made, its level file and, once its maker has won
// it, the winning attempt as its reference solution. A run without a data folder keeps
// nothing. One per runtime, as a system.
#pragma once

#include <filesystem>

#include "platform/core/EngineSystem.h"
#include "platform/core/Runtime.h"

namespace qb {
class TemplateLibrary;
}

class EditorContext : public qb::EngineSystem {
  public:
    EditorContext(std::filesystem::path folder, const qb::TemplateLibrary* templates)
        : folder_(std::move(folder)), templates_(templates) {}
    static const EditorContext* Of(const qb::Runtime& rt) { return rt.GetSystem<EditorContext>(); }

    const qb::TemplateLibrary* templates() const { return templates_; }

    /// Empty when nothing is kept.
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path draftFile() const { return Inside("draft.json"); }
    std::filesystem::path levelFile() const { return Inside("level.json"); }
    std::filesystem::path solutionFile() const { return Inside("solution.json"); }

  private:
    std::filesystem::path Inside(const char* name) const {
        return folder_.empty() ? folder_ : folder_ / name;
    }
    std::filesystem::path folder_;
    const qb::TemplateLibrary* templates_;
};
