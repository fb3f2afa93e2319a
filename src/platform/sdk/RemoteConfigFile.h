// The desktop source of remote configuration: a JSON file standing in for the service.
//
//   {"values": {"CMP_ENABLED": 1, "LEVEL_CMP": "5,10"},
//    "fetch": "success" | "error" | "throttled" | "pending" | "cancelled",
//    "latency": 0.4}
//
// "values" holds what the service would serve (numbers, strings or booleans; each kept as
// its text, as the service does); "fetch" picks the outcome of a fetch, so every path
// after it can be run; "latency" is the fetch's duration in real seconds.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

struct RemoteConfigFile {
    enum class Fetch { Success, Error, Throttled, Pending, Cancelled };

    std::map<std::string, std::string> values;
    Fetch fetch = Fetch::Success;
    double latency = 0.3;
};

/// Reads the file's text; `name` names it in messages. Never throws. A malformed file
/// serves no values (the defaults stay); a malformed entry is left out (its default
/// stays); a bad "fetch" or "latency" keeps its default. Each fault adds a message
/// (`file: /pointer: expected ...`) to `errors`.
RemoteConfigFile ParseRemoteConfigFile(std::string_view text, const std::string& name,
                                       std::vector<std::string>& errors);

}  // namespace qb
