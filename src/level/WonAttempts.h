// The last won attempt of each level, kept in the store file's table "won_attempts" so the
// player can watch it again after a restart. A damaged row is skipped with a log line that
// names it; it never stops the game. One per runtime with a data folder, as a system.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "level/Attempt.h"
#include "platform/core/EngineSystem.h"
#include "platform/storage/TextTable.h"

namespace qb {
class Log;
}

class WonAttempts : public qb::EngineSystem {
  public:
    /// The store of the current runtime, or null when the run keeps no data folder.
    static WonAttempts* Current();

    /// Reads the table once; damaged rows are logged to `log` and left out.
    WonAttempts(std::unique_ptr<qb::TextTable> table, qb::Log& log);

    /// Keeps `attempt` as the last win of its level, replacing the one before.
    void Save(const Attempt& attempt);
    /// The last win kept for `level`, or null.
    const Attempt* Find(int level) const;
    const std::map<int, Attempt>& all() const { return attempts_; }

  private:
    std::unique_ptr<qb::TextTable> table_;
    std::map<int, Attempt> attempts_;
};
