// The store in one SQLite file (WAL, every commit synced), for a server on one machine.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/rows.h"
#include "server/store.h"

struct sqlite3;

class CSqliteStore : public CStore {
public:
    // Opens (making it when missing) the database file `path`, migrated to the newest
    // schema. Null with the reason in `problem` when that fails.
    static std::unique_ptr<CSqliteStore> Open(const std::string& path, std::string& problem);
    ~CSqliteStore() override;

    bool AddPlayer(const std::string& name, const std::string& tokenHash, int64_t now, int64_t& id) override;
    std::optional<CPlayerRow> PlayerById(int64_t id) override;
    std::optional<CPlayerRow> PlayerByName(const std::string& name) override;
    void PutBlob(const std::string& hash, const std::string& kind, const std::string& bytes) override;
    std::optional<std::string> GetBlob(const std::string& hash) override;
    bool AddCourse(const CCourseRow& course) override;
    std::optional<CCourseRow> Course(const std::string& id) override;
    std::vector<CCourseRow> Courses() override;
    CListing List(const CEntryRow& entry) override;
    std::vector<CEntryRow> Table(const std::string& courseId, int limit) override;
    std::vector<CEntryRow> PlayerEntries(int64_t playerId) override;
    std::vector<CEntryRow> RemoveEntry(const std::string& courseId, int64_t playerId) override;
    std::vector<CEntryRow> RemovePlayer(int64_t playerId) override;

    // Whole tables (StoreTables' columns), for copying into another store and comparing.
    std::vector<CRow> Rows(const CTableColumns& table);
    bool Ping() override;
    int SchemaVersion() override;

private:
    explicit CSqliteStore(sqlite3* db) : m_db(db) {}
    bool Migrate(std::string& problem);
    std::vector<CEntryRow> Entries(const char* where, const std::string& text, int64_t number, int limit);

    sqlite3* m_db;
    std::mutex m_lock;  // one connection, one statement at a time
};
