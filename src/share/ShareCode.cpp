/*
 * Turns level JSON into a short text code and back. Encode dumps the level, packs it and lets
 * Frame add the size, the checksum and the prefix. Decode undoes these steps in reverse, stops at
 * the first one that fails and leaves a sentence in `error`. Both directions must agree on the
 * alphabet, the dictionary, the byte order and the version, so a change to one of them on one side
 * alone makes codes unreadable.
 */
#include "share/ShareCode.h"

#include <array>
#include <cstdint>

#include "platform/core/Deflate.h"
#include "share/ShareDictionary.h"

namespace ShareCode {

namespace {

// A character's position is its 6-bit value, and DecodeTable is built from the same string, so the
// two directions cannot drift apart.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Bytes enter `bits` from the right and leave in groups of six from the left. The byte 0x4D gives
// 010011 (19, 'T') and leaves 01, which is padded to 010000 (16, 'Q'): "TQ".
std::string ToBase64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[(bits >> count) & 63u];
        }
    }
    // Two or four bits can be left over; zeros fill them up to six. No '=' is written, as the
    // decoder needs no padding.
    if (count > 0) out += kAlphabet[(bits << (6 - count)) & 63u];
    return out;
}

constexpr std::array<int8_t, 256> DecodeTable() {
    std::array<int8_t, 256> table{};
    // -1 marks characters outside the alphabet; real values run from 0 to 63.
    for (auto& v : table)
        v = -1;
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

// False with `bad` at the first character outside the alphabet.
bool FromBase64Url(std::string_view text, std::string& out, size_t& bad) {
    static constexpr std::array<int8_t, 256> kTable = DecodeTable();
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int8_t v = kTable[static_cast<unsigned char>(text[i])];
        if (v < 0) {
            bad = i;
            return false;
        }
        // Older bits fall off the top of the 32-bit word, but they have been written out by then:
        // at most 12 are pending here.
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFFu);
        }
    }
    // Fewer than eight bits may remain; they make no whole byte and are dropped.
    return true;
}

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02. The do loop makes sure that 0 still writes one byte.
void PutLeb128(std::string& out, size_t value) {
    do {
        unsigned char byte = value & 0x7Fu;
        value >>= 7;
        if (value) byte |= 0x80u;
        out += static_cast<char>(byte);
    } while (value);
}

// Reads the declared size; at most five bytes (2^35), anything longer is no size at all.
bool GetLeb128(std::string_view in, size_t& pos, size_t& value) {
    value = 0;
    for (int shift = 0; shift < 35 && pos < in.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(in[pos++]);
        // Widened before the shift, because the fifth group starts at bit 28 and reaches past 32
        // bits.
        value |= static_cast<size_t>(byte & 0x7Fu) << shift;
        if (!(byte & 0x80u)) return true;
    }
    // Reached when the input ends, or five bytes pass, with the high bit still set.
    return false;
}

void PutUint32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFFu);
}

// Needs at least four bytes; Decode checks the payload's length before calling it. The cast to
// unsigned char keeps bytes above 0x7F from being sign-extended.
uint32_t GetUint32(std::string_view in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

// The version as it stands in the code: the digits after the prefix.
std::string VersionText() {
    return std::to_string(kVersion);
}

// How deep arrays and objects nest, strings skipped; stops counting past the limit.
int Nesting(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // The result is therefore never more than kMaxNesting + 1, which is enough for the
            // caller's comparison.
            if (deepest > kMaxNesting) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string WithoutBlanks(std::string_view code) {
    std::string out;
    out.reserve(code.size());
    for (char c : code)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

}  // namespace

std::string CanonicalText(const qb::Json& level) {
    // The replace handler substitutes invalid UTF-8 where the default would throw.
    return level.dump(-1, ' ', false, qb::Json::error_handler_t::replace);
}

std::string Encode(const qb::Json& level) {
    const std::string text = CanonicalText(level);
    // The declared size is that of the text before packing, which Decode compares with what it
    // unpacks.
    return Frame(text.size(), qb::DeflateRaw(text, ShareDictionary()));
}

std::string Frame(size_t declaredSize, std::string_view packed) {
    const std::string frame = std::string(kPrefix) + VersionText();
    std::string payload;
    PutLeb128(payload, declaredSize);
    payload += packed;
    // The checksum covers the prefix and version too, and is computed before its own four bytes
    // are appended.
    PutUint32(payload, qb::Crc32(frame + payload));
    return frame + ToBase64Url(payload);
}

std::optional<qb::Json> Decode(std::string_view pasted, std::string& error) {
    if (pasted.size() > kMaxCodeChars) {
        error = "This text is far too long to be a level code.";
        return std::nullopt;
    }
    const std::string code = WithoutBlanks(pasted);
    if (code.empty()) {
        error = "Paste a level code first.";
        return std::nullopt;
    }
    // The length is tested before the version character is read, so a bare "QB" is refused here.
    if (code.rfind(kPrefix, 0) != 0 || code.size() < kPrefix.size() + 1 ||
        code[kPrefix.size()] < '0' || code[kPrefix.size()] > '9') {
        error =
            "This is not a Quellbrook level code (codes start with \"QB" + VersionText() + "\").";
        return std::nullopt;
    }
    // Exactly one character is read as the version, and `frame` below relies on that too; kVersion
    // has to stay a single digit.
    const std::string version = code.substr(kPrefix.size(), 1);
    if (version != VersionText()) {
        error = "This code is of version " + version + "; this game reads version " +
                VersionText() + " codes.";
        return std::nullopt;
    }
    const std::string frame = code.substr(0, kPrefix.size() + 1);
    std::string payload;
    size_t bad = 0;
    if (!FromBase64Url(std::string_view(code).substr(frame.size()), payload, bad)) {
        // Positions count from 1 in the text without blanks: a bad character right after "QB1" has
        // `bad` 0 and is reported at position 4.
        error = "The code has a character that codes never use ('" +
                std::string(1, code[frame.size() + bad]) + "' at position " +
                std::to_string(frame.size() + bad + 1) + ").";
        return std::nullopt;
    }
    // Size, at least one byte of data, checksum.
    if (payload.size() < 1 + 1 + 4) {
        error = "The code is cut short.";
        return std::nullopt;
    }
    const std::string_view body(payload.data(), payload.size() - 4);
    // Checked before the size is read or anything is unpacked, so a typing mistake is reported as
    // damage and not as a puzzling unpack error.
    if (qb::Crc32(frame + std::string(body)) != GetUint32(payload.substr(payload.size() - 4))) {
        error =
            "The code is damaged: its checksum does not match (a character is wrong, "
            "missing or extra).";
        return std::nullopt;
    }
    size_t pos = 0;
    size_t declared = 0;
    if (!GetLeb128(body, pos, declared)) {
        error = "The code is damaged: its size does not read.";
        return std::nullopt;
    }
    // Has to come before unpacking, since `declared` is the limit handed to InflateRaw.
    if (declared > kMaxLevelBytes) {
        error = "The code declares a level of " + std::to_string(declared) +
                " bytes; a shared level holds at most " + std::to_string(kMaxLevelBytes) + ".";
        return std::nullopt;
    }
    std::string text;
    std::string why;
    if (!qb::InflateRaw(body.substr(pos), ShareDictionary(), declared, text, why)) {
        error = "The code does not unpack: " + why + ".";
        return std::nullopt;
    }
    // Catches data that ends before the declared size is reached.
    if (text.size() != declared) {
        error = "The code unpacks to " + std::to_string(text.size()) + " bytes, not the " +
                std::to_string(declared) + " it declares.";
        return std::nullopt;
    }
    // Measured on the raw text, so that text nested too deeply never reaches the parser.
    if (Nesting(text) > kMaxNesting) {
        error = "The level in the code nests more than " + std::to_string(kMaxNesting) +
                " lists and objects deep.";
        return std::nullopt;
    }
    try {
        qb::Json level = qb::ParseJson(text, "share code");
        if (!level.is_object()) {
            error = "share code: expected a level file (an object), got " +
                    std::string(qb::JsonKindName(level));
            return std::nullopt;
        }
        return level;
    } catch (const qb::JsonError& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace ShareCode
