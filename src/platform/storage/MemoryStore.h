// An in-memory key/value store with the same semantics as the SQLite one, for tests and
// for runs that must not touch the player's data.
#pragma once

#include <functional>
#include <map>

#include "platform/storage/KeyValueStore.h"

namespace qb {

class MemoryStore final : public KeyValueStore {
  public:
    int32_t GetInt(std::string_view key, int32_t fallback) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> All() const override;

  private:
    // std::less<> lets string_view look-ups skip building a std::string; std::string
    // compares bytes as unsigned, the same order SQLite uses for TEXT keys.
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace qb
