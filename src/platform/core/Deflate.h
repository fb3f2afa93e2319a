// Raw deflate streams (zlib without its header and trailer) primed with a preset
// dictionary, and CRC-32. Callers that unpack outside input give the most they accept, so
// a small stream that would unpack to gigabytes stops at that size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

/// Packs `data` at the best compression, as if `dictionary` came before it.
std::string DeflateRaw(std::string_view data, std::string_view dictionary);

/// Unpacks a raw deflate stream packed with `dictionary` into `out`. False with `error` set
/// when the stream is damaged, ends early, has bytes after its end, or would give more than
/// `maxOutput` bytes (unpacking stops there).
bool InflateRaw(std::string_view data, std::string_view dictionary, size_t maxOutput,
                std::string& out, std::string& error);

/// CRC-32 (the one of zip and PNG).
uint32_t Crc32(std::string_view data);

}  // namespace qb
