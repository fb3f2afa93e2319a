/*
 * Loads the table into a map once, then answers Find from memory, while Save writes both map and
 * table.
 */
#include "level/WonAttempts.h"

#include "platform/core/Runtime.h"

WonAttempts* WonAttempts::Current() {
    qb::Runtime* rt = qb::Runtime::Current();
    return rt ? rt->GetSystem<WonAttempts>() : nullptr;
}

WonAttempts::WonAttempts(std::unique_ptr<qb::TextTable> table, qb::Log& log)
    : table_(std::move(table)) {
    // The parameter was moved from above, so the member is read. The try sits inside the loop, so
    // a bad row costs only itself.
    for (const auto& [level, text] : table_->All()) {
        const std::string row = table_->where() + " row " + std::to_string(level);
        try {
            Attempt attempt = Attempt::FromJson(qb::ParseJson(text, row), row);
            if (attempt.level != level) {
                log.Error(row + ": /level: expected " + std::to_string(level) + ", got " +
                          std::to_string(attempt.level) + " (skipped)");
                continue;
            }
            attempts_.emplace(level, std::move(attempt));
        } catch (const qb::JsonError& e) {
            log.Error(std::string(e.what()) + " (skipped)");
        }
    }
}

void WonAttempts::Save(const Attempt& attempt) {
    attempts_[attempt.level] = attempt;
    table_->Put(attempt.level, attempt.ToJson().dump());
}

const Attempt* WonAttempts::Find(int level) const {
    const auto it = attempts_.find(level);
    // Points into the map, so a later Save for the same level changes the attempt the caller
    // holds.
    return it == attempts_.end() ? nullptr : &it->second;
}
