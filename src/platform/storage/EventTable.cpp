/*
 * Stores analytics events and ad revenue in two SQLite tables. Open creates the tables, prepares
 * one insert statement for each and hands the connection and both statements to the EventTable,
 * which owns them until its destructor. The append methods reuse those statements through a bind,
 * step, reset cycle, while the read methods prepare a query for each call. Failures after opening
 * go through Fail to the handler or stderr.
 */
#include "platform/storage/EventTable.h"

#include <sqlite3.h>

#include <iostream>

namespace qb {

namespace {

// Safe to run on each opening, since existing tables are left as they are; a changed column here
// would therefore not reach a file that already has the table. The inserts omit id and logged_at,
// which SQLite fills in.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_events("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, parameters TEXT NOT NULL,"
    " game_time REAL NOT NULL,"
    " logged_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')));"
    "CREATE TABLE IF NOT EXISTS ad_revenue("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, source TEXT NOT NULL, revenue REAL NOT NULL,"
    " currency TEXT NOT NULL, network TEXT NOT NULL, unit TEXT NOT NULL,"
    " placement TEXT NOT NULL,"
    " logged_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')));";

void BindText(sqlite3_stmt* st, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so text need not outlive the call. An empty
    // string is bound as empty text, not NULL, and so satisfies the NOT NULL columns.
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Text(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    // The byte count is asked for after the text, so it measures the UTF-8 form just fetched; a
    // NULL column becomes an empty string.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column)))
                : std::string();
}

}  // namespace

std::unique_ptr<EventTable> EventTable::Open(const std::filesystem::path& folder,
                                             std::string& error) {
    const std::string file = (folder / "progress.db").string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed; db is null only when SQLite could not allocate one, and closing null does
        // nothing.
        error = file + ": cannot open the event tables: " + (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return nullptr;
    }
    // Lets a statement wait up to 2000 ms for another connection's lock on the file before it
    // fails as busy.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* event = nullptr;
    sqlite3_stmt* revenue = nullptr;
    char* message = nullptr;
    // The order matters: an insert can only be prepared once its table exists, and the first
    // failure skips the remaining steps.
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO analytics_events(name, parameters, game_time) "
                           "VALUES(?, ?, ?)",
                           -1, &event, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO ad_revenue(source, revenue, currency, network, unit, "
                           "placement) VALUES(?, ?, ?, ?, ?, ?)",
                           -1, &revenue, nullptr) != SQLITE_OK) {
        // Only sqlite3_exec fills message; after a failed prepare the text comes from the
        // connection, so it must be read before the cleanup below.
        error = file + ": cannot create the event tables: " +
                (message ? std::string(message) : std::string(sqlite3_errmsg(db)));
        sqlite3_free(message);
        // Statements that were never prepared are still null, which sqlite3_finalize accepts, so
        // one cleanup path serves all three failures.
        sqlite3_finalize(event);
        sqlite3_finalize(revenue);
        sqlite3_close(db);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<EventTable>(new EventTable(db, event, revenue, file));
}

EventTable::EventTable(sqlite3* db, sqlite3_stmt* event, sqlite3_stmt* revenue, std::string file)
    : db_(db), insertEvent_(event), insertRevenue_(revenue), file_(std::move(file)) {}

EventTable::~EventTable() {
    // The statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    sqlite3_finalize(insertEvent_);
    sqlite3_finalize(insertRevenue_);
    sqlite3_close(db_);
}

// Call it straight after the failing SQLite call: sqlite3_errmsg describes the latest one on db_,
// and another call could replace the text.
void EventTable::Fail(const std::string& what) const {
    const std::string text = file_ + ": " + what + ": " + sqlite3_errmsg(db_);
    if (onError_) {
        onError_(text);
    } else {
        std::cerr << text << '\n';
    }
}

void EventTable::Append(const std::string& name, const std::string& parametersJson,
                        double gameTime) {
    BindText(insertEvent_, 1, name);
    BindText(insertEvent_, 2, parametersJson);
    sqlite3_bind_double(insertEvent_, 3, gameTime);
    if (sqlite3_step(insertEvent_) != SQLITE_DONE) Fail("event '" + name + "' not saved");
    // Runs after a failure as well, since a stepped statement must be reset before it can be bound
    // again; clearing the bindings then drops the copied texts.
    sqlite3_reset(insertEvent_);
    sqlite3_clear_bindings(insertEvent_);
}

void EventTable::AppendRevenue(const Revenue& r) {
    // Parameter numbers start at 1 and follow the column list of the insert prepared in Open, so
    // both must change together.
    BindText(insertRevenue_, 1, r.source);
    sqlite3_bind_double(insertRevenue_, 2, r.revenue);
    BindText(insertRevenue_, 3, r.currency);
    BindText(insertRevenue_, 4, r.network);
    BindText(insertRevenue_, 5, r.unit);
    BindText(insertRevenue_, 6, r.placement);
    if (sqlite3_step(insertRevenue_) != SQLITE_DONE) Fail("ad revenue not saved");
    sqlite3_reset(insertRevenue_);
    sqlite3_clear_bindings(insertRevenue_);
}

std::vector<EventTable::Row> EventTable::Events() const {
    std::vector<Row> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT name, parameters, game_time FROM analytics_events ORDER BY id",
                           -1, &st, nullptr) != SQLITE_OK) {
        Fail("cannot read the events");
        return rows;
    }
    // Result columns count from 0, unlike the bound parameters, and follow the SELECT list.
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back({Text(st, 0), Text(st, 1), sqlite3_column_double(st, 2)});
    sqlite3_finalize(st);
    return rows;
}

std::vector<EventTable::Revenue> EventTable::Revenues() const {
    std::vector<Revenue> rows;
    sqlite3_stmt* st = nullptr;
    // The SELECT list, the column numbers below and the field order of Revenue have to agree,
    // because the rows are built by position.
    if (sqlite3_prepare_v2(db_,
                           "SELECT source, revenue, currency, network, unit, placement "
                           "FROM ad_revenue ORDER BY id",
                           -1, &st, nullptr) != SQLITE_OK) {
        Fail("cannot read the ad revenue");
        return rows;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back({Text(st, 0), sqlite3_column_double(st, 1), Text(st, 2), Text(st, 3),
                        Text(st, 4), Text(st, 5)});
    sqlite3_finalize(st);
    return rows;
}

}  // namespace qb
