// The analytics events and ad-revenue records of the desktop build, appended to two
// tables of the player's store file (progress.db) so they can be read with any SQLite
// tool:
//   analytics_events(id, name, parameters /* JSON object */, game_time, logged_at)
//   ad_revenue(id, source, revenue, currency, network, unit, placement, logged_at)
// `logged_at` is UTC wall time, ISO 8601. Each append is its own committed transaction.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qb {

class EventTable {
  public:
    struct Revenue {
        std::string source;
        double revenue = 0.0;
        std::string currency;
        std::string network;
        std::string unit;
        std::string placement;
    };
    struct Row {
        std::string name;
        std::string parameters;
        double gameTime = 0.0;
    };
    using ErrorHandler = std::function<void(const std::string&)>;

    /// Opens the tables in <folder>/progress.db (creating them). Null, with `error` set,
    /// when the file cannot be opened.
    static std::unique_ptr<EventTable> Open(const std::filesystem::path& folder,
                                            std::string& error);
    ~EventTable();
    EventTable(const EventTable&) = delete;
    EventTable& operator=(const EventTable&) = delete;

    /// A failed append is reported here (and lost); until set, to stderr.
    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

    void Append(const std::string& name, const std::string& parametersJson, double gameTime);
    void AppendRevenue(const Revenue& record);
    /// Every event row, oldest first (for tests and tools).
    std::vector<Row> Events() const;
    std::vector<Revenue> Revenues() const;

  private:
    EventTable(sqlite3* db, sqlite3_stmt* event, sqlite3_stmt* revenue, std::string file);
    void Fail(const std::string& what) const;

    sqlite3* db_;
    sqlite3_stmt* insertEvent_;
    sqlite3_stmt* insertRevenue_;
    std::string file_;
    ErrorHandler onError_;
};

}  // namespace qb
