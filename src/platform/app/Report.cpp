/*
 * Gathers a run's results into one JSON object and writes it as text to a file or stdout. Build
 * sets the fixed fields first, then one "watch" entry per requested name, then the registered
 * sections, so a section that reuses a built-in name replaces that field. Section and field
 * callbacks run inside Build, not when they are registered, so anything they capture by reference
 * must still exist then.
 */
#include "platform/app/Report.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/core/Runtime.h"

namespace qb {

nlohmann::ordered_json ReportNumber(double v) {
    // JSON has no NaN or infinity, so such a value is reported as null.
    if (!std::isfinite(v)) return nullptr;
    // 1.234567 scales to 123456.7, rounds to 123457 and comes back as 1.23457.
    const double r = std::round(v * 1e5) / 1e5;
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

void Report::AddSection(std::string name, Section section) {
    sections_.emplace_back(std::move(name), std::move(section));
}

Report::Json Report::Build(Runtime& rt, int frames, const std::vector<std::string>& watch) const {
    Json r;
    r["frames"] = frames;
    r["simulatedSeconds"] = ReportNumber(rt.clock().time);
    r["scene"] = rt.scenes().activeScene();
    r["scenes"] = rt.scenes().history();
    Json log = Json::array();
    for (const auto& line : rt.log().lines()) {
        log.push_back(
            {{"level", line.level == LogLevel::Error ? "error" : "info"}, {"text", line.text}});
    }
    r["log"] = log;
    Json watched = Json::object();
    for (const auto& name : watch) {
        GameObject* found = nullptr;
        // When several objects share a name, the first one in the runtime's order is reported.
        for (GameObject* go : rt.Objects()) {
            if (go->name == name) {
                found = go;
                break;
            }
        }
        // A name that matches nothing still gets a null entry, so a missing object shows in the
        // report.
        if (!found) {
            watched[name] = nullptr;
            continue;
        }
        const Vec3 p = found->transform().position();
        watched[name] = {{"position", {ReportNumber(p.x), ReportNumber(p.y)}},
                         {"rotation", ReportNumber(found->transform().rotation())},
                         {"active", found->activeInHierarchy()},
                         {"bodyType", bodyTypeOf_ ? bodyTypeOf_(*found) : Json(nullptr)}};
        for (const auto& [field, describe] : watchFields_)
            watched[name][field] = describe(*found);
    }
    r["watch"] = watched;
    for (const auto& [name, section] : sections_)
        r[name] = section(rt);
    return r;
}

bool Report::Write(const Json& report, const std::string& target, std::string& error) {
    // Names, paths and stored values come from outside and need not be UTF-8: a bad byte
    // becomes U+FFFD rather than aborting the report.
    const std::string text = report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (target == "-") {
        std::cout << text;
        return true;
    }
    std::ofstream out(target, std::ios::binary);
    if (!out || !(out << text)) {
        error = target + ": could not write the report";
        return false;
    }
    return true;
}

}  // namespace qb
