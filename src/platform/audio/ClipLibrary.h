// Every clip of a folder of sound recipes, rendered at start-up and found by exact name.
// Matching names without regard to case is the game's business, not the library's.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qb {

class ClipLibrary {
  public:
    /// assets/sounds of the source tree.
    static std::filesystem::path DefaultFolder();

    /// Renders every *.json recipe of `folder` (in file name order) and adds the clips.
    /// A faulty recipe adds no clip and one line to Errors(); returns true when there
    /// was no fault. A clip whose name is already present is reported, not replaced.
    bool LoadFolder(const std::filesystem::path& folder = DefaultFolder());

    /// The clip of exactly this name (case-sensitive), or null.
    const AudioClip* Find(std::string_view name) const;
    /// Clips in the order they were added; the pointers stay valid as more are added.
    const std::vector<std::shared_ptr<const AudioClip>>& Clips() const { return clips_; }
    /// One "file: /pointer: expected ..." line per fault met so far.
    const std::vector<std::string>& Errors() const { return errors_; }

  private:
    std::vector<std::shared_ptr<const AudioClip>> clips_;
    std::vector<std::string> errors_;
};

}  // namespace qb
