/*
 * Keeps numbered texts in one table through an SQLite connection of its own, which Open makes and
 * the destructor closes. Put and All each prepare, step and finalize their own statement, so none
 * is left open between calls. Errors while opening go back through the string argument; later ones
 * pass through Fail.
 */
#include "platform/storage/TextTable.h"

#include <sqlite3.h>

#include <iostream>

namespace qb {

std::unique_ptr<TextTable> TextTable::Open(const std::filesystem::path& folder,
                                           const std::string& name, std::string& error) {
    const std::string file = (folder / "progress.db").string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error =
            file + ": cannot open table " + name + ": " + (db ? sqlite3_errmsg(db) : "no memory");
        // A failed open can still yield a handle, which holds the message and must be closed, so
        // the text is copied first. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    const std::string schema = "CREATE TABLE IF NOT EXISTS " + name +
                               "(key INTEGER PRIMARY KEY, text TEXT NOT NULL,"
                               " saved_at TEXT NOT NULL DEFAULT"
                               " (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')))";
    char* message = nullptr;
    if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = file + ": cannot create table " + name + ": " +
                (message ? std::string(message) : std::string(sqlite3_errmsg(db)));
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<TextTable>(new TextTable(db, name, file + " table " + name));
}

TextTable::TextTable(sqlite3* db, std::string name, std::string where)
    : db_(db), name_(std::move(name)), where_(std::move(where)) {}

TextTable::~TextTable() {
    sqlite3_close(db_);
}

void TextTable::Fail(const std::string& what) const {
    // SQLite's message describes the latest call on this connection, so call Fail before any other
    // SQLite call.
    const std::string text = where_ + ": " + what + ": " + sqlite3_errmsg(db_);
    if (onError_) {
        onError_(text);
    } else {
        std::cerr << text << "\n";
    }
}

void TextTable::Put(int key, const std::string& text) {
    // Replacing deletes the old row and inserts a new one, so saved_at, left out here, takes its
    // default again and shows the latest Put. A table name cannot be a bound parameter, hence the
    // concatenation.
    const std::string sql = "INSERT OR REPLACE INTO " + name_ + "(key, text) VALUES(?, ?)";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        Fail("cannot write row " + std::to_string(key));
        return;
    }
    sqlite3_bind_int(st, 1, key);
    sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) Fail("cannot write row " + std::to_string(key));
    sqlite3_finalize(st);
}

std::map<int, std::string> TextTable::All() const {
    std::map<int, std::string> rows;
    const std::string sql = "SELECT key, text FROM " + name_ + " ORDER BY key";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        Fail("cannot read");
        return rows;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        rows[sqlite3_column_int(st, 0)] =
            text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 1))) : "";
    }
    // A read that breaks off midway is reported, yet the rows gathered so far are still returned.
    if (rc != SQLITE_DONE) Fail("cannot read");
    sqlite3_finalize(st);
    return rows;
}

}  // namespace qb
