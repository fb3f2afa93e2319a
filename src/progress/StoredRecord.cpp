/*
 * Keeps a record readable by storing its text twice. `Write` sets the main key and the copy
 * together; `ReadText` tries them in that order and never repairs the main key, which keeps its
 * damaged text until the next `Write`.
 */
#include "progress/StoredRecord.h"

#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace StoredRecord {

namespace {

constexpr const char* kLastGoodSuffix = "_LastGood";
constexpr const char* kDamagedSuffix = "_Damaged";

}  // namespace

bool ReadText(qb::KeyValueStore& store, qb::Log& log, const std::string& key,
              const std::string& what, const Accept& accept) {
    const std::string text = store.GetString(key, "");
    // An empty main text means a first run, so the copy is not consulted.
    if (text.empty()) return false;
    std::string error;
    if (accept(text, error)) return true;
    // Saved aside now, because the next `Write` overwrites the main key.
    store.SetString(key + kDamagedSuffix, text);
    std::string copyError;
    const std::string copy = store.GetString(key + kLastGoodSuffix, "");
    if (!copy.empty() && accept(copy, copyError)) {
        log.Error(error + "; kept it as " + key + kDamagedSuffix +
                  " and restored the last good copy");
        return true;
    }
    log.Error(error + "; kept it as " + key + kDamagedSuffix +
              (copy.empty() ? "; no good copy" : "; the good copy is damaged too: " + copyError) +
              ", so the " + what + " start afresh");
    return false;
}

void Write(qb::KeyValueStore& store, const std::string& key, const std::string& text) {
    const std::string lastGood = key + kLastGoodSuffix;
    // Every launch saves what it loaded; an unchanged record costs no commit (each commit
    // syncs the disk, which is most of a warm start's store time).
    if (store.GetString(key, "") == text && store.GetString(lastGood, "") == text) return;
    store.Atomically([&] {
        store.SetString(key, text);
        store.SetString(lastGood, text);
    });
}

}  // namespace StoredRecord
