// A structured value kept as JSON text in the key/value store, written beside a copy of the
// last text known to be good. A stored text that does not parse must not cost the player
// their progress: the damaged text is kept aside under "<key>_Damaged" (for inspection) and
// the last good copy, "<key>_LastGood", takes its place. Only without a good copy does the
// value count as absent (the first-run state).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace qb {
class KeyValueStore;
class Log;
}  // namespace qb

namespace StoredRecord {

/// Parses one stored text: true when it was accepted, else false with `error` set.
using Accept = std::function<bool(const std::string& text, std::string& error)>;

/// Offers the stored text, then (when it is damaged) the last good copy, to `accept`.
/// False when the key is empty or neither text was accepted; `what` names the value in
/// the log ("stars", "skins").
bool ReadText(qb::KeyValueStore& store, qb::Log& log, const std::string& key,
              const std::string& what, const Accept& accept);

/// `parse(text, error)` returns an optional value; the result is the first one it gives.
template <class Parse>
auto Read(qb::KeyValueStore& store, qb::Log& log, const std::string& key, const std::string& what,
          Parse parse) {
    decltype(parse(std::string(), std::declval<std::string&>())) result;
    ReadText(store, log, key, what, [&](const std::string& text, std::string& error) {
        result = parse(text, error);
        return result.has_value();
    });
    return result;
}

/// Stores the text and, as it was just made from good data, its last-good copy, in one
/// commit; nothing is written when both already hold it.
void Write(qb::KeyValueStore& store, const std::string& key, const std::string& text);

}  // namespace StoredRecord
