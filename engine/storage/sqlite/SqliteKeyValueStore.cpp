#include "engine/storage/sqlite/SqliteKeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Stored type codes. Floats keep their 32 bits as an integer so every value, NaN payloads and
// negative zero included, comes back bit for bit; strings are blobs so embedded NULs survive.
enum class StoredType : int { Int = 0, Float = 1, String = 2 };

constexpr int kSchemaVersion = 1;

// How an attempt to open the file ended. Damaged files are moved aside; an unavailable file
// (locked by another game, folder not writable) is left alone, because it may be perfectly good.
enum class OpenOutcome { Ok, Damaged, Unavailable };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Ok;
    std::string reason;
};

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

OpenResult Failure(sqlite3* db, int rc, std::string_view what) {
    std::string reason(what);
    reason += ": ";
    reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Unavailable, std::move(reason)};
}

// Owns a connection and its statements while opening; released into the store on success.
struct Opening {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;

    ~Opening() { Close(); }
    void Close() {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        statements.clear();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
    int Prepare(const char* sql, sqlite3_stmt** out) {
        *out = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc == SQLITE_OK) statements.push_back(*out);
        return rc;
    }
    // Runs a one-off statement to completion; `onRow` sees each row it yields.
    template <typename OnRow> int Run(const char* sql, OnRow onRow) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            onRow(stmt);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    int Exec(const char* sql) {
        return Run(sql, [](sqlite3_stmt*) {});
    }
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = sqlite3_column_text(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

std::optional<KeyValue> DecodeValue(sqlite3_stmt* stmt) {
    const int64_t type = sqlite3_column_int64(stmt, 1);
    const int storage = sqlite3_column_type(stmt, 2);
    if (type == static_cast<int>(StoredType::Int) && storage == SQLITE_INTEGER) {
        const int64_t v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return KeyValue(static_cast<int32_t>(v));
    }
    if (type == static_cast<int>(StoredType::Float) && storage == SQLITE_INTEGER) {
        const int64_t v = sqlite3_column_int64(stmt, 2);
        if (v < 0 || v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
        return KeyValue(std::bit_cast<float>(static_cast<uint32_t>(v)));
    }
    if (type == static_cast<int>(StoredType::String) && (storage == SQLITE_BLOB || storage == SQLITE_TEXT)) {
        const void* data = sqlite3_column_blob(stmt, 2);
        const int size = sqlite3_column_bytes(stmt, 2);
        if (!data || size <= 0) return KeyValue(std::string());
        return KeyValue(std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
    }
    return std::nullopt;
}

// Checks the file, brings its schema up and reads every row. Fills `open` and `values`.
OpenResult TryOpen(const fs::path& file, const SqliteStoreOptions& options, Opening& open,
                   MemoryKeyValueStore::ValueMap& values) {
    std::error_code ec;
    const bool existed = fs::exists(file, ec);
    // A new file holds nothing yet: making it (the switch to WAL, the table, the schema version)
    // waits for no disk flush, since a power cut then loses nothing (the next start finds an
    // empty or unreadable file and begins anew, as it would have). The player's first saved
    // change is flushed as every later one is.
    const bool brandNew = !existed || (fs::file_size(file, ec) == 0 && !ec);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &open.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        OpenResult result = Failure(open.db, rc, "open");
        // A path that exists but cannot be opened as a database (a folder, a device, a file we
        // cannot read) will not get better by itself: treat it as damaged.
        if (existed && (rc & 0xff) == SQLITE_CANTOPEN) result.outcome = OpenOutcome::Damaged;
        return result;
    }
    sqlite3_extended_result_codes(open.db, 1);
    sqlite3_busy_timeout(open.db, options.busyTimeoutMs);

    std::string integrity;
    rc = open.Run("PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { integrity = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return Failure(open.db, rc, "integrity check");
    if (integrity != "ok") {
        for (char& c : integrity)
            if (c == '\n') c = ' ';
        return {OpenOutcome::Damaged, "integrity check: " + integrity};
    }

    int64_t version = 0;
    rc = open.Run("PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int64(s, 0); });
    if (rc != SQLITE_OK) return Failure(open.db, rc, "schema version");
    std::vector<std::string> columns;
    rc = open.Run("PRAGMA table_info(kv)", [&](sqlite3_stmt* s) { columns.push_back(ColumnText(s, 1)); });
    if (rc != SQLITE_OK) return Failure(open.db, rc, "schema");
    int64_t otherTables = 0;
    rc = open.Run("SELECT count(*) FROM sqlite_schema WHERE type='table' AND name<>'kv'",
                  [&](sqlite3_stmt* s) { otherTables = sqlite3_column_int64(s, 0); });
    if (rc != SQLITE_OK) return Failure(open.db, rc, "schema");

    if (version > kSchemaVersion || version < 0)
        return {OpenOutcome::Damaged, "unknown schema version " + std::to_string(version)};
    // Creating our table inside somebody else's database would mix two files' worth of data.
    if (columns.empty() && otherTables > 0) return {OpenOutcome::Damaged, "unexpected schema (no kv table)"};
    if (!columns.empty() && columns != std::vector<std::string>{"key", "type", "value"})
        return {OpenOutcome::Damaged, "unexpected schema (kv columns)"};

    // Only a file judged ours is written to: switching the journal mode rewrites the header, and
    // a file that is moved aside must stay exactly as the player had it.
    if (brandNew) {
        rc = open.Exec("PRAGMA synchronous=OFF");
        if (rc != SQLITE_OK) return Failure(open.db, rc, "synchronous");
    }
    std::string journalMode;
    rc = open.Run("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { journalMode = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return Failure(open.db, rc, "journal mode");
    if (journalMode != "wal")
        Log::Warning("Key-value store: " + file.string() + " runs in journal mode '" + journalMode +
                     "' instead of WAL");
    if (!brandNew) {
        rc = open.Exec("PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return Failure(open.db, rc, "synchronous");
    }
    if (options.maxPageCount > 0) {
        const std::string sql = "PRAGMA max_page_count=" + std::to_string(options.maxPageCount);
        rc = open.Exec(sql.c_str());
        if (rc != SQLITE_OK) return Failure(open.db, rc, "page limit");
    }

    if (columns.empty()) {
        rc = open.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB) "
                       "WITHOUT ROWID");
        if (rc != SQLITE_OK) return Failure(open.db, rc, "create table");
    }
    if (version != kSchemaVersion) {
        const std::string sql = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        rc = open.Exec(sql.c_str());
        if (rc != SQLITE_OK) return Failure(open.db, rc, "schema version");
    }
    if (brandNew) {
        rc = open.Exec("PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return Failure(open.db, rc, "synchronous");
    }

    int skipped = 0;
    rc = open.Run("SELECT key, type, value FROM kv", [&](sqlite3_stmt* s) {
        std::optional<KeyValue> value = DecodeValue(s);
        if (!value) {
            ++skipped;
            return;
        }
        values.insert_or_assign(ColumnText(s, 0), std::move(*value));
    });
    if (rc != SQLITE_OK) return Failure(open.db, rc, "read");
    if (skipped > 0)
        Log::Warning("Key-value store: " + std::to_string(skipped) + " unreadable value(s) in " +
                     file.string() + " ignored");
    return {};
}

std::string TimestampNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames the file (and its write-ahead log, which belongs to it) out of the way. Returns the new
// name, or empty when even that failed.
fs::path MoveAside(const fs::path& file) {
    std::error_code ec;
    const std::string base = file.string() + ".corrupt-" + TimestampNow();
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) return {};
    const fs::path wal = file.string() + "-wal";
    if (fs::exists(wal, ec)) fs::rename(wal, aside.string() + "-wal", ec);
    fs::remove(file.string() + "-shm", ec);
    return aside;
}

// Reads the values of a file that cannot be opened for writing. The plain read-only open sees the
// write-ahead log too; the immutable one, for a folder where even the log's index cannot be made,
// sees only what was checkpointed. Nothing is ever written either way.
bool ReadOnlySnapshot(const fs::path& file, MemoryKeyValueStore::ValueMap& values, int& skipped) {
    const std::string uris[] = {"file:" + file.string(), "file:" + file.string() + "?immutable=1"};
    for (const std::string& uri : uris) {
        Opening open;
        if (sqlite3_open_v2(uri.c_str(), &open.db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            continue;
        MemoryKeyValueStore::ValueMap read;
        int bad = 0;
        const int rc = open.Run("SELECT key, type, value FROM kv", [&](sqlite3_stmt* s) {
            std::optional<KeyValue> value = DecodeValue(s);
            if (!value) {
                ++bad;
                return;
            }
            read.insert_or_assign(ColumnText(s, 0), std::move(*value));
        });
        if (rc != SQLITE_OK) continue;
        values = std::move(read);
        skipped = bad;
        return true;
    }
    return false;
}

bool Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

} // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const fs::path& file,
                                                               const SqliteStoreOptions& options) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // SQLite takes an empty file for a new database without a word; say what happened.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec)
        Log::Warning("Key-value store: " + file.string() +
                     " is empty (0 bytes: the game was cut off before its first save reached the disk, or "
                     "the file was emptied); starting with an empty store");

    fs::path movedAside;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Opening open;
        ValueMap values;
        const OpenResult result = TryOpen(file, options, open, values);
        if (result.outcome == OpenOutcome::Ok) {
            Statements st;
            const bool prepared =
                open.Prepare("BEGIN IMMEDIATE", &st.begin) == SQLITE_OK &&
                open.Prepare("COMMIT", &st.commit) == SQLITE_OK &&
                open.Prepare("ROLLBACK", &st.rollback) == SQLITE_OK &&
                open.Prepare("INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                             &st.upsert) == SQLITE_OK &&
                open.Prepare("DELETE FROM kv WHERE key = ?1", &st.erase) == SQLITE_OK &&
                open.Prepare("DELETE FROM kv", &st.clear) == SQLITE_OK;
            if (prepared) {
                sqlite3* db = std::exchange(open.db, nullptr);
                open.statements.clear();
                return std::unique_ptr<SqliteKeyValueStore>(
                    new SqliteKeyValueStore(file, db, st, std::move(values), movedAside));
            }
            Log::Error("Key-value store: cannot prepare statements for " + file.string() + ": " +
                       sqlite3_errmsg(open.db) + "; changes will not be saved");
            break;
        }
        open.Close();
        if (result.outcome == OpenOutcome::Damaged && attempt == 0) {
            movedAside = MoveAside(file);
            if (movedAside.empty()) {
                Log::Error("Key-value store: " + file.string() + " is damaged (" + result.reason +
                           ") and cannot be moved aside; changes will not be saved");
                break;
            }
            Log::Error("Key-value store: " + file.string() + " is damaged (" + result.reason +
                       "); moved to " + movedAside.string() + ", starting with an empty store");
            continue;
        }
        // Unavailable for writing: the file itself may be perfectly good, so play on with what it
        // holds rather than with a new player's empty store.
        ValueMap readable;
        int skipped = 0;
        if (fs::exists(file, ec) && ReadOnlySnapshot(file, readable, skipped)) {
            Log::Error("Key-value store: cannot write " + file.string() + " (" + result.reason + "); read " +
                       std::to_string(readable.size()) +
                       " value(s) from it, nothing in it is lost, but changes will not be saved");
            if (skipped > 0)
                Log::Warning("Key-value store: " + std::to_string(skipped) + " unreadable value(s) in " +
                             file.string() + " ignored");
            return std::unique_ptr<SqliteKeyValueStore>(
                new SqliteKeyValueStore(file, nullptr, Statements{}, std::move(readable), movedAside));
        }
        Log::Error("Key-value store: cannot use " + file.string() + " (" + result.reason +
                   "); changes will not be saved");
        break;
    }
    return std::unique_ptr<SqliteKeyValueStore>(
        new SqliteKeyValueStore(file, nullptr, Statements{}, ValueMap{}, movedAside));
}

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file, sqlite3* db, Statements statements, ValueMap values,
                                         fs::path movedAside)
    : MemoryKeyValueStore(std::move(values)), m_file(std::move(file)), m_db(db), m_statements(statements),
      m_movedAside(std::move(movedAside)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    for (sqlite3_stmt* s : {m_statements.begin, m_statements.commit, m_statements.rollback,
                            m_statements.upsert, m_statements.erase, m_statements.clear})
        sqlite3_finalize(s);
    if (m_db) sqlite3_close_v2(m_db);
}

void SqliteKeyValueStore::LogFailure(const char* step) {
    Log::Error(std::string("Key-value store: flush failed at ") + step + " (" + sqlite3_errmsg(m_db) +
               "); changes kept for the next flush");
}

bool SqliteKeyValueStore::WriteChange(const std::string& key, const ValueMap& values) {
    auto it = values.find(key);
    if (it == values.end()) {
        sqlite3_bind_text(m_statements.erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const bool ok = Step(m_statements.erase);
        sqlite3_clear_bindings(m_statements.erase);
        return ok;
    }
    sqlite3_stmt* s = m_statements.upsert;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<int32_t>(&it->second)) {
        sqlite3_bind_int(s, 2, static_cast<int>(StoredType::Int));
        sqlite3_bind_int64(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&it->second)) {
        sqlite3_bind_int(s, 2, static_cast<int>(StoredType::Float));
        sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(*f));
    } else {
        const std::string& text = std::get<std::string>(it->second);
        sqlite3_bind_int(s, 2, static_cast<int>(StoredType::String));
        sqlite3_bind_blob64(s, 3, text.data(), text.size(), SQLITE_STATIC);
    }
    const bool ok = Step(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool SqliteKeyValueStore::CommitPending(const PendingChanges& changes) {
    const bool ok = TryCommit(changes);
    m_lastFlushFailed = !ok;
    return ok;
}

bool SqliteKeyValueStore::TryCommit(const PendingChanges& changes) {
    if (!m_db) {
        if (!m_reportedMemoryOnly)
            Log::Error("Key-value store: " + m_file.string() + " is not open; nothing is saved");
        m_reportedMemoryOnly = true;
        return false;
    }
    if (!Step(m_statements.begin)) {
        LogFailure("begin");
        return false;
    }
    bool ok = !changes.clearAll || Step(m_statements.clear);
    if (!ok) LogFailure("delete all");
    for (auto it = changes.dirty.begin(); ok && it != changes.dirty.end(); ++it) {
        ok = WriteChange(*it, changes.values);
        if (!ok) LogFailure("write");
    }
    if (ok) {
        ok = Step(m_statements.commit);
        if (!ok) LogFailure("commit");
    }
    // A failed COMMIT can leave the transaction open (busy); end it so the next flush starts clean.
    if (!ok && !sqlite3_get_autocommit(m_db)) Step(m_statements.rollback);
    return ok;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenSqlite(const fs::path& file) {
    return SqliteKeyValueStore::Open(file);
}

} // namespace engine
