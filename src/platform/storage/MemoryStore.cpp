/*
 * Holds each setting as a whole Entry in one ordered map, so a write swaps kind and value together
 * and a read checks the kind before handing the value out.
 */
#include "platform/storage/MemoryStore.h"

namespace qb {

int32_t MemoryStore::GetInt(std::string_view key, int32_t fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.kind != Kind::Int) return fallback;
    return it->second.intValue;
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
    // The key goes in twice because All() copies only the entries, not the map's keys. Replacing
    // the whole Entry drops the old kind: "x" set under a key and then 5 leaves Int, 5 and an
    // empty string.
    entries_.insert_or_assign(std::string(key), Entry{std::string(key), Kind::Int, value, {}});
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.kind != Kind::String) return std::string(fallback);
    return it->second.stringValue;
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key),
                              Entry{std::string(key), Kind::String, 0, std::string(value)});
}

bool MemoryStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void MemoryStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

void MemoryStore::DeleteAll() {
    entries_.clear();
}

std::vector<KeyValueStore::Entry> MemoryStore::All() const {
    std::vector<Entry> out;
    out.reserve(entries_.size());
    // Map order is already the byte order All() promises, so no sort is needed.
    for (const auto& [key, entry] : entries_)
        out.push_back(entry);
    return out;
}

}  // namespace qb
