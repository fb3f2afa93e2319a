/*
 * Fills a list of clips from recipe files, looks them up by name and can render them ahead of
 * time. LoadFolder gathers faults in errors_ instead of stopping at the first, and uses Find to
 * keep names unique. RenderInBackground hands its worker the list as it stands at that moment, so
 * folders should be loaded before it is called.
 */
#include "platform/audio/ClipLibrary.h"
#include "platform/core/AssetPaths.h"

#include <algorithm>
#include <system_error>

#include "platform/audio/Synth.h"

namespace qb {

std::filesystem::path ClipLibrary::DefaultFolder() {
    return AssetsDir() / "sounds";
}

bool ClipLibrary::LoadFolder(const std::filesystem::path& folder) {
    const size_t faultsBefore = errors_.size();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
    }
    if (ec) {
        errors_.push_back(folder.string() + ": expected a folder of sound recipes (" +
                          ec.message() + ")");
        return false;
    }
    // Directory order is unspecified; sorting fixes the library's order and, when two files share
    // a clip name, makes the first file win.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::string error;
        std::optional<AudioClip> clip = Synth::LoadFile(file, error);
        if (!clip) {
            errors_.push_back(error);
        } else if (Find(clip->Name()) != nullptr) {
            errors_.push_back(file.string() + ": expected a clip name not used yet (\"" +
                              clip->Name() + "\" is already loaded)");
        } else {
            clips_.push_back(std::make_shared<const AudioClip>(std::move(*clip)));
        }
    }
    return errors_.size() == faultsBefore;
}

void ClipLibrary::RenderInBackground() {
    if (worker_) return;
    // The worker holds its own references, so the library may move while it runs.
    worker_ = std::make_shared<Worker>();
    // The flag lies in the heap-allocated Worker, so its address survives a move of the library.
    // It is read between clips, so destruction waits for the clip in progress.
    worker_->thread = std::thread([clips = clips_, stop = &worker_->stop] {
        for (const auto& clip : clips) {
            if (*stop) return;
            clip->Samples();
        }
    });
}

const AudioClip* ClipLibrary::Find(std::string_view name) const {
    for (const auto& clip : clips_) {
        if (clip->Name() == name) return clip.get();
    }
    return nullptr;
}

}  // namespace qb
