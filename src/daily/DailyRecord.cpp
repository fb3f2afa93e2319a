/*
 * Keeps the challenges in a map by day key and mirrors changes to the table, if there is one. The
 * constructor loads the rows; after that the map answers the queries and the table is only
 * written. A pending pick enters the map through KeepPending, either at the end of a frame once it
 * is ready or earlier when Today asks for it.
 */
#include "daily/DailyRecord.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/TextTable.h"

DailyRecord::DailyRecord(std::unique_ptr<qb::TextTable> table, qb::Log& log, CalendarDay today)
    : table_(std::move(table)), log_(log), today_(today) {
    if (!table_) return;
    // The member is used here because the parameter was moved from and is now empty.
    for (const auto& [key, text] : table_->All()) {
        const std::string row = table_->where() + " row " + std::to_string(key);
        try {
            Challenge c = Challenge::FromJson(qb::ParseJson(text, row), row);
            // A row whose key and day disagree is dropped, as lookups go by the key while
            // WonDaysOf reads the stored day.
            if (c.day.Key() != key) {
                log.Error(row + ": /day: expected the day of the row's key, got " + c.day.Text() +
                          " (skipped)");
                continue;
            }
            days_.emplace(key, c);
        } catch (const qb::JsonError& e) {
            log.Error(std::string(e.what()) + " (skipped)");
        }
    }
}

DailyRecord::~DailyRecord() = default;

DailyRecord* DailyRecord::Of(const qb::Runtime& rt) {
    return rt.GetSystem<DailyRecord>();
}

std::optional<Challenge> DailyRecord::Find(const CalendarDay& day) const {
    const auto it = days_.find(day.Key());
    if (it == days_.end()) return std::nullopt;
    return it->second;
}

std::optional<Challenge> DailyRecord::Today() {
    KeepPending();
    return Find(today_);
}

void DailyRecord::AwaitToday(std::unique_ptr<PendingChallenge> pending) {
    pending_ = std::move(pending);
}

void DailyRecord::EndFrame() {
    // Ready is asked first so that the frame does not stall in Take.
    if (pending_ && pending_->Ready()) KeepPending();
}

void DailyRecord::KeepPending() {
    if (!pending_) return;
    std::string error;
    const std::optional<Challenge> picked = pending_->Take(error);
    pending_.reset();
    if (!error.empty()) log_.Error("daily challenge: " + error + "; no challenge today");
    if (picked) Put(*picked);
}

void DailyRecord::Put(const Challenge& challenge) {
    // A day already kept, perhaps as won, must not be overwritten by a later pick.
    if (days_.count(challenge.day.Key())) return;
    days_.emplace(challenge.day.Key(), challenge);
    Save(challenge);
}

void DailyRecord::MarkWon(const CalendarDay& day) {
    const auto it = days_.find(day.Key());
    if (it == days_.end() || it->second.won) return;
    it->second.won = true;
    Save(it->second);
}

int DailyRecord::Streak() const {
    auto won = [this](const CalendarDay& d) {
        const auto it = days_.find(d.Key());
        return it != days_.end() && it->second.won;
    };
    // With today still open and the two days before it won, counting starts yesterday and gives 2;
    // winning today makes it 3.
    CalendarDay day = won(today_) ? today_ : today_.Previous();
    int streak = 0;
    while (won(day)) {
        ++streak;
        day = day.Previous();
    }
    return streak;
}

std::vector<int> DailyRecord::WonDaysOf(int year, int month) const {
    std::vector<int> out;
    for (const auto& [key, c] : days_)
        if (c.won && c.day.year == year && c.day.month == month) out.push_back(c.day.day);
    return out;
}

void DailyRecord::Save(const Challenge& challenge) {
    if (table_) table_->Put(challenge.day.Key(), challenge.ToJson().dump());
}
