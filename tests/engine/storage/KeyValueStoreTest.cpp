/*
 * Checks that the key-value store gives back exactly what was put in, and that the file holds what
 * the last successful flush wrote. Most tests follow one path: setters change values in memory,
 * Flush commits them, and a second store opened on the same file shows what really reached the
 * disk. Letting a store go out of scope without Flush stands for a killed game. The later tests
 * damage the file, cap its size or make its folder read-only, then check the log and what the
 * store still offers. Each test works in its own temporary folder, apart from the one for the
 * in-memory store, which needs none.
 */
#include "engine/storage/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/storage/sqlite/SqliteKeyValueStore.h"
#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

// Copies the bits unchanged, which allows values no float literal can express, such as a NaN with
// a chosen payload.
float FloatBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

std::string LongUnicode() {
    // 10 000 characters mixing one- to four-byte encodings.
    const char* pieces[] = {"a", "\xc3\xa9", "\xe4\xb8\xad", "\xf0\x9f\x90\xb4", "\x00"};
    std::string text;
    // The pieces take turns, 2000 of each. One round is 1 + 2 + 3 + 4 + 1 = 11 bytes, so the text
    // is 22,000 bytes long. The last piece is a NUL, for which strlen would give 0, so its length
    // is set to 1 by hand.
    for (int i = 0; i < 10000; ++i)
        text += std::string(pieces[i % 5], i % 5 == 4 ? 1 : std::strlen(pieces[i % 5]));
    return text;
}

struct RoundTripCase {
    std::string key;
    KeyValue value;
};

std::vector<RoundTripCase> RoundTripCases() {
    using std::string_literals::operator""s;
    // All of these go into one store together, so keys that were wrongly treated as equal would
    // overwrite each other: with case ignored, "Key" would read back 2 instead of 1. The s suffix
    // keeps the bytes after a NUL: "a\0b\0"s has four bytes, while a plain literal turned into a
    // string would stop after the "a".
    return {
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.zero", int32_t{0}},
        {"int.minus1", int32_t{-1}},
        {"float.inf", std::numeric_limits<float>::infinity()},
        {"float.-inf", -std::numeric_limits<float>::infinity()},
        {"float.-0", -0.0f},
        {"float.quietNaN", FloatBits(0x7fc00000u)},
        {"float.NaNpayload", FloatBits(0x7fa00001u)},
        {"float.negNaNpayload", FloatBits(0xffc00123u)},
        {"float.denormMin", FloatBits(0x00000001u)},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.third", 1.0f / 3.0f},
        {"string.empty", std::string()},
        {"string.nul", "a\0b\0"s},
        {"string.bytes", "\xff\xfe\x80 not utf-8"s},
        {"string.long", LongUnicode()},
        {"", "the empty key"s},
        {"Key", int32_t{1}},
        {"key", int32_t{2}}, // keys are case-sensitive
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xf0\x9f\x90\xb4", "unicode key"s},
        {"k\0ey"s, "key with NUL"s},
    };
}

// Floats compare by their bits so NaN payloads and the sign of zero count.
void ExpectSameValue(const KeyValue& expected, const std::optional<KeyValue>& actual,
                     const std::string& key) {
    // A failed ASSERT leaves this helper but not the calling test, so the remaining cases are
    // still compared.
    ASSERT_TRUE(actual.has_value()) << "missing key '" << key << "'";
    // The index tells which type the variant holds. It has to match before std::get<float> below,
    // which throws when the value has another type.
    ASSERT_EQ(expected.index(), actual->index()) << "type changed for '" << key << "'";
    // Plain == would be wrong both ways here: a NaN never equals itself, and -0.0 equals 0.0.
    if (const auto* f = std::get_if<float>(&expected)) {
        EXPECT_EQ(std::bit_cast<uint32_t>(*f), std::bit_cast<uint32_t>(std::get<float>(*actual))) << key;
    } else {
        EXPECT_TRUE(expected == *actual) << "value changed for '" << key << "'";
    }
}

// A variant holds one alternative at a time, so no more than one of these setters runs for a
// value.
void SetValue(KeyValueStore& store, const std::string& key, const KeyValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

TEST(KeyValueStore, ExtremeValuesRoundTripExactlyThroughTheFile) {
    TempFolder dir;
    const auto cases = RoundTripCases();
    {
        auto store = KeyValueStore::OpenSqlite(dir / "kv.db");
        for (const auto& c : cases)
            SetValue(*store, c.key, c.value);
        // Read back before the flush, from the store that took the values; the same comparison
        // after reopening shows what the file kept.
        for (const auto& c : cases)
            ExpectSameValue(c.value, store->Get(c.key), c.key);
        ASSERT_TRUE(store->Flush());
        // One commit carries all the cases, so the count is 1 and not the number of keys.
        EXPECT_EQ(store->flushCount(), 1);
    }
    auto reopened = KeyValueStore::OpenSqlite(dir / "kv.db");
    for (const auto& c : cases)
        ExpectSameValue(c.value, reopened->Get(c.key), c.key);
    EXPECT_EQ(reopened->GetInt("int.min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reopened->GetString("string.long"), LongUnicode());
    EXPECT_EQ(reopened->GetString("string.long").size(), LongUnicode().size());
}

TEST(KeyValueStore, ReadingWithAnotherTypeGivesTheFallback) {
    TempFolder dir;
    // The first pass writes and reads in the same store. The second opens the file the first one
    // left and writes nothing, so the types must have been saved along with the values.
    for (int pass = 0; pass < 2; ++pass) {
        auto store = KeyValueStore::OpenSqlite(dir / "kv.db");
        if (pass == 0) {
            store->SetInt("i", 5);
            store->SetFloat("f", 2.5f);
            // Text that looks like a number: GetInt below must give the fallback -3 and not 7, so
            // nothing is converted.
            store->SetString("s", "7");
            ASSERT_TRUE(store->Flush());
        }
        SCOPED_TRACE(pass == 0 ? "before reopening" : "after reopening");
        // The stored 5 is not widened to 5.0; a value of another type is treated like a missing
        // key.
        EXPECT_EQ(store->GetFloat("i", 9.5f), 9.5f);
        EXPECT_EQ(store->GetString("i", "fb"), "fb");
        EXPECT_EQ(store->GetInt("f", -3), -3);
        EXPECT_EQ(store->GetInt("s", -3), -3);
        EXPECT_EQ(store->GetInt("missing", 42), 42);
        EXPECT_TRUE(store->HasKey("s"));
        EXPECT_FALSE(store->HasKey("S"));
    }
}

TEST(KeyValueStore, DeletesReachTheFileOnlyWhenFlushed) {
    TempFolder dir;
    const fs::path file = dir / "kv.db";
    {
        auto store = KeyValueStore::OpenSqlite(file);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "three");
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("b");
        store->SetInt("a", 10);
        // Within this store the delete already shows, although the file still holds the key.
        EXPECT_FALSE(store->HasKey("b"));
        // Dropped without a flush, as a killed game would drop it.
    }
    {
        auto store = KeyValueStore::OpenSqlite(file);
        // Back to 1 and not 10, with "b" present again: neither the change nor the delete had been
        // flushed.
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_EQ(store->GetInt("b"), 2);
        store->DeleteKey("b");
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = KeyValueStore::OpenSqlite(file);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetString("c"), "three");
        // Order matters: DeleteAll drops what is there at this moment, and the value set after it
        // goes out with the same flush.
        store->DeleteAll();
        store->SetInt("d", 4); // set after DeleteAll survives it
        EXPECT_FALSE(store->HasKey("a"));
        ASSERT_TRUE(store->Flush());
    }
    auto store = KeyValueStore::OpenSqlite(file);
    // Read from the file, so the flush must have carried out DeleteAll as well as the new value.
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("d"), 4);
}

TEST(KeyValueStore, InMemoryStoreKeepsValuesAndFlushes) {
    auto store = KeyValueStore::CreateInMemory();
    store->SetFloat("f", FloatBits(0x7fa00001u));
    // The length is spelled out because a string built from the bare literal would end at the NUL
    // and hold just "x".
    store->SetString("s", std::string("x\0y", 3));
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("f")), 0x7fa00001u);
    EXPECT_EQ(store->GetString("s").size(), 3u);
    // There is no file to write, yet Flush succeeds and is counted, so callers need not treat this
    // store differently.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->flushCount(), 1);
}

// A commit that cannot be written (here: the file may not grow) reports failure, logs, and keeps
// every change pending, so a later flush writes them all.
TEST(KeyValueStore, FailedCommitKeepsChangesPending) {
    TempFolder dir;
    const fs::path file = dir / "kv.db";
    {
        LogCapture log;
        SqliteStoreOptions options;
        // With SQLite's usual page of 4096 bytes, 8 pages come to 32,768 bytes: enough for the
        // small values, far too little for the 200,000 characters of "huge".
        options.maxPageCount = 8;
        auto store = SqliteKeyValueStore::Open(file, options);
        ASSERT_TRUE(store->persistent());
        store->SetInt("small", 7);
        store->SetString("huge", std::string(200000, 'x'));
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Key-value store: flush failed"));
        EXPECT_EQ(store->flushCount(), 0);
        EXPECT_EQ(store->GetInt("small"), 7);
        // Both keys still wait, even "small", which would have fitted: a commit goes through as a
        // whole or not at all.
        EXPECT_EQ(store->pendingCount(), 2u);
        // Replaces the pending text under the same key, so the next flush no longer meets the
        // oversized value.
        store->SetString("huge", "now small");
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(store->pendingCount(), 0u);
    }
    // Opened without the page limit, to see that the second flush wrote both keys.
    auto store = KeyValueStore::OpenSqlite(file);
    EXPECT_EQ(store->GetInt("small"), 7);
    EXPECT_EQ(store->GetString("huge"), "now small");
}

// ----- damaged files -----

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are, which the before-and-after comparisons rely on. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without an offset this creates or replaces the whole file. With one it overwrites bytes in place
// and leaves the rest alone, and the file must already exist.
void WriteFile(const fs::path& file, const std::string& bytes, std::streamoff at = -1) {
    // Opening for both reading and writing is what stops the stream from emptying the file when
    // trunc is not given.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out |
                               (at < 0 ? std::ios::trunc : std::ios::openmode{}));
    if (at >= 0) out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The store is closed again on return, so the damage cases can patch the bytes without a
// connection holding the file open.
void MakeValidStore(const fs::path& file, int keys) {
    auto store = KeyValueStore::OpenSqlite(file);
    for (int i = 0; i < keys; ++i)
        store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store->Flush());
}

// A plain function pointer is enough because the lambdas in the table capture nothing. Each gets a
// path where nothing exists yet and has to put something there.
struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

const DamageCase kDamageCases[] = {
    {"not a database", [](const fs::path& f) { WriteFile(f, std::string(5000, 'z')); }},
    {"broken table page",
     [](const fs::path& f) {
         // 200 values of 100 bytes are at least 20,000 bytes, so the file reaches well past the
         // 4096 bytes at offset 4096 that are overwritten next. The header at the start stays
         // intact, and the file still looks like a database at first sight.
         MakeValidStore(f, 200);
         WriteFile(f, std::string(4096, '\xab'), 4096);
     }},
    {"foreign schema version",
     [](const fs::path& f) {
         MakeValidStore(f, 3);
         // The length 4 is needed because the literal begins with NUL bytes. SQLite stores the
         // number with its highest byte first, so the 0x63 at the end makes 99.
         WriteFile(f, std::string("\x00\x00\x00\x63", 4), 60); // user_version = 99
     }},
    // Another program's database in rollback-journal mode: judging it must not switch it to WAL,
    // which rewrites its header, before it is moved aside.
    {"foreign database in rollback-journal mode",
     [](const fs::path& f) {
         MakeValidStore(f, 3);
         // In SQLite's header, bytes 18 and 19 are the write and read format versions: 1 stands
         // for a rollback journal, 2 for WAL.
         WriteFile(f, std::string("\x01\x01", 2), 18);
         WriteFile(f, std::string("\x00\x00\x00\x63", 4), 60);
     }},
    {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "inner"); }},
};

TEST(KeyValueStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path file = dir / "kv.db";
        c.damage(file);
        // Taken after the damage and before Open, so it shows whether the file was moved
        // untouched. The folder case leaves this empty and skips the byte comparison.
        const std::string damagedBytes = fs::is_regular_file(file) ? ReadFile(file) : std::string();

        LogCapture log;
        auto store = SqliteKeyValueStore::Open(file);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"))
            << (log.entries().empty() ? "" : log.entries()[0].text);
        ASSERT_TRUE(store->persistent());
        // "key0" is among the keys MakeValidStore writes; in those cases it would be present if
        // the old content had been taken over.
        EXPECT_FALSE(store->HasKey("key0"));
        ASSERT_FALSE(store->movedAsideTo().empty());
        EXPECT_NE(store->movedAsideTo().filename().string().find("kv.db.corrupt-"), std::string::npos);
        if (!damagedBytes.empty()) {
            EXPECT_EQ(ReadFile(store->movedAsideTo()), damagedBytes);
        }

        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Flush());
        // Closes the fresh store first, so the next one has to find its value in the file.
        store.reset();
        LogCapture second;
        auto reopened = SqliteKeyValueStore::Open(file);
        EXPECT_EQ(reopened->GetInt("fresh"), 1);
        // The replacement must pass as a healthy store: a second start reports no error.
        EXPECT_EQ(second.Count(LogLevel::Error), 0);
    }
}

// Makes `dir` read-only for this test process: permissions do not bind root, so as root the
// folder becomes a read-only bind mount in a mount namespace of this process alone. Undone by
// the destructor. ok() is false where neither can be done.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& dir) : m_dir(dir) {
        if (::geteuid() != 0) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir))
                fs::permissions(e.path(),
                                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove, ec);
            fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove, ec);
            m_ok = !ec;
            return;
        }
        // The order matters. The process gets a mount namespace of its own, then its mounts are
        // made private so that nothing spreads back to the rest of the system. Only then is the
        // folder bound onto itself, which makes it a mount point that can be switched to read-only
        // alone. The first failure stops the chain.
        m_mounted = ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0;
        // Linux takes the read-only flag for a bind mount in a second, remounting call. If that
        // fails, m_mounted stays true and the destructor still removes the bind.
        m_ok = m_mounted &&
               ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder() {
        // MNT_DETACH takes the mount out of the tree at once, even if something in it is still in
        // use.
        if (m_mounted) ::umount2(m_dir.c_str(), MNT_DETACH);
        std::error_code ec;
        if (::geteuid() != 0) {
            // Gives write access back, so the test can open the store for saving again and the
            // temporary folder can be cleared.
            fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
            for (const auto& e : fs::directory_iterator(m_dir, ec))
                fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        }
    }
    bool ok() const { return m_ok; }

private:
    fs::path m_dir;
    bool m_mounted = false;
    bool m_ok = false;
};

// A folder that cannot be written leaves the file as it was, and the store still reads what is in
// it instead of showing a new player's empty progress; it says it cannot save.
TEST(KeyValueStore, UnwritableFolderStillGivesWhatItHolds) {
    TempFolder dir;
    const fs::path file = dir / "kv.db";
    {
        auto store = SqliteKeyValueStore::Open(file);
        store->SetInt("coins", 420);
        store->SetString("purchases", "location_forest|");
        ASSERT_TRUE(store->Flush());
        EXPECT_TRUE(store->canSave());
    }
    // Read after the first store is closed, as the state that must survive the read-only part.
    const std::string before = ReadFile(file);
    {
        // Declared before the store, so it is destroyed after it: the store also closes while the
        // folder is still read-only.
        ReadOnlyFolder readOnly(dir.path());
        if (!readOnly.ok()) GTEST_SKIP() << "this machine cannot make a folder read-only for the test";
        LogCapture log;
        auto store = SqliteKeyValueStore::Open(file);
        EXPECT_EQ(store->GetInt("coins"), 420);
        EXPECT_EQ(store->GetString("purchases"), "location_forest|");
        // Zero would be a visible loss if it got through: the last store below must still read
        // 420.
        store->SetInt("coins", 0);
        EXPECT_FALSE(store->Flush());
        EXPECT_FALSE(store->canSave());
        EXPECT_GT(log.Count(LogLevel::Error), 0);
    }
    EXPECT_EQ(ReadFile(file), before) << "nothing on disk changed";
    auto again = SqliteKeyValueStore::Open(file);
    EXPECT_EQ(again->GetInt("coins"), 420);
    EXPECT_TRUE(again->canSave());
}

// An empty file is a new store, but the log says why the player starts from nothing.
TEST(KeyValueStore, ZeroLengthFileSaysWhyItStartsFresh) {
    TempFolder dir;
    const fs::path file = dir / "kv.db";
    // Opening for output creates the file and nothing is written, which leaves it 0 bytes long.
    std::ofstream(file, std::ios::binary).flush();
    LogCapture log;
    auto store = SqliteKeyValueStore::Open(file);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is empty (0 bytes"));
    EXPECT_TRUE(store->persistent());
}

} // namespace
} // namespace engine
