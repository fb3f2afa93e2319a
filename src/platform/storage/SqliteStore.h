// The player's key/value store on disk: one SQLite file in the data folder, every change
// committed and synced before the call returns, so a crash loses nothing already set.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qb {

class SqliteStore final : public KeyValueStore {
  public:
    static constexpr const char* kFileName = "progress.db";

    /// Result of Open. `error` is empty when all went well. When the old file was damaged
    /// it has been moved aside to progress.db.corrupt-<n> (never deleted), `store` is a
    /// fresh, empty store, `movedAside` names the kept copy and `error` says so for the
    /// caller to log. A sound file that cannot be written (a read-only file or folder) is
    /// opened read-only instead: `readOnly` is set, `error` says why, and every write
    /// fails. When no store could be opened at all, `store` is null and `error` says why.
    struct Opened {
        std::unique_ptr<SqliteStore> store;
        std::string error;
        bool readOnly = false;
        std::filesystem::path movedAside;
    };

    /// Opens or creates <folder>/progress.db, creating the folder if needed.
    static Opened Open(const std::filesystem::path& folder);
    /// The string under `key` of <folder>/progress.db, read without writing or repairing
    /// anything; "" when the file, the key or a string there is missing.
    static std::string PeekString(const std::filesystem::path& folder, std::string_view key);

    /// Receives the text of a failed read or write (the file name comes first). Reads that
    /// fail return the default, writes that fail are lost, so the game must log these.
    /// Until one is set, messages go to stderr.
    using ErrorHandler = std::function<void(const std::string&)>;
    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

    const std::filesystem::path& File() const { return file_; }

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t fallback) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> All() const override;
    /// One transaction, committed and synced when the outermost call returns.
    void Atomically(const std::function<void()>& writes) override;

  private:
    struct Statements {
        sqlite3_stmt* get = nullptr;
        sqlite3_stmt* put = nullptr;
        sqlite3_stmt* remove = nullptr;
        sqlite3_stmt* removeAll = nullptr;
        sqlite3_stmt* all = nullptr;
    };

    struct Attempt;

    SqliteStore(std::filesystem::path file, sqlite3* db, Statements statements);
    /// readOnly: opens the file as it stands, never writing to it or beside it.
    static Attempt TryOpen(const std::filesystem::path& file, bool readOnly);

    /// Reads a key's row; false when absent, malformed or unreadable (reported).
    bool Lookup(std::string_view key, Entry& out) const;
    /// Steps a write statement to completion and resets it; reports a failure.
    void RunWrite(sqlite3_stmt* statement, std::string_view what) const;
    void Report(std::string_view what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    Statements statements_;
    ErrorHandler onError_;
    int transactionDepth_ = 0;
};

}  // namespace qb
