#include "platform/storage/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <system_error>

namespace qb {

namespace {

constexpr int kKindInt = 0;
constexpr int kKindString = 1;

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// Busy and out-of-memory are passing conditions of this run, a full disk is not the
// file's fault, and neither is a file or folder this run may not write: none of them
// justify moving the player's file aside.
bool IsFileFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return false;
        default:
            return true;
    }
}

// A file that cannot be written, or whose folder cannot take the log files beside it.
bool IsAccessFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// "file:" URI of a path, so that query parameters can be added.
std::string FileUri(const std::filesystem::path& p) {
    std::string out = "file:";
    for (const char c : p.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

void BindKey(sqlite3_stmt* st, int index, std::string_view key) {
    // SQLITE_TRANSIENT: the view may not outlive the call, so SQLite copies it.
    sqlite3_bind_text(st, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    const int bytes = sqlite3_column_bytes(st, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// Reads the current row of (kind, ivalue, svalue) starting at `first`. A row that does
// not hold a well-formed value of a known kind (only possible if the file was edited by
// hand) yields false and is treated as absent.
// A stored integer beyond 32 bits reads as the nearest 32-bit value and sets `clamped`.
bool ReadRow(sqlite3_stmt* st, int first, KeyValueStore::Entry& out, bool* clamped = nullptr) {
    const int kind = sqlite3_column_int(st, first);
    if (kind == kKindInt) {
        if (sqlite3_column_type(st, first + 1) != SQLITE_INTEGER) return false;
        const sqlite3_int64 v = sqlite3_column_int64(st, first + 1);
        const sqlite3_int64 lo = std::numeric_limits<int32_t>::min();
        const sqlite3_int64 hi = std::numeric_limits<int32_t>::max();
        if (clamped) *clamped = v < lo || v > hi;
        out.kind = KeyValueStore::Kind::Int;
        out.intValue = static_cast<int32_t>(std::clamp(v, lo, hi));
        out.stringValue.clear();
        return true;
    }
    if (kind == kKindString) {
        if (sqlite3_column_type(st, first + 2) == SQLITE_NULL) return false;
        out.kind = KeyValueStore::Kind::String;
        out.intValue = 0;
        out.stringValue = ColumnText(st, first + 2);
        return true;
    }
    return false;
}

void FinalizeEach(std::initializer_list<sqlite3_stmt**> statements) {
    for (sqlite3_stmt** st : statements) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

SqliteStore::Opened NoStore(std::string error) {
    SqliteStore::Opened opened;
    opened.error = std::move(error);
    return opened;
}

}  // namespace

struct SqliteStore::Attempt {
    enum class Status { Ok, Damaged, Failed } status = Status::Failed;
    sqlite3* db = nullptr;
    Statements statements;
    std::string why;
    bool accessFault = false;  // failed only because the file or folder cannot be written
    bool readOnly = false;     // opened, but SQLite found the file read-only
};

SqliteStore::Attempt SqliteStore::TryOpen(const std::filesystem::path& file, bool readOnly) {
    Attempt a;
    const bool existed = Exists(file);
    auto fail = [&](int rc, std::string why) {
        FinalizeEach({&a.statements.get, &a.statements.put, &a.statements.remove,
                      &a.statements.removeAll, &a.statements.all});
        sqlite3_close_v2(a.db);
        a.db = nullptr;
        a.status = existed && IsFileFault(rc) ? Attempt::Status::Damaged : Attempt::Status::Failed;
        a.accessFault = IsAccessFault(rc);
        a.why = std::move(why);
        return a;
    };
    auto message = [&](int rc) {
        return std::string(a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc));
    };

    // Read-only, the file is taken as immutable: SQLite then needs no lock or shared-memory
    // file beside it, which a read-only folder could not hold.
    int rc = readOnly ? sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &a.db,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                      : sqlite3_open_v2(file.string().c_str(), &a.db,
                                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, message(rc));
    // SQLite falls back to reading a file it may not write; every later write would fail.
    if (!readOnly && sqlite3_db_readonly(a.db, "main") == 1)
        return fail(SQLITE_READONLY, "file is read-only");
    sqlite3_busy_timeout(a.db, 2000);

    // Nothing below writes to the file until it has passed the checks, so a damaged file
    // is moved aside exactly as it was found. The first statement reads the header, so a
    // file that is not a database fails here. The file is small, so a full structural
    // check on every start is cheap, and it finds damage now rather than as lost reads in
    // the middle of a game.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(a.db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, message(rc));
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    const std::string stepError = message(rc);
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc, stepError);
    if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + verdict);

    // An existing kv table of another shape makes the statements fail to prepare, which
    // marks the file as not ours.
    sqlite3_stmt* probe = nullptr;
    rc =
        sqlite3_prepare_v2(a.db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'",
                           -1, &probe, nullptr);
    if (rc != SQLITE_OK) return fail(rc, message(rc));
    rc = sqlite3_step(probe);
    const bool hasTable = rc == SQLITE_ROW;
    const std::string probeError = message(rc);
    sqlite3_finalize(probe);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, probeError);
    auto prepareAll = [&]() {
        const std::pair<sqlite3_stmt**, const char*> sql[] = {
            {&a.statements.get, "SELECT kind, ivalue, svalue FROM kv WHERE key = ?1"},
            {&a.statements.put,
             "INSERT OR REPLACE INTO kv(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4)"},
            {&a.statements.remove, "DELETE FROM kv WHERE key = ?1"},
            {&a.statements.removeAll, "DELETE FROM kv"},
            {&a.statements.all, "SELECT key, kind, ivalue, svalue FROM kv ORDER BY key"},
        };
        for (const auto& [target, text] : sql) {
            const int prc =
                sqlite3_prepare_v3(a.db, text, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
            if (prc != SQLITE_OK) return prc;
        }
        return SQLITE_OK;
    };
    if (!hasTable && readOnly) return fail(SQLITE_READONLY, "no progress table to read");
    if (!hasTable) {
        rc = sqlite3_exec(a.db,
                          "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, "
                          "svalue TEXT)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, message(rc));
    }
    rc = prepareAll();
    if (rc != SQLITE_OK) return fail(rc, "not a progress store: " + message(rc));

    // WAL with synchronous=FULL syncs the log on every commit: a set survives a crash or a
    // power cut once it has returned. SQLite keeps a rollback journal where WAL is not
    // supported, which is durable with FULL as well.
    if (!readOnly) {
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
            rc = sqlite3_exec(a.db, pragma, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc, message(rc));
        }
    }
    a.readOnly = readOnly;
    a.status = Attempt::Status::Ok;
    return a;
}

std::string SqliteStore::PeekString(const std::filesystem::path& folder, std::string_view key) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    Attempt a = TryOpen(file, true);
    if (a.status != Attempt::Status::Ok || !a.db) return {};
    SqliteStore store(file, a.db, a.statements);
    store.SetErrorHandler([](const std::string&) {});
    return store.GetString(key, "");
}

SqliteStore::Opened SqliteStore::Open(const std::filesystem::path& folder) {
    if (folder.empty()) return NoStore("no data folder given");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return NoStore(folder.string() + ": could not create the data folder: " + ec.message());

    const std::filesystem::path file = folder / kFileName;
    Attempt a = TryOpen(file, false);
    if (a.status == Attempt::Status::Failed && a.accessFault && Exists(file)) {
        // Sound but not writable: the player's progress is shown, and nothing is lost.
        const std::string why = a.why;
        a = TryOpen(file, true);
        if (a.status == Attempt::Status::Ok) {
            Opened opened;
            opened.store.reset(new SqliteStore(file, a.db, a.statements));
            opened.error = file.string() + ": cannot be written (" + why +
                           "); opened read-only, progress is not saved";
            opened.readOnly = true;
            return opened;
        }
    }
    if (a.status == Attempt::Status::Failed)
        return NoStore(file.string() + ": could not open: " + a.why);

    std::string error;
    std::filesystem::path movedAside;
    if (a.status == Attempt::Status::Damaged) {
        // Keep the damaged file (and its log, which belongs to it) for recovery by hand.
        int n = 1;
        while (Exists(WithSuffix(file, ".corrupt-" + std::to_string(n))) ||
               Exists(WithSuffix(file, ".corrupt-" + std::to_string(n) + "-wal"))) {
            ++n;
        }
        const std::filesystem::path aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            return NoStore(file.string() + ": damaged or unreadable (" + a.why +
                           ") and could not be moved aside: " + ec.message());
        }
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            const std::filesystem::path from = WithSuffix(file, companion);
            if (!Exists(from)) continue;
            std::filesystem::rename(from, WithSuffix(aside, companion), ec);
            // A stale companion left beside the fresh file could be read into it.
            if (ec) std::filesystem::remove(from, ec);
        }
        error = file.string() + ": damaged or unreadable (" + a.why + "); moved it to " +
                aside.string() + " and started a fresh store";
        movedAside = aside;
        a = TryOpen(file, false);
        if (a.status != Attempt::Status::Ok)
            return NoStore(error + ", which could not be opened either: " + a.why);
    }
    Opened opened;
    opened.store.reset(new SqliteStore(file, a.db, a.statements));
    opened.error = std::move(error);
    opened.movedAside = std::move(movedAside);
    return opened;
}

SqliteStore::SqliteStore(std::filesystem::path file, sqlite3* db, Statements statements)
    : file_(std::move(file)), db_(db), statements_(statements) {}

SqliteStore::~SqliteStore() {
    FinalizeEach({&statements_.get, &statements_.put, &statements_.remove, &statements_.removeAll,
                  &statements_.all});
    sqlite3_close_v2(db_);
}

void SqliteStore::Report(std::string_view what) const {
    std::string text = file_.string() + ": " + std::string(what) + ": " + sqlite3_errmsg(db_);
    if (onError_) {
        onError_(text);
    } else {
        std::cerr << "error: " << text << '\n';
    }
}

void SqliteStore::RunWrite(sqlite3_stmt* st, std::string_view what) const {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) Report(what);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

bool SqliteStore::Lookup(std::string_view key, Entry& out) const {
    sqlite3_stmt* st = statements_.get;
    BindKey(st, 1, key);
    const int rc = sqlite3_step(st);
    bool clamped = false;
    const bool found = rc == SQLITE_ROW && ReadRow(st, 0, out, &clamped);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("could not read '" + std::string(key) + "'");
    if (clamped) {
        const std::string text = file_.string() + ": '" + std::string(key) + "' holds " +
                                 std::to_string(sqlite3_column_int64(st, 1)) +
                                 ", beyond a 32-bit integer; read as " +
                                 std::to_string(out.intValue);
        if (onError_) {
            onError_(text);
        } else {
            std::cerr << "error: " << text << '\n';
        }
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return found;
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t fallback) const {
    Entry e;
    return Lookup(key, e) && e.kind == Kind::Int ? e.intValue : fallback;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
    Entry e;
    return Lookup(key, e) && e.kind == Kind::String ? e.stringValue : std::string(fallback);
}

bool SqliteStore::HasKey(std::string_view key) const {
    Entry e;
    return Lookup(key, e);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    sqlite3_stmt* st = statements_.put;
    BindKey(st, 1, key);
    sqlite3_bind_int(st, 2, kKindInt);
    sqlite3_bind_int64(st, 3, value);
    sqlite3_bind_null(st, 4);
    RunWrite(st, "could not write '" + std::string(key) + "'");
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* st = statements_.put;
    BindKey(st, 1, key);
    sqlite3_bind_int(st, 2, kKindString);
    sqlite3_bind_null(st, 3);
    sqlite3_bind_text(st, 4, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    RunWrite(st, "could not write '" + std::string(key) + "'");
}

void SqliteStore::DeleteKey(std::string_view key) {
    BindKey(statements_.remove, 1, key);
    RunWrite(statements_.remove, "could not delete '" + std::string(key) + "'");
}

void SqliteStore::DeleteAll() {
    RunWrite(statements_.removeAll, "could not delete all keys");
}

std::vector<KeyValueStore::Entry> SqliteStore::All() const {
    std::vector<Entry> out;
    sqlite3_stmt* st = statements_.all;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Entry e;
        e.key = ColumnText(st, 0);
        if (ReadRow(st, 1, e)) out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) Report("could not list the keys");
    sqlite3_reset(st);
    return out;
}

void SqliteStore::Atomically(const std::function<void()>& writes) {
    if (transactionDepth_ > 0) {
        writes();
        return;
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Without a transaction the writes still go in, one commit each.
        Report("could not begin a transaction");
        writes();
        return;
    }
    ++transactionDepth_;
    try {
        writes();
    } catch (...) {
        --transactionDepth_;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    --transactionDepth_;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Report("could not commit");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

}  // namespace qb
