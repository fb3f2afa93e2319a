/*
 * Builds a WAV file in memory as a 44-byte header followed by the clip's samples, and can save it
 * to disk. EncodeWav appends each field in file order through the small Put helpers, and WriteWav
 * writes out exactly those bytes, so both give the same file.
 */
#include "platform/audio/Wav.h"

#include <fstream>

namespace qb {

namespace {
// WAV stores the low byte first; shifting bytes out gives that order on any processor.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// The array size accepts just four characters plus the terminator, which is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    const uint32_t channels = uint32_t(clip.Channels());
    const uint32_t rate = uint32_t(clip.SampleRate());
    const uint32_t dataBytes = uint32_t(clip.Samples().size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after these first 8 bytes: 4000 data bytes give 4036.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // integer PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : clip.Samples())
        Put16(out, uint16_t(s));
    return out;
}

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip, std::string* error) {
    const std::vector<uint8_t> bytes = EncodeWav(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) {
        if (error) *error = path.string() + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace qb
