// Behaviour every store shares, run against the memory store and the SQLite store alike.
#include <gtest/gtest.h>

#include <limits>

#include "TestTempFolder.h"
#include "platform/storage/MemoryStore.h"
#include "platform/storage/SqliteStore.h"

namespace {

using qb::KeyValueStore;
using Kind = KeyValueStore::Kind;

// Both factories offer the same Make(), which is all the typed fixture needs from them.
struct MemoryFactory {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<qb::MemoryStore>(); }
};

struct SqliteFactory {
    // The folder belongs to the factory because it has to exist for as long as the store made in
    // it.
    qb::test::TempFolder folder;
    std::unique_ptr<KeyValueStore> Make() {
        auto opened = qb::SqliteStore::Open(folder.Path());
        EXPECT_EQ(opened.error, "");
        return std::move(opened.store);
    }
};

template <typename Factory>
class KeyValueStoreTest : public ::testing::Test {
  protected:
    // The order of these two members matters: the store is built by calling the factory, and
    // members are destroyed in reverse, so the store closes before its folder is removed.
    Factory factory;
    std::unique_ptr<KeyValueStore> store = factory.Make();
};

using Factories = ::testing::Types<MemoryFactory, SqliteFactory>;
// Each TYPED_TEST below runs once per factory, with a new store every time.
TYPED_TEST_SUITE(KeyValueStoreTest, Factories);

TYPED_TEST(KeyValueStoreTest, KindsAreKeptApartAndReplaceEachOther) {
    // The base class depends on the template parameter, so store is found only through this->.
    KeyValueStore& s = *this->store;
    EXPECT_EQ(s.GetInt("Gold", 7), 7);
    EXPECT_FALSE(s.HasKey("Gold"));

    for (int32_t v :
         {0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        s.SetInt("Gold", v);
        EXPECT_EQ(s.GetInt("Gold", 7), v);
    }
    // Asking for the wrong kind gives the default even though the key exists.
    EXPECT_EQ(s.GetString("Gold", "none"), "none");
    EXPECT_TRUE(s.HasKey("Gold"));

    // A string set on an int key turns it into a string key; no conversion either way.
    s.SetString("Gold", "12");
    EXPECT_EQ(s.GetInt("Gold", 7), 7);
    EXPECT_EQ(s.GetString("Gold", "none"), "12");
    s.SetInt("Gold", 3);
    EXPECT_EQ(s.GetString("Gold", "none"), "none");

    // An empty string is a value, not an absent key.
    s.SetString("FirstRate", "");
    EXPECT_TRUE(s.HasKey("FirstRate"));
    EXPECT_EQ(s.GetString("FirstRate", "absent"), "");
}

TYPED_TEST(KeyValueStoreTest, OddKeysAndValuesRoundTripWithoutClashing) {
    KeyValueStore& s = *this->store;
    // Quotes, SQL text, wildcards, the empty key and control characters must all act as plain
    // bytes. The last key needs its length of 8 spelled out, or it would end at the NUL as "nul".
    const std::string keys[] = {
        "it's", "a;b",  "\"quoted\"", "x'); DELETE FROM kv; --",   "ключ🐝",
        "",     "%_*?", "tab\tnl\n",  std::string("nul\0byte", 8),
    };
    // All keys are written before any is read, so two keys that ran together would show up as a
    // wrong value or a smaller count.
    for (const auto& k : keys)
        s.SetString(k, "v:" + k);
    for (const auto& k : keys)
        EXPECT_EQ(s.GetString(k, "missing"), "v:" + k) << k;
    EXPECT_EQ(s.All().size(), std::size(keys));

    const std::string json = R"({"1":[3,3,2],"name":"Dog's \"best\" 🦴"})";
    s.SetString("LevelStar", json);
    EXPECT_EQ(s.GetString("LevelStar", ""), json);
}

TYPED_TEST(KeyValueStoreTest, DeleteRemovesOnlyWhatItNames) {
    KeyValueStore& s = *this->store;
    s.SetInt("Sound", 1);
    s.SetString("player_data", "1.0.0");
    s.SetString("FirstRate", "done");

    s.DeleteKey("FirstRate");
    // Deleting a key that was never set changes nothing.
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("FirstRate"));
    EXPECT_EQ(s.GetInt("Sound", 0), 1);
    EXPECT_EQ(s.GetString("player_data", ""), "1.0.0");

    s.DeleteAll();
    EXPECT_TRUE(s.All().empty());
    // The store stays usable after DeleteAll.
    s.SetInt("Sound", 0);
    EXPECT_EQ(s.GetInt("Sound", 1), 0);
}

TYPED_TEST(KeyValueStoreTest, AllListsEveryKeyInByteOrder) {
    KeyValueStore& s = *this->store;
    s.SetString("\xC3\xA4", "a-umlaut");  // bytes above 0x7F sort after ASCII
    s.SetInt("b", 2);
    s.SetInt("B", -2);
    s.SetString("a1", "x");
    s.SetInt("a", 1);

    // An entry holds key, kind, integer and string, and the field of the other kind stays 0 or
    // empty. The order is by byte: B is 0x42, a is 0x61, a1 follows its own prefix, and 0xC3 comes
    // last.
    const std::vector<KeyValueStore::Entry> expected = {
        {"B", Kind::Int, -2, ""},
        {"a", Kind::Int, 1, ""},
        {"a1", Kind::String, 0, "x"},
        {"b", Kind::Int, 2, ""},
        {"\xC3\xA4", Kind::String, 0, "a-umlaut"},
    };
    EXPECT_EQ(s.All(), expected);
}

}  // namespace
