// RIFF/WAVE encoding of clips: the mixer backend loads clips through it and developers
// write clips to disk with it to listen to them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qb {

/// The clip as a complete 16-bit PCM WAV file in memory.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

/// Writes the clip as a 16-bit PCM WAV file; on failure returns false and says why in `error`.
bool WriteWav(const std::filesystem::path& path, const AudioClip& clip,
              std::string* error = nullptr);

}  // namespace qb
