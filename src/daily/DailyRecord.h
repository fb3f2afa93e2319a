// The days of the daily challenge, kept in the store file's table "daily_challenges" (key:
// the day as 20261226, text: the day's challenge and whether it was won), so the streak
// and the calendar of days won survive a restart and need no network. A damaged row is
// skipped with a log line naming it. A run without a data folder keeps its days in memory.
// One per runtime, as a system.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "daily/DailyChallenge.h"
#include "platform/core/EngineSystem.h"

namespace qb {
class Log;
class Runtime;
class TextTable;
}  // namespace qb

class DailyRecord : public qb::EngineSystem {
  public:
    static constexpr const char* kTable = "daily_challenges";

    /// `table` null: in memory. `today` is the run's date.
    DailyRecord(std::unique_ptr<qb::TextTable> table, qb::Log& log, CalendarDay today);
    ~DailyRecord() override;
    static DailyRecord* Of(const qb::Runtime& rt);

    const CalendarDay& today() const { return today_; }
    /// The challenge picked for `day`, if one was.
    std::optional<Challenge> Find(const CalendarDay& day) const;
    /// Keeps the challenge picked for its day (a day keeps its first pick).
    void Put(const Challenge& challenge);
    /// Records the challenge of `day` as won.
    void MarkWon(const CalendarDay& day);
    /// Days won in a row, up to today; a day not yet won today does not break it, a day
    /// missed before does.
    int Streak() const;
    /// The days of month `month` of `year` that were won.
    std::vector<int> WonDaysOf(int year, int month) const;

  private:
    void Save(const Challenge& challenge);

    std::unique_ptr<qb::TextTable> table_;
    CalendarDay today_;
    std::map<int, Challenge> days_;
};
