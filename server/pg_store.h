// The store in PostgreSQL, for any number of servers and verification workers on one
// database. A pool of connections; a connection the database dropped (a restart) is made
// again on the next request, so the store recovers by itself once the database is back.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/rows.h"
#include "server/store.h"

struct pg_conn;

class CPostgresStore : public CStore {
public:
    // Connects with the libpq URI "postgresql://..." and migrates the schema to the newest
    // (one process at a time, under an advisory lock). Null with `problem` when that fails.
    static std::unique_ptr<CPostgresStore> Open(const std::string& uri, std::string& problem, int connections = 8);
    ~CPostgresStore() override;

    bool Ping() override;
    int SchemaVersion() override;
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

    bool HasQueue() override { return true; }
    void AddJob(const CJobRow& job) override;
    std::optional<CJobRow> Job(const std::string& id) override;
    std::optional<CJobRow> TakeJob(const std::string& worker, int leaseSeconds) override;
    bool FinishJob(const CJobRow& job, const CEntryRow* entry, const CVerdictOf& verdict) override;
    void ReleaseJob(const CJobRow& job) override;
    // LISTEN on a connection of its own, which one waiter at a time reads while the others
    // wait for it; a connection lost (a restart) counts as a notice and is made again.
    uint64_t JobNotices() override;
    void AwaitJobNotice(uint64_t seen, std::chrono::milliseconds most) override;
    void WakeJobWaiters() override;
    std::map<std::string, int64_t> JobCounts() override;

    // Whole tables (StoreTables' columns), for copying another store in and comparing.
    std::vector<CRow> Rows(const CTableColumns& table);
    // Adds `rows` of every table in one transaction (the target holds no players yet),
    // then moves the counters past the ids copied. False with `problem` when refused.
    bool Import(const std::vector<std::pair<CTableColumns, std::vector<CRow>>>& tables, std::string& problem);

    // A connection of the pool, given back when it goes.
    class CLease {
    public:
        explicit CLease(CPostgresStore& store);
        ~CLease();
        CLease(const CLease&) = delete;
        CLease& operator=(const CLease&) = delete;
        pg_conn* conn;

    private:
        CPostgresStore& m_store;
    };

private:
    CPostgresStore(std::string uri, int connections) : m_uri(std::move(uri)), m_max(connections) {}
    bool Migrate(std::string& problem);
    // Called under m_bellLock: the listening connection, made when there is none.
    bool Listening();
    // Reads the listening connection `c` until a notice comes, the store is woken or
    // `until`: 1 for a notice or a wake, 0 at `until`, -1 when the connection is lost.
    int ReadNotices(pg_conn* c, std::chrono::steady_clock::time_point until);
    CListing ListIn(pg_conn* c, const CEntryRow& e);

    std::string m_uri;
    int m_max;
    int m_open = 0;
    std::vector<pg_conn*> m_idle;
    std::mutex m_lock;
    std::condition_variable m_freed;

    pg_conn* m_listener = nullptr;
    int m_wake = -1;  // an eventfd that ends the reader's wait
    std::mutex m_bellLock;
    std::condition_variable m_bell;
    uint64_t m_notices = 0;
    bool m_reading = false;
};
