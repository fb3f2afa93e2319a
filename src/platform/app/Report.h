// The JSON report written when a headless run ends. Subsystems and the game add their
// own sections; docs/cli.md lists every field.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qb {

class Runtime;
class GameObject;

class Report {
  public:
    using Json = nlohmann::ordered_json;
    using Section = std::function<Json(Runtime&)>;
    /// Describes a watched object's body type ("Dynamic", "Static", ... or null).
    using BodyTypeOf = std::function<Json(GameObject&)>;

    /// Adds a top-level field filled in when the report is built (in registration order).
    void AddSection(std::string name, Section section);
    void SetBodyTypeOf(BodyTypeOf fn) { bodyTypeOf_ = std::move(fn); }
    /// Adds a field to every watched object's entry, after the built-in ones.
    void AddWatchField(std::string name, BodyTypeOf fn) {
        watchFields_.emplace_back(std::move(name), std::move(fn));
    }
    Json Build(Runtime& rt, int frames, const std::vector<std::string>& watch) const;
    /// Writes to a file or, for "-", to stdout; returns false with an error text.
    static bool Write(const Json& report, const std::string& target, std::string& error);

  private:
    std::vector<std::pair<std::string, Section>> sections_;
    BodyTypeOf bodyTypeOf_;
    std::vector<std::pair<std::string, BodyTypeOf>> watchFields_;
};

/// A finite float rounded to 5 decimals, so reports stay readable and stable.
nlohmann::ordered_json ReportNumber(double v);

}  // namespace qb
