// Checks the designer files the game draws and animates with before anything starts, so
// a broken picture, rig or animator stops the game with a message naming the file
// instead of showing a half-built scene; and remembers which files passed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

/// Every SVG under sprites (well-formed, with a size), every rig under rigs (loads, and
/// each sprite it names exists) and every animator under animators. Returns the errors.
std::vector<std::string> CheckAssets(const std::filesystem::path& assetsDir);

/// The data folder's note of the designer files that last passed every start-up check
/// (CheckAssets, and the trial builds of the templates and screens), by a fingerprint of
/// those files' names, sizes and change times and of the program itself: while nothing
/// of it changes, a start skips the checks instead of reading every file again.
class CheckedAssets {
  public:
    /// `noteFile` empty: there is no note, and every start checks.
    CheckedAssets(const std::filesystem::path& assetsDir, std::filesystem::path noteFile);

    /// False when the note says these very files passed.
    bool NeedsCheck() const { return needsCheck_; }
    /// Notes that the checks passed (a note that cannot be written only means checking
    /// again next time).
    void Passed() const;

  private:
    std::filesystem::path noteFile_;
    std::string fingerprint_;
    bool needsCheck_ = true;
};

/// Where a run keeps that note: "checked-assets.txt" in its data folder; a run without
/// one (headless without --data-dir) keeps it in the cache folder instead, one note per
/// assets folder and program, so that build trees side by side do not take turns
/// overwriting a single note. Empty when neither folder is known: every start checks.
std::filesystem::path CheckedAssetsNote(const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& cacheFolder,
                                        const std::filesystem::path& assetsDir);

}  // namespace content
