// Every clip of a folder of sound recipes, found by exact name. Loading only reads and
// checks the recipes; a clip renders when it is first heard, or earlier on a worker
// thread, so start-up never waits for the synth and a headless run never runs it.
// Matching names without regard to case is the game's business, not the library's.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qb {

class ClipLibrary {
  public:
    /// assets/sounds of the source tree.
    static std::filesystem::path DefaultFolder();

    /// Reads every *.json recipe of `folder` (in file name order) and adds their clips.
    /// A faulty recipe adds no clip and one line to Errors(); returns true when there
    /// was no fault. A clip whose name is already present is reported, not replaced.
    bool LoadFolder(const std::filesystem::path& folder = DefaultFolder());

    /// Starts one worker thread rendering every clip not yet rendered, in library order;
    /// a clip asked for meanwhile is rendered by whoever asks first. The last copy of
    /// the library stops the worker and waits for it when it is destroyed.
    void RenderInBackground();

    /// The clip of exactly this name (case-sensitive), or null.
    const AudioClip* Find(std::string_view name) const;
    /// Clips in the order they were added; the pointers stay valid as more are added.
    const std::vector<std::shared_ptr<const AudioClip>>& Clips() const { return clips_; }
    /// One "file: /pointer: expected ..." line per fault met so far.
    const std::vector<std::string>& Errors() const { return errors_; }

  private:
    std::vector<std::shared_ptr<const AudioClip>> clips_;
    std::vector<std::string> errors_;
    // A thread with a stop flag, joined when destroyed. (std::jthread would do, but the
    // libc++ of the Android toolchain does not have it yet.)
    struct Worker {
        std::atomic<bool> stop{false};
        std::thread thread;
        ~Worker() {
            stop = true;
            if (thread.joinable()) thread.join();
        }
    };
    // Shared by copies; the last one stops and joins it. Last member: joined first.
    std::shared_ptr<Worker> worker_;
};

}  // namespace qb
