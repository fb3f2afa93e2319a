// Where the level editor keeps its files (<data>/editor/): the draft being made, its level
// file and, once its maker has won it, the winning attempt as its reference solution. A
// run without a data folder keeps nothing. One per runtime, as a system.
#pragma once

#include <filesystem>

#include "platform/core/EngineSystem.h"
#include "platform/core/Runtime.h"

class EditorFolder : public qb::EngineSystem {
  public:
    explicit EditorFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    static const EditorFolder* Of(const qb::Runtime& rt) { return rt.GetSystem<EditorFolder>(); }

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
};
