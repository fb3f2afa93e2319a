/*
 * Reads typed values out of animation JSON and stops at the first wrong one. Each reader takes a
 * value with its JSON pointer, checks the type, and returns the value or throws AnimDataError
 * through Fail. Extending the pointer with Join on the way down lets the message name the exact
 * spot.
 */
#include "platform/anim/AnimJson.h"
#include "platform/core/AssetPaths.h"

#include <cmath>
#include <filesystem>
#include <sstream>

namespace qb {

using nlohmann::json;

json AnimJson::ParseFile(const std::string& path, const std::string& displayName) {
    return LoadJsonFile(path, displayName);
}

std::string AnimJson::DisplayName(const std::string& path) {
    return AssetDisplayName(path);
}

std::string AnimJson::Join(const std::string& pointer, const std::string& token) {
    return JsonContext({}, pointer).At(token).Pointer();
}

std::string AnimJson::Join(const std::string& pointer, size_t index) {
    return JsonContext({}, pointer).At(index).Pointer();
}

// Containers are named by kind, which keeps a large one out of the message, while numbers and
// booleans are written out. Bool given 3 thus reports "expected true or false, got 3".
std::string AnimJson::Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::string:
            return "'" + v.get<std::string>() + "'";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::null:
            return "null";
        default:
            return v.dump();
    }
}

std::string AnimJson::Format(float v) {
    std::ostringstream out;
    // A stream drops trailing zeros: 0.5 becomes "0.5", where std::to_string would give
    // "0.500000".
    out << v;
    return out.str();
}

void AnimJson::Fail(const std::string& pointer, const std::string& expected) const {
    // Ends every overload of Fail by throwing, so the readers need no return after a failed check.
    throw AnimDataError(file_, pointer, "expected " + expected);
}

void AnimJson::Fail(const std::string& pointer, const std::string& expected,
                    const json& got) const {
    Fail(pointer, expected + ", got " + Describe(got));
}

void AnimJson::FailName(const std::string& pointer, const std::string& expected,
                        const std::string& got) const {
    Fail(pointer, expected + ", got '" + got + "'");
}

const json& AnimJson::Object(const json& v, const std::string& pointer) const {
    if (!v.is_object()) Fail(pointer, "an object", v);
    // The caller's own node, not a copy: it is valid only as long as the document that holds it.
    return v;
}

const json& AnimJson::Array(const json& v, const std::string& pointer) const {
    if (!v.is_array()) Fail(pointer, "an array", v);
    return v;
}

std::string AnimJson::String(const json& v, const std::string& pointer) const {
    if (!v.is_string()) Fail(pointer, "a string", v);
    return v.get<std::string>();
}

float AnimJson::Number(const json& v, const std::string& pointer) const {
    if (!v.is_number()) Fail(pointer, "a number", v);
    const double d = v.get<double>();
    // Tested after narrowing, since 1e300 is finite as a double but not as a float.
    if (!std::isfinite(static_cast<float>(d))) Fail(pointer, "a finite number", v);
    return static_cast<float>(d);
}

int AnimJson::Integer(const json& v, const std::string& pointer) const {
    // Refuses 2.0, which the parser stores as floating point; Number takes both 2 and 2.0.
    if (!v.is_number_integer()) Fail(pointer, "an integer", v);
    return v.get<int>();
}

bool AnimJson::Bool(const json& v, const std::string& pointer) const {
    if (!v.is_boolean()) Fail(pointer, "true or false", v);
    return v.get<bool>();
}

void AnimJson::OnlyKeys(const json& object, const std::string& pointer,
                        std::initializer_list<const char*> allowed) const {
    // Looks for unknown names only; a listed field that is absent passes. With time and angle
    // allowed, the key tme fails with "expected one of the fields time, angle, got 'tme'".
    for (const auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || key == a;
        if (ok) continue;
        std::string list;
        for (const char* a : allowed)
            list += std::string(list.empty() ? "" : ", ") + a;
        Fail(Join(pointer, key), "one of the fields " + list + ", got '" + key + "'");
    }
}

}  // namespace qb
