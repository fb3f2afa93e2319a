// Turns sound recipes into clips, so the repository ships no recorded audio. Rendering is
// deterministic: the same recipe always gives the same samples, on any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace qb {

class Synth {
  public:
    /// Renders a checked recipe at 44100 Hz, scaled so its peak sits at the recipe's level.
    /// Looping recipes wrap the tails of their last notes round to the start, so the clip
    /// repeats without a seam.
    static AudioClip Render(const SoundRecipe& recipe, std::string name);
    /// The same clip, rendered only when its samples are first read.
    static AudioClip Prepare(SoundRecipe recipe, std::string name);

    /// Checks a parsed recipe and prepares its clip; `file` names it in errors. On a fault returns
    /// nothing and puts "file: /pointer: expected ..." in `error`.
    static std::optional<AudioClip> FromJson(const nlohmann::json& json, std::string name,
                                             const std::string& file, std::string& error);

    /// Reads and checks a recipe file and prepares its clip; the clip is named after the file
    /// without its .json extension, letter for letter.
    static std::optional<AudioClip> LoadFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace qb
