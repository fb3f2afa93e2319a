// Loading designer files (levels, templates, rigs, recipes) from JSON, with typed readers
// whose errors name the file, the JSON pointer of the bad value and what was expected.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace qb {

using Json = nlohmann::json;

/// A fault in a designer file. what() reads "file: /pointer: message", or "file: message"
/// for faults of the whole file (cannot open, does not parse).
class JsonError : public std::runtime_error {
  public:
    JsonError(std::string file, std::string pointer, std::string message);
    static JsonError ForFile(std::string file, std::string message);

    const std::string& File() const { return file_; }
    /// JSON pointer of the bad value; "" for the document root or a whole-file fault.
    const std::string& Pointer() const { return pointer_; }
    const std::string& Message() const { return message_; }

  private:
    JsonError(std::string file, std::string pointer, std::string message, bool hasPointer);

    std::string file_;
    std::string pointer_;
    std::string message_;
};

/// Where a value sits: the file and the JSON pointer of the value. Readers take the
/// context of the object they read from and extend it with the key.
class JsonContext {
  public:
    explicit JsonContext(std::string file, std::string pointer = {})
        : file_(std::move(file)), pointer_(std::move(pointer)) {}

    JsonContext At(std::string_view key) const;
    JsonContext At(size_t index) const;

    const std::string& File() const { return file_; }
    const std::string& Pointer() const { return pointer_; }

    /// Throws a JsonError at this value.
    [[noreturn]] void Fail(std::string message) const;

  private:
    std::string file_;
    std::string pointer_;
};

/// No designer file, input script or stored text comes near this size; anything larger
/// (a device file such as /dev/zero, say) is refused before it is read in full.
constexpr size_t kMaxJsonTextBytes = 8 * 1024 * 1024;

/// Reads a whole file of at most `limit` bytes. Throws JsonError "path: could not open",
/// "path: is a directory, expected a file" or "path: larger than the limit of N bytes".
std::string ReadTextFile(const std::filesystem::path& path, const std::string& name,
                         size_t limit = kMaxJsonTextBytes);

/// Reads and parses a whole file. Throws JsonError as ReadTextFile does, or
/// "path: parse error at line L, column C: ...".
Json LoadJsonFile(const std::filesystem::path& path);
/// As above, naming the file `name` in errors (a path relative to the source tree, say).
Json LoadJsonFile(const std::filesystem::path& path, const std::string& name);
/// Parses text that came from elsewhere (a stored value, say); `name` stands in for the
/// file name in the error. Use this rather than Json::parse (see Json.cpp): every fault
/// of the library (a number beyond double range, say) becomes a JsonError.
Json ParseJson(std::string_view text, const std::string& name);

/// Kind of a value in words ("a number", "an object", ...), for messages.
std::string_view JsonKindName(const Json& value);

// Value readers: `value` is the value at `ctx`. Numbers out of [min, max] are rejected.
float AsFloat(const Json& value, const JsonContext& ctx,
              float min = std::numeric_limits<float>::lowest(),
              float max = std::numeric_limits<float>::max());
/// Accepts integral numbers only; 3.0 counts, 2.5 does not.
int AsInt(const Json& value, const JsonContext& ctx, int min = std::numeric_limits<int>::min(),
          int max = std::numeric_limits<int>::max());
bool AsBool(const Json& value, const JsonContext& ctx);
std::string AsString(const Json& value, const JsonContext& ctx);
/// [x, y], each coordinate in [min, max]
Vec2 AsVec2(const Json& value, const JsonContext& ctx,
            float min = std::numeric_limits<float>::lowest(),
            float max = std::numeric_limits<float>::max());
/// A number above 0 and at most `max`: a size, a mass, a radius.
float AsPositive(const Json& value, const JsonContext& ctx, float max);
/// [width, height], both above 0 and at most `max`.
Vec2 AsSize(const Json& value, const JsonContext& ctx, float max);
/// "#RRGGBB" or "#RRGGBBAA"
Color AsColor(const Json& value, const JsonContext& ctx);
/// Checks the kind and returns the value itself, for walking into it.
const Json& AsObject(const Json& value, const JsonContext& ctx);
const Json& AsArray(const Json& value, const JsonContext& ctx);

// Field readers: `obj` is the object at `ctx`; a missing field is an error.
const Json& Field(const Json& obj, std::string_view key, const JsonContext& ctx);
float ReadFloat(const Json& obj, std::string_view key, const JsonContext& ctx,
                float min = std::numeric_limits<float>::lowest(),
                float max = std::numeric_limits<float>::max());
int ReadInt(const Json& obj, std::string_view key, const JsonContext& ctx,
            int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());
bool ReadBool(const Json& obj, std::string_view key, const JsonContext& ctx);
std::string ReadString(const Json& obj, std::string_view key, const JsonContext& ctx);
Vec2 ReadVec2(const Json& obj, std::string_view key, const JsonContext& ctx);
Color ReadColor(const Json& obj, std::string_view key, const JsonContext& ctx);
const Json& ReadObject(const Json& obj, std::string_view key, const JsonContext& ctx);
const Json& ReadArray(const Json& obj, std::string_view key, const JsonContext& ctx);

// Optional fields: an absent field gives the fallback; a present one must be valid
// (null is not absent: it is a value of the wrong kind).
bool HasField(const Json& obj, std::string_view key, const JsonContext& ctx);
float ReadFloatOr(const Json& obj, std::string_view key, const JsonContext& ctx, float fallback,
                  float min = std::numeric_limits<float>::lowest(),
                  float max = std::numeric_limits<float>::max());
int ReadIntOr(const Json& obj, std::string_view key, const JsonContext& ctx, int fallback,
              int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());
bool ReadBoolOr(const Json& obj, std::string_view key, const JsonContext& ctx, bool fallback);
std::string ReadStringOr(const Json& obj, std::string_view key, const JsonContext& ctx,
                         std::string_view fallback);
Vec2 ReadVec2Or(const Json& obj, std::string_view key, const JsonContext& ctx, Vec2 fallback);
Color ReadColorOr(const Json& obj, std::string_view key, const JsonContext& ctx, Color fallback);

/// Rejects any field of `obj` not named in `allowed` ("unknown field 'foo'"), so a typo
/// in a designer file is an error rather than a silently ignored setting.
void CheckFields(const Json& obj, const JsonContext& ctx,
                 std::initializer_list<std::string_view> allowed);

}  // namespace qb
