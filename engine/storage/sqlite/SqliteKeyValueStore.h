#pragma once
// SqliteKeyValueStore: the player's key-value store kept in one SQLite file in WAL mode. The whole
// table is read into the working copy at open; Flush() writes the changed keys in one
// transaction, so a game killed at any moment reopens with the last flushed state. A file that is
// not a usable store (not SQLite, failing its integrity check, foreign schema) is moved aside and
// a fresh store starts. Owned by the platform for the whole session; the file stays open until
// destruction. Unflushed changes are dropped at destruction, exactly as a kill would drop them:
// the platform flushes at pause and quit.
#include "engine/storage/MemoryKeyValueStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteStoreOptions {
    // How long a flush waits for another process holding the file's write lock.
    int busyTimeoutMs = 2000;
    // Upper bound on the file's size in database pages (0 = no bound); a flush that would grow
    // past it fails and keeps its changes pending.
    int64_t maxPageCount = 0;
};

class SqliteKeyValueStore final : public MemoryKeyValueStore {
public:
    // Never fails: when the file cannot be used at all, the store runs in memory only, says so
    // with an error log, and every Flush() returns false. A file that can be read but not written
    // (a read-only or full folder, no permission) still gives the values it holds.
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file,
                                                     const SqliteStoreOptions& options = {});
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    const std::filesystem::path& file() const { return m_file; }
    // False when the store could not open its file and keeps everything in memory.
    bool persistent() const { return m_db != nullptr; }
    bool canSave() const override { return m_db != nullptr && !m_lastFlushFailed; }
    // Where a damaged file was moved at open, empty when nothing was moved.
    const std::filesystem::path& movedAsideTo() const { return m_movedAside; }

protected:
    bool CommitPending(const PendingChanges& changes) override;

private:
    struct Statements {
        sqlite3_stmt* begin = nullptr;
        sqlite3_stmt* commit = nullptr;
        sqlite3_stmt* rollback = nullptr;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* erase = nullptr;
        sqlite3_stmt* clear = nullptr;
    };

    SqliteKeyValueStore(std::filesystem::path file, sqlite3* db, Statements statements, ValueMap values,
                        std::filesystem::path movedAside);
    bool TryCommit(const PendingChanges& changes);
    bool WriteChange(const std::string& key, const ValueMap& values);
    void LogFailure(const char* step);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    Statements m_statements;
    std::filesystem::path m_movedAside;
    bool m_reportedMemoryOnly = false;
    bool m_lastFlushFailed = false;
};

} // namespace engine
