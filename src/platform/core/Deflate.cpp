/*
 * Packs and unpacks whole buffers with one zlib call each. The raw stream carries neither a
 * checksum nor a mark of the dictionary used, so both sides must be given the same dictionary, and
 * a caller that wants an integrity check has to store one beside the data, such as the value from
 * Crc32.
 */
#include "platform/core/Deflate.h"

#include <zlib.h>

namespace qb {

namespace {

// Raw streams: negative window bits leave out zlib's header and Adler-32 trailer.
constexpr int kRawWindowBits = -15;

const Bytef* Bytes(std::string_view s) {
    return reinterpret_cast<const Bytef*>(s.data());
}

}  // namespace

std::string DeflateRaw(std::string_view data, std::string_view dictionary) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kRawWindowBits, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    if (!dictionary.empty())
        deflateSetDictionary(&z, Bytes(dictionary), static_cast<uInt>(dictionary.size()));
    // deflateBound gives the worst-case size, so the single Z_FINISH call below has room to end
    // the stream; total_out then tells how much to keep.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = const_cast<Bytef*>(Bytes(data));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

bool InflateRaw(std::string_view data, std::string_view dictionary, size_t maxOutput,
                std::string& out, std::string& error) {
    // Stays empty on every failure, since the unpacked bytes are moved in only at the very end.
    out.clear();
    z_stream z{};
    if (inflateInit2(&z, kRawWindowBits) != Z_OK) {
        error = "cannot start unpacking";
        return false;
    }
    if (!dictionary.empty() &&
        inflateSetDictionary(&z, Bytes(dictionary), static_cast<uInt>(dictionary.size())) != Z_OK) {
        inflateEnd(&z);
        error = "cannot start unpacking";
        return false;
    }
    z.next_in = const_cast<Bytef*>(Bytes(data));
    z.avail_in = static_cast<uInt>(data.size());
    // One byte of room past the limit tells "exactly the limit" from "more than it".
    std::string buffer(maxOutput + 1, '\0');
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = static_cast<uInt>(buffer.size());
    const int rc = inflate(&z, Z_FINISH);
    const size_t produced = z.total_out;
    const bool extra = z.avail_in > 0;
    const char* message = z.msg;
    inflateEnd(&z);
    // Tested before rc, because a stream stopped by the full buffer does not reach Z_STREAM_END
    // and would be reported as ending early. With maxOutput 100 the buffer holds 101 bytes: a
    // stream of exactly 100 passes, while one of 5000 stops at 101 and fails here.
    if (produced > maxOutput) {
        error = "unpacks to more than " + std::to_string(maxOutput) + " bytes";
        return false;
    }
    if (rc != Z_STREAM_END) {
        error = rc == Z_DATA_ERROR ? std::string("damaged data") +
                                         (message ? " (" + std::string(message) + ")" : "")
                                   : "the data ends early";
        return false;
    }
    if (extra) {
        error = "bytes after the end of the data";
        return false;
    }
    buffer.resize(produced);
    out = std::move(buffer);
    return true;
}

uint32_t Crc32(std::string_view data) {
    // The inner call with Z_NULL returns the starting value of the CRC.
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), Bytes(data), static_cast<uInt>(data.size())));
}

}  // namespace qb
