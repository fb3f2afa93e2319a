// The key/value settings store that player progress and switches live in: 32-bit integers
// and strings under text keys, each change kept as soon as it is made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

/// Semantics shared by every store:
/// - A key holds one value of one kind. Setting a key replaces whatever it held, of either
///   kind, so SetString on an int key turns it into a string key.
/// - Reading a key of the other kind gives the default, as does reading an absent key:
///   GetInt on a string key returns the default, GetString on an int key likewise. Nothing
///   is converted between kinds.
/// - Keys and strings are byte strings (UTF-8 by convention); any bytes are allowed.
/// - Not thread-safe: the game uses its store from the main thread only.
class KeyValueStore {
  public:
    enum class Kind { Int, String };

    /// One stored key, as listed by All(). Only the field of its kind is meaningful.
    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        int32_t intValue = 0;
        std::string stringValue;

        bool operator==(const Entry&) const = default;
    };

    virtual ~KeyValueStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t fallback) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    /// True when the key holds a value of either kind.
    virtual bool HasKey(std::string_view key) const = 0;
    /// Removing an absent key is not an error.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Every key with its kind and value, sorted by key in byte order (for reports).
    virtual std::vector<Entry> All() const = 0;
    /// Runs `writes` so that a crash keeps either all of them or none: a value and what it
    /// promises (stars saved and the gold they owe) never part. Calls may nest. The default
    /// runs them as they come, which is all a store in memory needs.
    virtual void Atomically(const std::function<void()>& writes) { writes(); }
};

}  // namespace qb
