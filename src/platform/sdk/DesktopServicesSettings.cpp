/*
 * Turns the settings text into a DesktopServicesSettings that starts with its defaults and is
 * overwritten value by value. ParseDesktopServicesSettings parses the root, then takes the
 * sections in turn, with ReadUnit handling the ad units nested in "ads". Reads run inside Guard,
 * which turns a JsonError into a line in the caller's errors list, so one pass can report several
 * faults and still keep the good values. Only a text that does not parse, or whose root is not an
 * object, ends the work early.
 */
#include "platform/sdk/DesktopServicesSettings.h"

#include <functional>

#include "platform/core/Json.h"

namespace qb {

namespace {

// Runs one read; a fault is recorded and the value keeps its default.
void Guard(std::vector<std::string>& errors, const std::function<void()>& read) {
    try {
        read();
    } catch (const JsonError& e) {
        errors.push_back(e.what());
    }
}

// Fills one ad unit from the object under key, leaving unit alone when the key is absent. The
// values already in unit serve as fallbacks, so a "rewarded" object without "latency" keeps 1.5,
// not the 1.0 of a plain AdUnitSettings.
void ReadUnit(const Json& root, std::string_view key, const JsonContext& ctx, AdUnitSettings& unit,
              std::vector<std::string>& errors) {
    if (!root.contains(key)) return;
    const JsonContext at = ctx.At(key);
    const Json& obj = root.at(std::string(key));
    // The shape check has a Guard of its own, so a fault in the field names is recorded without
    // stopping the reads below.
    Guard(errors, [&] {
        AsObject(obj, at);
        CheckFields(obj, at, {"latency", "noFill", "noFillFirst", "revenue"});
    });
    // A value of another kind was already reported by the check above; going on would add further
    // messages about the same mistake.
    if (!obj.is_object()) return;
    // One Guard for each field: with {"latency": 2, "noFill": "yes"} the latency becomes 2, noFill
    // stays false and one message is added.
    Guard(errors, [&] { unit.latency = ReadFloatOr(obj, "latency", at, unit.latency, 0, 600); });
    Guard(errors, [&] { unit.noFill = ReadBoolOr(obj, "noFill", at, unit.noFill); });
    Guard(errors,
          [&] { unit.noFillFirst = ReadIntOr(obj, "noFillFirst", at, unit.noFillFirst, 0); });
    Guard(errors, [&] { unit.revenue = ReadFloatOr(obj, "revenue", at, unit.revenue, 0, 1000); });
}

}  // namespace

DesktopServicesSettings ParseDesktopServicesSettings(std::string_view text, const std::string& name,
                                                     std::vector<std::string>& errors) {
    DesktopServicesSettings s;
    Json root;
    try {
        root = ParseJson(text, name);
        AsObject(root, JsonContext(name));
    } catch (const JsonError& e) {
        errors.push_back(e.what());
        // Nothing can be read from a broken root, so the caller gets the plain defaults and a
        // single message.
        return s;
    }
    const JsonContext ctx(name);
    Guard(errors, [&] { CheckFields(root, ctx, {"ads", "network", "consent", "appServices"}); });

    if (root.contains("ads")) {
        const Json& ads = root["ads"];
        const JsonContext at = ctx.At("ads");
        Guard(errors, [&] {
            AsObject(ads, at);
            CheckFields(ads, at,
                        {"mode", "interstitial", "rewarded", "banner", "interstitialCloseAfter",
                         "rewardedSeconds"});
        });
        if (ads.is_object()) {
            Guard(errors, [&] {
                // Without "mode" the default Off stays, so a file has to ask for test ads
                // explicitly.
                if (!ads.contains("mode")) return;
                const std::string mode = ReadString(ads, "mode", at);
                if (mode == "off") {
                    s.mode = DesktopServicesSettings::AdMode::Off;
                } else if (mode == "test") {
                    s.mode = DesktopServicesSettings::AdMode::Test;
                } else {
                    // The comparison is exact, so "Test" ends here too; Fail leaves by exception
                    // before s.mode is touched.
                    at.At("mode").Fail("expected \"off\" or \"test\", got \"" + mode + "\"");
                }
            });
            ReadUnit(ads, "interstitial", at, s.interstitial, errors);
            ReadUnit(ads, "rewarded", at, s.rewarded, errors);
            ReadUnit(ads, "banner", at, s.banner, errors);
            Guard(errors, [&] {
                s.interstitialCloseAfter =
                    ReadFloatOr(ads, "interstitialCloseAfter", at, s.interstitialCloseAfter, 0, 30);
            });
            Guard(errors, [&] {
                // The lower limit is 0.1 here, while the other durations accept 0, so a test video
                // cannot be given no length at all.
                s.rewardedSeconds =
                    ReadFloatOr(ads, "rewardedSeconds", at, s.rewardedSeconds, 0.1f, 120);
            });
        }
    }
    Guard(errors, [&] {
        if (!root.contains("network")) return;
        const std::string network = ReadString(root, "network", ctx);
        if (network != "online" && network != "offline")
            ctx.At("network").Fail("expected \"online\" or \"offline\", got \"" + network + "\"");
        // Reached only with one of the two accepted words, so anything that is not "online" here
        // is "offline".
        s.online = network == "online";
    });
    if (root.contains("consent")) {
        const Json& consent = root["consent"];
        const JsonContext at = ctx.At("consent");
        Guard(errors, [&] {
            AsObject(consent, at);
            CheckFields(consent, at, {"gdprApplies", "updateError", "formError", "latency"});
        });
        if (consent.is_object()) {
            Guard(errors,
                  [&] { s.gdprApplies = ReadBoolOr(consent, "gdprApplies", at, s.gdprApplies); });
            Guard(errors, [&] {
                s.consentUpdateError = ReadBoolOr(consent, "updateError", at, s.consentUpdateError);
            });
            Guard(errors, [&] {
                s.consentFormError = ReadBoolOr(consent, "formError", at, s.consentFormError);
            });
            Guard(errors, [&] {
                s.consentLatency = ReadFloatOr(consent, "latency", at, s.consentLatency, 0, 60);
            });
        }
    }
    if (root.contains("appServices")) {
        const Json& app = root["appServices"];
        const JsonContext at = ctx.At("appServices");
        // The check and the read share one Guard, unlike the sections above: a fault found by the
        // check skips the read, and appServicesAvailable keeps its default.
        Guard(errors, [&] {
            AsObject(app, at);
            CheckFields(app, at, {"available"});
            s.appServicesAvailable = ReadBoolOr(app, "available", at, s.appServicesAvailable);
        });
    }
    return s;
}

}  // namespace qb
