/*
 * These tests cover what only the SQLite store has to keep: data on disk across a close, a process
 * death, a damaged file or an interrupted batch of writes. Each works in temporary folders and
 * reopens the store to see what was really kept. Process death is played by a forked child that
 * leaves through _exit, so no destructor can finish the work. Damage is made by writing the bytes
 * of progress.db directly or by editing it through the SQLite library while no store has it open.
 */
#include "platform/storage/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "TestTempFolder.h"

namespace {

using qb::SqliteStore;
using qb::test::ReadBytes;
using qb::test::TempFolder;
using Kind = qb::KeyValueStore::Kind;

// For opens that must go without complaint. Open can return a store together with an error text,
// so both are checked; a test that expects trouble calls Open itself.
std::unique_ptr<SqliteStore> OpenClean(const std::filesystem::path& folder) {
    auto opened = SqliteStore::Open(folder);
    EXPECT_EQ(opened.error, "");
    EXPECT_NE(opened.store, nullptr);
    return std::move(opened.store);
}

TEST(SqliteStore, ValuesSurviveCloseAndReopen) {
    TempFolder tmp;
    // None of these folders exists yet, so Open has to create the whole chain.
    const auto folder = tmp.Path() / "not" / "yet" / "there";
    {
        // The scope closes the first store before the second one opens the same file.
        auto store = OpenClean(folder);
        store->SetInt("Gold", 250);
        store->SetString("LevelStar", R"({"1":[3,0]})");
        store->SetString("FirstRate", "done");
        store->SetInt("Sound", 1);
        store->DeleteKey("FirstRate");
        store->SetString("Sound", "now a string");
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "progress.db"));

    auto store = OpenClean(folder);
    const std::vector<qb::KeyValueStore::Entry> expected = {
        {"Gold", Kind::Int, 250, ""},
        {"LevelStar", Kind::String, 0, R"({"1":[3,0]})"},
        {"Sound", Kind::String, 0, "now a string"},
    };
    EXPECT_EQ(store->All(), expected);
}

// Runs `body` on the folder's store in a child process that ends with _exit(0) when the
// body returns (no destructor, no close, no checkpoint); true when it did.
bool DiesAfter(const std::filesystem::path& folder, const std::function<void(SqliteStore&)>& body) {
    // The child opens its own store after the fork, so no SQLite connection is carried across it.
    // An exit code of 2 means that the open failed, and a child killed by a signal also counts as
    // false.
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        auto opened = SqliteStore::Open(folder);
        if (!opened.store) _exit(2);
        body(*opened.store);
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each set must have reached the file by the time it returns, since nothing later in the child
// gets a chance to write it.
TEST(SqliteStore, SetIsKeptWhenTheProcessDiesWithoutClosing) {
    TempFolder tmp;
    ASSERT_TRUE(DiesAfter(tmp.Path(), [](SqliteStore& store) {
        store.SetInt("Gold", 99);
        store.SetString("SkinData", "[]");
    }));

    auto store = OpenClean(tmp.Path());
    EXPECT_EQ(store->GetInt("Gold", 0), 99);
    EXPECT_EQ(store->GetString("SkinData", ""), "[]");
}

// Writes a real store with enough rows to span several pages, then closes it.
std::string ValidDatabaseBytes(const std::filesystem::path& folder) {
    {
        // 300 values of 100 bytes make over 30,000 bytes, more than seven pages of 4096. The scope
        // closes the store before the file is read.
        auto store = OpenClean(folder);
        for (int i = 0; i < 300; ++i) {
            store->SetString("key" + std::to_string(i), std::string(100, 'x'));
        }
    }
    return ReadBytes(folder / "progress.db");
}

// The first 4096 bytes, with the file header, stay intact, so the file still looks like a database
// at its start; up to three pages after it, bytes 4096 to 16383, are overwritten.
std::string TrashPagesAfterTheFirst(std::string bytes) {
    for (size_t i = 4096; i < bytes.size() && i < 4 * 4096; ++i)
        bytes[i] = '\xAB';
    return bytes;
}

// A sound SQLite file whose kv table has other columns than the store's, so the mismatch lies in
// the schema and not in damaged bytes.
std::string ForeignDatabase(const std::filesystem::path& folder) {
    const auto file = folder / "foreign.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(file);
}

TEST(SqliteStore, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    TempFolder scratch;
    const std::string valid = ValidDatabaseBytes(scratch.Path());
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a database at all", std::string(5000, 'z')},
        {"truncated header", valid.substr(0, 50)},
        {"pages overwritten", TrashPagesAfterTheFirst(valid)},
        {"someone else's kv table", ForeignDatabase(scratch.Path())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const auto file = tmp.Write("progress.db", c.bytes);
        const auto aside1 = tmp.Path() / "progress.db.corrupt-1";

        auto opened = SqliteStore::Open(tmp.Path());
        ASSERT_NE(opened.store, nullptr) << opened.error;
        // The open succeeds and still fills the error text, which names both the damaged file and
        // the place it was moved to.
        EXPECT_NE(opened.error.find(file.string()), std::string::npos) << opened.error;
        EXPECT_NE(opened.error.find(aside1.string()), std::string::npos) << opened.error;
        EXPECT_TRUE(ReadBytes(aside1) == c.bytes);  // kept byte for byte, not deleted

        EXPECT_TRUE(opened.store->All().empty());
        opened.store->SetInt("Gold", 5);
        // The store is closed before the file is opened again; OpenClean then also proves that the
        // fresh file raises no second complaint.
        opened.store.reset();
        EXPECT_EQ(OpenClean(tmp.Path())->GetInt("Gold", 0), 5);

        // A second damage does not overwrite the first file set aside.
        tmp.Write("progress.db", c.bytes);
        // The name ending in -1 is taken by now, so the second damaged file gets -2.
        opened = SqliteStore::Open(tmp.Path());
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_TRUE(ReadBytes(aside1) == c.bytes);
        EXPECT_TRUE(ReadBytes(tmp.Path() / "progress.db.corrupt-2") == c.bytes);
    }
}

TEST(SqliteStore, UnusableFolderGivesNoStoreAndNamesThePath) {
    TempFolder tmp;
    // A plain file stands where a parent folder would be needed, so the folder below it cannot be
    // created.
    const auto blocker = tmp.Write("file", "x");
    auto opened = SqliteStore::Open(blocker / "data");
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.error.find((blocker / "data").string()), std::string::npos) << opened.error;

    EXPECT_EQ(SqliteStore::Open("").store, nullptr);
}

// A number beyond 32 bits can only be written by hand: it reads as the nearest 32-bit
// value and the read says so, rather than the key seeming absent.
TEST(SqliteStore, AnIntegerBeyond32BitsReadsClampedAndIsReported) {
    TempFolder tmp;
    { OpenClean(tmp.Path())->SetInt("Gold", 1); }
    // The row is changed through SQLite itself because SetInt takes no number this large; the
    // store was closed on the line before.
    sqlite3* db = nullptr;
    sqlite3_open((tmp.Path() / "progress.db").string().c_str(), &db);
    sqlite3_exec(db, "UPDATE kv SET ivalue = 9999999999 WHERE key = 'Gold'", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    auto store = OpenClean(tmp.Path());
    std::string reported;
    // The handler is set before the read because the clamping is reported when the value is read.
    store->SetErrorHandler([&](const std::string& text) { reported = text; });
    // 9999999999 is above 2147483647, so the read gives that upper limit and not the default 0.
    EXPECT_EQ(store->GetInt("Gold", 0), INT32_MAX);
    EXPECT_NE(reported.find("'Gold' holds 9999999999, beyond a 32-bit integer"), std::string::npos)
        << reported;
}

// Writes made together are kept together: a process that dies inside leaves none.
TEST(SqliteStore, WritesMadeAtomicallyAreKeptAllOrNone) {
    TempFolder tmp;
    ASSERT_TRUE(DiesAfter(tmp.Path(), [](SqliteStore& store) {
        store.Atomically([&] {
            store.SetInt("Stars", 3);
            // A nested call joins the batch around it, and both values are kept once the outer
            // call has returned.
            store.Atomically([&] { store.SetInt("GoldOwed", 20); });
        });
        store.Atomically([&] {
            store.SetInt("Gold", 20);
            // This is also exit code 0, so DiesAfter returns true although the body never returns.
            _exit(0);  // dies before the commit
        });
    }));
    // Opening the file again drops the unfinished batch: Gold is absent, while the finished one
    // before it is intact.
    auto store = OpenClean(tmp.Path());
    EXPECT_EQ(store->GetInt("Stars", 0), 3);
    EXPECT_EQ(store->GetInt("GoldOwed", 0), 20);
    EXPECT_FALSE(store->HasKey("Gold"));
}

}  // namespace
