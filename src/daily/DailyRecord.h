// The days of the daily challenge, kept in the store file's table "daily_challenges" (key:
// the day as 20261226, text: the day's challenge and whether it was won), so the streak
// and the calendar of days won survive a restart and need no network. A damaged row is
// skipped with a log line naming it. A run without a data folder keeps its days in memory.
// One per runtime, as a system. Today's pick may still be on its way when the game starts
// (see PendingChallenge): it is kept as soon as it comes and waited for when asked.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/DailyChallenge.h"
#include "platform/core/EngineSystem.h"

namespace qb {
class Log;
class Runtime;
class TextTable;
}  // namespace qb

/// Today's pick while it is still being proved somewhere else.
class PendingChallenge {
  public:
    virtual ~PendingChallenge() = default;
    /// True once Take will not wait.
    virtual bool Ready() = 0;
    /// The pick, waiting for it if need be; none when the day has no challenge, or with
    /// `error` set when the proof failed.
    virtual std::optional<Challenge> Take(std::string& error) = 0;
};

class DailyRecord : public qb::EngineSystem {
  public:
    static constexpr const char* kTable = "daily_challenges";

    /// `table` null: in memory. `today` is the run's date.
    DailyRecord(std::unique_ptr<qb::TextTable> table, qb::Log& log, CalendarDay today);
    ~DailyRecord() override;
    static DailyRecord* Of(const qb::Runtime& rt);

    const CalendarDay& today() const { return today_; }
    /// The challenge picked for `day`, if one was and it is kept already.
    std::optional<Challenge> Find(const CalendarDay& day) const;
    /// Today's challenge, waiting for a pick still being proved.
    std::optional<Challenge> Today();
    /// Keeps today's pick once `pending` has it.
    void AwaitToday(std::unique_ptr<PendingChallenge> pending);
    /// Keeps a pending pick that has come.
    void EndFrame() override;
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
    void KeepPending();

    std::unique_ptr<qb::TextTable> table_;
    qb::Log& log_;
    std::unique_ptr<PendingChallenge> pending_;
    CalendarDay today_;
    std::map<int, Challenge> days_;
};
