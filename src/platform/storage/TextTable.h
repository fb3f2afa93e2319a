// A table of texts keyed by a whole number in the player's store file (progress.db),
// readable with any SQLite tool: <name>(key INTEGER PRIMARY KEY, text, saved_at). The
// game keeps the last won attempt of each level in one ("won_attempts"). Each write is its
// own committed transaction; a failed one is reported and lost.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace qb {

class TextTable {
  public:
    using ErrorHandler = std::function<void(const std::string&)>;

    /// Opens (creating) table `name` in <folder>/progress.db; null with `error` set when it
    /// cannot. `name` is the program's own, never outside input.
    static std::unique_ptr<TextTable> Open(const std::filesystem::path& folder,
                                           const std::string& name, std::string& error);
    ~TextTable();
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    /// Failed writes and reads are reported here; until set, to stderr.
    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

    void Put(int key, const std::string& text);
    /// Every row, by key.
    std::map<int, std::string> All() const;
    /// Where the table lives, for messages: "<file> table <name>".
    const std::string& where() const { return where_; }

  private:
    TextTable(sqlite3* db, std::string name, std::string where);
    void Fail(const std::string& what) const;

    sqlite3* db_;
    std::string name_;
    std::string where_;
    ErrorHandler onError_;
};

}  // namespace qb
