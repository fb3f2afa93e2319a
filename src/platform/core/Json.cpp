// GCC 12 at -O2 with NDEBUG reports a false -Warray-bounds inside the library's parser
// when JSON_DIAGNOSTICS is on. The warning is placed in the standard headers, so only a
// pragma ahead of every include silences it. Parse through ParseJson/LoadJsonFile so no
// other file needs this.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif

#include "platform/core/Json.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace qb {

// An empty pointer can mean the document root or a fault of the whole file, and `hasPointer` tells
// them apart in what(): the root reads "a.json: /: message", the whole file "a.json: message". The
// base class is initialised first, so the text is put together before the strings are moved into
// the members.
JsonError::JsonError(std::string file, std::string pointer, std::string message, bool hasPointer)
    : std::runtime_error(file + ": " +
                         (hasPointer ? (pointer.empty() ? "/" : pointer) + ": " : "") + message),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      message_(std::move(message)) {}

JsonError::JsonError(std::string file, std::string pointer, std::string message)
    : JsonError(std::move(file), std::move(pointer), std::move(message), true) {}

JsonError JsonError::ForFile(std::string file, std::string message) {
    return JsonError(std::move(file), {}, std::move(message), false);
}

// Leaves this context as it is and returns a longer one, so a reader can extend the same parent
// for several fields. From the root, the key "a/b~c" gives "/a~1b~0c".
JsonContext JsonContext::At(std::string_view key) const {
    // RFC 6901 escaping, so a pointer can be pasted into any JSON pointer tool.
    std::string out = pointer_ + '/';
    for (char c : key) {
        // One pass over the key escapes each character once; replacing '/' first and '~'
        // afterwards would turn "~1" into "~01".
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return JsonContext(file_, std::move(out));
}

JsonContext JsonContext::At(size_t index) const {
    return JsonContext(file_, pointer_ + '/' + std::to_string(index));
}

void JsonContext::Fail(std::string message) const {
    throw JsonError(file_, pointer_, std::move(message));
}

namespace {

// 1-based line and column of a byte offset, counting bytes as columns.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The library's message carries its own prefix and position; keep only the description.
std::string ParseErrorDescription(const std::string& what) {
    // With a position in the message, the description follows the first ": " after "column ";
    // without one, it follows the "] " that closes the library's prefix. Both marks are two
    // characters long, hence the + 2. A message with neither mark is returned whole.
    const size_t column = what.find("column ");
    const size_t colon = column == std::string::npos ? what.find("] ") : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Stream formatting gives up to six significant digits without trailing zeros, so a float limit of
// 0.1 reads "0.1" and not "0.100000" as std::to_string would give.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// What a wrong value looked like: scalars in full, containers by kind only.
std::string Got(const Json& value) {
    if (value.is_structured()) return "got " + std::string(JsonKindName(value));
    // By default dump() throws on a string that is not valid UTF-8; replacing the bad bytes keeps
    // the report of one fault from raising another.
    return "got " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <typename T>
std::string RangeText(T min, T max) {
    // A bound left at the type's extreme counts as no bound and stays out of the text: min 0 alone
    // gives " of at least 0". lowest() is needed because min() of a float is its smallest positive
    // normal value.
    const bool hasMin = min != std::numeric_limits<T>::lowest();
    const bool hasMax = max != std::numeric_limits<T>::max();
    if (hasMin && hasMax) return " from " + Number(min) + " to " + Number(max);
    if (hasMin) return " of at least " + Number(min);
    if (hasMax) return " of at most " + Number(max);
    return "";
}

const Json* Find(const Json& obj, std::string_view key, const JsonContext& ctx) {
    // The kind is checked first because find() on a value that is no object just returns end(),
    // and a wrong kind would then pass for an absent field.
    AsObject(obj, ctx);
    const auto it = obj.find(key);
    // Null is returned for an absent key only; a field holding JSON null gives a pointer to that
    // value, which the typed readers then reject. The pointer leads into `obj` and lasts no longer
    // than the value there.
    return it == obj.end() ? nullptr : &*it;
}

const Json& Require(const Json& obj, std::string_view key, const JsonContext& ctx,
                    std::string_view expected) {
    const Json* value = Find(obj, key, ctx);
    // The fault is placed at the missing key, not at its parent. Fail() throws, so the dereference
    // below is reached only with a value.
    if (value == nullptr) ctx.At(key).Fail("expected " + std::string(expected) + ", missing");
    return *value;
}

JsonError TooLarge(const std::string& name, size_t limit) {
    return JsonError::ForFile(name, "larger than the limit of " + std::to_string(limit) + " bytes");
}

constexpr std::string_view kColorText = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";

}  // namespace

Json ParseJson(std::string_view text, const std::string& name) {
    // Text from LoadJsonFile has already passed this limit in ReadTextFile; the check here covers
    // text handed in directly.
    if (text.size() > kMaxJsonTextBytes) throw TooLarge(name, kMaxJsonTextBytes);
    // parse_error derives from Json::exception, so its handler must stay first, or the general one
    // would take the error and lose its line and column.
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based count of bytes read when the fault showed.
        const auto [line, column] = LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1);
        // The byte count becomes a 0-based offset before the lookup: an e.byte of 2 gives offset
        // 1, which on the first line is column 2.
        throw JsonError::ForFile(name, "parse error at line " + std::to_string(line) + ", column " +
                                           std::to_string(column) + ": " +
                                           ParseErrorDescription(e.what()));
    } catch (const Json::exception& e) {
        // Out of range: a number beyond double range (1e400) is not a parse error to the
        // library, but it is one to the file's author.
        throw JsonError::ForFile(name, "parse error: " + ParseErrorDescription(e.what()));
    }
}

std::string ReadTextFile(const std::filesystem::path& path, const std::string& name, size_t limit) {
    // With an error code the directory test does not throw; a path that cannot be examined goes on
    // to the open below, which reports it.
    std::error_code ec;
    // Some platforms let a directory be opened as a stream and fail only on reading, so it is
    // caught here with a clearer message.
    if (std::filesystem::is_directory(path, ec))
        throw JsonError::ForFile(name, "is a directory, expected a file");
    // Binary mode keeps line endings untranslated, so the limit counts bytes as they are stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonError::ForFile(name, "could not open");
    // Read at most one byte past the limit: a device that never ends is refused too.
    std::string text;
    char buffer[64 * 1024];
    // The test is `<=` because at exactly `limit` bytes another read must tell a file that ends
    // there from one that goes on. The default limit is 128 full buffers, so stopping at equality
    // would accept a longer file cut short.
    while (in && text.size() <= limit) {
        in.read(buffer, static_cast<std::streamsize>(sizeof buffer));
        // The last read usually comes up short and sets the fail bit, yet gcount() still tells how
        // many bytes arrived, so they are appended before the loop tests the stream again.
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    // Reaching the end sets the eof and fail bits as a matter of course; only the bad bit marks a
    // real read error.
    if (in.bad()) throw JsonError::ForFile(name, "could not read");
    if (text.size() > limit) throw TooLarge(name, limit);
    return text;
}

Json LoadJsonFile(const std::filesystem::path& path) {
    return LoadJsonFile(path, path.string());
}

Json LoadJsonFile(const std::filesystem::path& path, const std::string& name) {
    return ParseJson(ReadTextFile(path, name), name);
}

std::string_view JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        // The library stores numbers in three ways, but the author of a file knows only one kind.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

float AsFloat(const Json& value, const JsonContext& ctx, float min, float max) {
    // The message is only put together for a value that fails: designer files hold
    // thousands of numbers, and formatting the range of each cost more than reading it.
    const auto fail = [&] {
        // Fail() throws, so the checks below need no return after calling this.
        ctx.Fail("expected a number" + RangeText(min, max) + ", " + Got(value));
    };
    if (!value.is_number()) fail();
    const double d = value.get<double>();
    const auto f = static_cast<float>(d);
    // The bounds are compared with the double, before rounding: 1.00000001 is refused for a max of
    // 1 although it becomes 1.0f. The finite test refuses values such as 1e39 that no float can
    // hold.
    if (!std::isfinite(f) || d < min || d > max) fail();
    return f;
}

int AsInt(const Json& value, const JsonContext& ctx, int min, int max) {
    const auto fail = [&] {
        std::string expected = "an integer";
        if (min != std::numeric_limits<int>::min() || max != std::numeric_limits<int>::max())
            expected += " from " + std::to_string(min) + " to " + std::to_string(max);
        ctx.Fail("expected " + expected + ", " + Got(value));
    };
    if (!value.is_number()) fail();
    // Compare as doubles so values past the int range are caught before the cast.
    double d;
    // is_number_integer() is true for unsigned values too, so this test must come first. Read as
    // int64_t, 18446744073709551615 would turn into -1 and could pass the range check.
    if (value.is_number_unsigned()) {
        d = static_cast<double>(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
        d = static_cast<double>(value.get<int64_t>());
    } else {
        d = value.get<double>();
    }
    // A double holds every 32-bit int exactly, so the bounds compare without rounding: 2147483648
    // is refused before the cast, which would be undefined for it.
    if (!std::isfinite(d) || std::floor(d) != d || d < min || d > max) fail();
    return static_cast<int>(d);
}

bool AsBool(const Json& value, const JsonContext& ctx) {
    // Nothing is converted: 0, 1 and "true" are all refused.
    if (!value.is_boolean()) ctx.Fail("expected true or false, " + Got(value));
    return value.get<bool>();
}

std::string AsString(const Json& value, const JsonContext& ctx) {
    if (!value.is_string()) ctx.Fail("expected a string, " + Got(value));
    return value.get<std::string>();
}

Vec2 AsVec2(const Json& value, const JsonContext& ctx, float min, float max) {
    // The length is settled before the elements are read, so indexes 0 and 1 exist below.
    if (!value.is_array() || value.size() != 2) {
        ctx.Fail("expected [x, y], " +
                 (value.is_array() ? "got an array of length " + std::to_string(value.size())
                                   : Got(value)));
    }
    // Braces evaluate from left to right, so when both coordinates are bad the error names /0.
    return {AsFloat(value[0], ctx.At(size_t{0}), min, max),
            AsFloat(value[1], ctx.At(size_t{1}), min, max)};
}

float AsPositive(const Json& value, const JsonContext& ctx, float max) {
    // The lower bound stays open here so that 0 and negative numbers get the "above 0" message
    // below. That test uses the rounded float, so 1e-50, which becomes 0.0f, is refused as well.
    const float f = AsFloat(value, ctx, std::numeric_limits<float>::lowest(), max);
    if (!(f > 0.0f)) {
        ctx.Fail("expected a number above 0 and at most " + Number(max) + ", " + Got(value));
    }
    return f;
}

Vec2 AsSize(const Json& value, const JsonContext& ctx, float max) {
    if (!value.is_array() || value.size() != 2) {
        ctx.Fail("expected a size [width, height], " +
                 (value.is_array() ? "got an array of length " + std::to_string(value.size())
                                   : Got(value)));
    }
    return {AsPositive(value[0], ctx.At(size_t{0}), max),
            AsPositive(value[1], ctx.At(size_t{1}), max)};
}

Color AsColor(const Json& value, const JsonContext& ctx) {
    Color c;
    // The kind must be tested first, since get_ref() throws the library's own exception on a value
    // that is not a string.
    if (!value.is_string() || !Color::FromHex(value.get_ref<const std::string&>().c_str(), c))
        ctx.Fail("expected " + std::string(kColorText) + ", " + Got(value));
    return c;
}

const Json& AsObject(const Json& value, const JsonContext& ctx) {
    if (!value.is_object()) ctx.Fail("expected an object, " + Got(value));
    return value;
}

const Json& AsArray(const Json& value, const JsonContext& ctx) {
    if (!value.is_array()) ctx.Fail("expected an array, " + Got(value));
    return value;
}

// Checks presence only; a value of whatever kind, null included, is returned for the caller to
// examine.
const Json& Field(const Json& obj, std::string_view key, const JsonContext& ctx) {
    return Require(obj, key, ctx, "a value");
}

float ReadFloat(const Json& obj, std::string_view key, const JsonContext& ctx, float min,
                float max) {
    // Uses Find() instead of Require(), which would need the range text formatted even for a field
    // that is present.
    const Json* value = Find(obj, key, ctx);
    if (value == nullptr) ctx.At(key).Fail("expected a number" + RangeText(min, max) + ", missing");
    return AsFloat(*value, ctx.At(key), min, max);
}

int ReadInt(const Json& obj, std::string_view key, const JsonContext& ctx, int min, int max) {
    return AsInt(Require(obj, key, ctx, "an integer"), ctx.At(key), min, max);
}

bool ReadBool(const Json& obj, std::string_view key, const JsonContext& ctx) {
    return AsBool(Require(obj, key, ctx, "true or false"), ctx.At(key));
}

std::string ReadString(const Json& obj, std::string_view key, const JsonContext& ctx) {
    return AsString(Require(obj, key, ctx, "a string"), ctx.At(key));
}

// Takes no bounds, so each coordinate may be any finite float; use AsVec2 on the field for a
// narrower range.
Vec2 ReadVec2(const Json& obj, std::string_view key, const JsonContext& ctx) {
    return AsVec2(Require(obj, key, ctx, "[x, y]"), ctx.At(key));
}

Color ReadColor(const Json& obj, std::string_view key, const JsonContext& ctx) {
    return AsColor(Require(obj, key, ctx, kColorText), ctx.At(key));
}

// The reference leads into `obj`, so that document must outlive its use.
const Json& ReadObject(const Json& obj, std::string_view key, const JsonContext& ctx) {
    return AsObject(Require(obj, key, ctx, "an object"), ctx.At(key));
}

const Json& ReadArray(const Json& obj, std::string_view key, const JsonContext& ctx) {
    return AsArray(Require(obj, key, ctx, "an array"), ctx.At(key));
}

bool HasField(const Json& obj, std::string_view key, const JsonContext& ctx) {
    return Find(obj, key, ctx) != nullptr;
}

float ReadFloatOr(const Json& obj, std::string_view key, const JsonContext& ctx, float fallback,
                  float min, float max) {
    const Json* v = Find(obj, key, ctx);
    // The fallback is returned as given, without a check against `min` and `max`.
    return v ? AsFloat(*v, ctx.At(key), min, max) : fallback;
}

int ReadIntOr(const Json& obj, std::string_view key, const JsonContext& ctx, int fallback, int min,
              int max) {
    const Json* v = Find(obj, key, ctx);
    return v ? AsInt(*v, ctx.At(key), min, max) : fallback;
}

bool ReadBoolOr(const Json& obj, std::string_view key, const JsonContext& ctx, bool fallback) {
    const Json* v = Find(obj, key, ctx);
    return v ? AsBool(*v, ctx.At(key)) : fallback;
}

std::string ReadStringOr(const Json& obj, std::string_view key, const JsonContext& ctx,
                         std::string_view fallback) {
    const Json* v = Find(obj, key, ctx);
    return v ? AsString(*v, ctx.At(key)) : std::string(fallback);
}

Vec2 ReadVec2Or(const Json& obj, std::string_view key, const JsonContext& ctx, Vec2 fallback) {
    const Json* v = Find(obj, key, ctx);
    return v ? AsVec2(*v, ctx.At(key)) : fallback;
}

Color ReadColorOr(const Json& obj, std::string_view key, const JsonContext& ctx, Color fallback) {
    const Json* v = Find(obj, key, ctx);
    return v ? AsColor(*v, ctx.At(key)) : fallback;
}

void CheckFields(const Json& obj, const JsonContext& ctx,
                 std::initializer_list<std::string_view> allowed) {
    // items() would also walk an array, with the indexes as names, so the kind is checked first.
    AsObject(obj, ctx);
    // Json keeps its keys sorted, so with several unknown fields the error names the first in key
    // order, not in file order.
    for (const auto& [name, value] : obj.items()) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || a == name;
        if (known) continue;
        // The list is put together only once a field has failed; for "x" and "y" it ends the
        // message with "(allowed: x, y)".
        std::string list;
        for (std::string_view a : allowed)
            list += (list.empty() ? "" : ", ") + std::string(a);
        ctx.At(name).Fail("unknown field " + Quoted(name) + " (allowed: " + list + ")");
    }
}

}  // namespace qb
