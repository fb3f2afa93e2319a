/*
 * Reads the JSON file into text values, a fetch outcome and a latency. Faults are contained at two
 * levels: one in the overall shape returns the defaults at once, while later ones cost only the
 * entry or setting concerned. ValueText converts each entry of "values" to the text form, and its
 * failures are caught per entry by ParseRemoteConfigFile.
 */
#include "platform/sdk/RemoteConfigFile.h"

#include <cmath>

#include "platform/core/Json.h"

namespace qb {

namespace {

// The service keeps every value as text: whole numbers without a fraction, booleans as
// "true"/"false".
std::string ValueText(const Json& value, const JsonContext& ctx) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) return value.dump();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) ctx.Fail("expected a finite number");
        // Whole floats lose their fraction: 5.0 becomes "5", while 2.5 goes to dump below. The
        // bound lies just under 2^53 (about 9.007e15), where doubles still hold each whole number
        // exactly, and keeps the cast within long long.
        if (d == std::floor(d) && std::fabs(d) < 9.0e15)
            return std::to_string(static_cast<long long>(d));
        return value.dump();
    }
    ctx.Fail("expected a number, a string or a boolean, got " + std::string(JsonKindName(value)));
}

}  // namespace

RemoteConfigFile ParseRemoteConfigFile(std::string_view text, const std::string& name,
                                       std::vector<std::string>& errors) {
    RemoteConfigFile out;
    const JsonContext ctx(name);
    Json root;
    try {
        root = ParseJson(text, name);
        AsObject(root, ctx);
        // These checks share the try block of the parse, so a fault in the top-level fields, or a
        // "values" that is no object, discards the whole file before anything is stored in out.
        CheckFields(root, ctx, {"values", "fetch", "latency"});
        if (root.contains("values")) AsObject(root["values"], ctx.At("values"));
    } catch (const JsonError& e) {
        errors.push_back(e.what());
        return out;
    }
    if (root.contains("values")) {
        const JsonContext at = ctx.At("values");
        for (const auto& [key, value] : root["values"].items()) {
            // The try sits inside the loop so that one bad entry, such as an array, is reported
            // and the entries after it are still read.
            try {
                out.values[key] = ValueText(value, at.At(key));
            } catch (const JsonError& e) {
                errors.push_back(e.what());
            }
        }
    }
    try {
        if (root.contains("fetch")) {
            static const std::pair<const char*, RemoteConfigFile::Fetch> kOutcomes[] = {
                {"success", RemoteConfigFile::Fetch::Success},
                {"error", RemoteConfigFile::Fetch::Error},
                {"throttled", RemoteConfigFile::Fetch::Throttled},
                {"pending", RemoteConfigFile::Fetch::Pending},
                {"cancelled", RemoteConfigFile::Fetch::Cancelled}};
            const std::string fetch = ReadString(root, "fetch", ctx);
            bool known = false;
            // The words are compared exactly, including case; out.fetch changes only on a match,
            // so an unknown word leaves Success in place.
            for (const auto& [word, outcome] : kOutcomes) {
                if (fetch == word) {
                    out.fetch = outcome;
                    known = true;
                }
            }
            if (!known)
                ctx.At("fetch").Fail(
                    "expected \"success\", \"error\", \"throttled\", \"pending\" or "
                    "\"cancelled\", got \"" +
                    fetch + "\"");
        }
    } catch (const JsonError& e) {
        errors.push_back(e.what());
    }
    // Kept apart from the "fetch" block so that a bad outcome word does not stop the latency from
    // being read.
    try {
        out.latency = ReadFloatOr(root, "latency", ctx, static_cast<float>(out.latency), 0, 600);
    } catch (const JsonError& e) {
        errors.push_back(e.what());
    }
    return out;
}

}  // namespace qb
