// Level share codes: a level file as a short text a player can paste into a chat. The
// level's compact JSON (sorted keys, no blanks) is packed with deflate and a preset
// dictionary, framed with its size and a CRC-32, and written in the URL-safe base64
// alphabet behind "QB" and the code version:
//
//   "QB1" base64url( size as LEB128 | raw deflate | CRC-32 of everything before, LE )
//
// Decoding checks the frame, the checksum, the size it declares (at most kMaxLevelBytes,
// and unpacking stops there: a tiny code cannot unpack to gigabytes) and the JSON's
// nesting before it parses anything; the level checks come after, from the importer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace ShareCode {

constexpr int kVersion = 1;
constexpr std::string_view kPrefix = "QB";
/// No level made by hand comes near this; the loader's own limit is far larger.
constexpr size_t kMaxLevelBytes = 64 * 1024;
/// Longer pasted text is refused before it is decoded.
constexpr size_t kMaxCodeChars = 32 * 1024;
/// Arrays and objects inside each other; a layout nested as deep as the loader allows
/// (64 objects) stays well within it.
constexpr int kMaxNesting = 160;

/// The level file as it goes into a code: compact, keys sorted.
std::string CanonicalText(const qb::Json& level);

/// The code of a level file.
std::string Encode(const qb::Json& level);
/// The code of data already packed (raw deflate with the dictionary) that declares
/// `declaredSize` bytes: Encode's last step, and how tests build codes that lie.
std::string Frame(size_t declaredSize, std::string_view packed);

/// The level file in a code, or none with `error` set to a sentence for the player.
/// Blanks and line breaks in the pasted text are ignored. Nothing is written anywhere.
std::optional<qb::Json> Decode(std::string_view code, std::string& error);

}  // namespace ShareCode
