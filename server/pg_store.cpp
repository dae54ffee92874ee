#include "server/pg_store.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "server/pg_migrations.h"

namespace {

// Type numbers of the columns Rows reads (PostgreSQL's pg_type).
constexpr Oid BYTEA_OID = 17, INT8_OID = 20, INT2_OID = 21, INT4_OID = 23, FLOAT8_OID = 701;

// One parameter, always bound, never spliced into the statement's text.
struct CParam {
    std::string value;
    bool binary = false;
    bool null = false;

    CParam(const std::string& s) : value(s) {}
    CParam(const char* s) : value(s) {}
    CParam(int64_t v) : value(std::to_string(v)) {}
    CParam(int v) : value(std::to_string(v)) {}
    CParam(double v)
    {
        char s[40];
        snprintf(s, sizeof s, "%.17g", v);
        value = s;
    }
};

CParam Bytes(const std::string& s)
{
    CParam p(s);
    p.binary = true;
    return p;
}

// Statements that may be sent again on a fresh connection when the old one turned out
// dead: those that change nothing, or change nothing twice.
enum class Retry { NO, YES };

class CResult {
public:
    CResult(pg_conn* c, const char* sql, const std::vector<CParam>& params, Retry retry = Retry::YES,
            bool binaryResult = false)
    {
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (const CParam& p : params) {
            values.push_back(p.null ? nullptr : p.value.c_str());
            lengths.push_back(static_cast<int>(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
        const bool outside = PQtransactionStatus(c) == PQTRANS_IDLE;
        for (int attempt = 0; attempt < 2; ++attempt) {
            m_res = PQexecParams(c, sql, static_cast<int>(params.size()), nullptr, values.data(), lengths.data(),
                                 formats.data(), binaryResult ? 1 : 0);
            const ExecStatusType st = PQresultStatus(m_res);
            if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
                return;
            // A connection the database dropped since its last use (a restart) is made again
            // once, outside a transaction, for a statement that may go twice.
            if (attempt == 0 && outside && retry == Retry::YES && PQstatus(c) == CONNECTION_BAD) {
                PQclear(m_res);
                m_res = nullptr;
                PQreset(c);
                if (PQstatus(c) == CONNECTION_OK)
                    continue;
            }
            break;
        }
        std::string message = m_res ? PQresultErrorMessage(m_res) : PQerrorMessage(c);
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        PQclear(m_res);
        throw CStoreError("database: " + message);
    }
    ~CResult() { PQclear(m_res); }
    CResult(const CResult&) = delete;
    CResult& operator=(const CResult&) = delete;

    int Rows() const { return PQntuples(m_res); }
    int Affected() const { return atoi(PQcmdTuples(m_res)); }
    bool Null(int r, int c) const { return PQgetisnull(m_res, r, c); }
    std::string Text(int r, int c) const { return std::string(PQgetvalue(m_res, r, c), PQgetlength(m_res, r, c)); }
    int64_t Int(int r, int c) const { return strtoll(PQgetvalue(m_res, r, c), nullptr, 10); }
    double Real(int r, int c) const { return strtod(PQgetvalue(m_res, r, c), nullptr); }
    // A bytea column of a text result.
    std::string Unescaped(int r, int c) const
    {
        size_t n = 0;
        unsigned char* p = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(m_res, r, c)), &n);
        if (!p)
            throw CStoreError("database: out of memory");
        std::string s(reinterpret_cast<char*>(p), n);
        PQfreemem(p);
        return s;
    }
    Oid Type(int c) const { return PQftype(m_res, c); }
    int Columns() const { return PQnfields(m_res); }

private:
    PGresult* m_res = nullptr;
};

void Exec(pg_conn* c, const char* sql, Retry retry = Retry::NO)
{
    CResult r(c, sql, {}, retry);
}

// A statement whose rows, if any, are not needed.
void Run(pg_conn* c, const char* sql, const std::vector<CParam>& params, Retry retry = Retry::YES)
{
    CResult r(c, sql, params, retry);
}

// Several statements in one text (a migration), with no parameters.
void Script(pg_conn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    std::string message = ok ? "" : PQresultErrorMessage(r);
    PQclear(r);
    if (!ok)
        throw CStoreError("database: " + message);
}

// A transaction, rolled back unless committed.
class CTransaction {
public:
    explicit CTransaction(pg_conn* c) : m_c(c) { Exec(c, "BEGIN", Retry::YES); }
    ~CTransaction()
    {
        if (!m_done)
            PQclear(PQexec(m_c, "ROLLBACK"));
    }
    void Commit()
    {
        m_done = true;
        Exec(m_c, "COMMIT");
    }

private:
    pg_conn* m_c;
    bool m_done = false;
};

CPlayerRow PlayerOf(const CResult& r)
{
    return {r.Int(0, 0), r.Text(0, 1), r.Text(0, 2), r.Int(0, 3)};
}

constexpr const char* COURSE_COLUMNS =
    "SELECT id, name, title, seed, version, COALESCE(author_id, 0), author, author_time, pack_hash, files_hash, "
    "published FROM courses";

CCourseRow CourseOf(const CResult& r, int i)
{
    CCourseRow c;
    c.id = r.Text(i, 0);
    c.name = r.Text(i, 1);
    c.title = r.Text(i, 2);
    c.seed = static_cast<uint32_t>(r.Int(i, 3));
    c.version = r.Text(i, 4);
    c.authorId = r.Int(i, 5);
    c.author = r.Text(i, 6);
    c.authorTime = r.Real(i, 7);
    c.packHash = r.Text(i, 8);
    c.filesHash = r.Text(i, 9);
    c.published = r.Int(i, 10);
    return c;
}

// Entries with their rank over the whole table of each course `where` picks from; $1 is
// the text parameter, $2 the number, $3 the limit.
std::vector<CEntryRow> Entries(pg_conn* c, const std::string& where, const std::vector<CParam>& params)
{
    const std::string sql =
        "SELECT r.rank, r.course_id, c.name, r.player_id, p.name, r.time, r.frame_rate, r.recording, r.listed "
        "FROM (SELECT *, ROW_NUMBER() OVER (PARTITION BY course_id ORDER BY time, seq) AS rank FROM entries "
        "WHERE course_id IN (SELECT course_id FROM entries WHERE " +
        where + ")) r JOIN players p ON p.id = r.player_id JOIN courses c ON c.id = r.course_id WHERE " + where +
        " ORDER BY r.course_id COLLATE \"C\", r.time, r.seq LIMIT $3";
    CResult r(c, sql.c_str(), params);
    std::vector<CEntryRow> out;
    for (int i = 0; i < r.Rows(); ++i)
        out.push_back({static_cast<int>(r.Int(i, 0)), r.Text(i, 1), r.Text(i, 2), r.Int(i, 3), r.Text(i, 4),
                       r.Real(i, 5), r.Real(i, 6), r.Text(i, 7), r.Int(i, 8), ""});
    return out;
}

CJobRow JobOf(const CResult& r, int i)
{
    CJobRow j;
    j.id = r.Text(i, 0);
    j.playerId = r.Int(i, 1);
    j.state = r.Text(i, 2);
    j.attempt = static_cast<int>(r.Int(i, 3));
    j.status = static_cast<int>(r.Int(i, 4));
    j.result = r.Text(i, 5);
    j.created = r.Int(i, 6);
    return j;
}

constexpr const char* JOB_COLUMNS = "id, player_id, state, attempt, status, result, created";

// The channel a queued job is told on: one for each schema, so that services sharing a
// database in schemas of their own do not wake each other's workers.
constexpr const char* JOB_CHANNEL =
    "'kalven_jobs_' || (SELECT oid FROM pg_namespace WHERE nspname = current_schema())";

}  // namespace

CPostgresStore::CLease::CLease(CPostgresStore& store) : conn(nullptr), m_store(store)
{
    std::unique_lock guard(store.m_lock);
    store.m_freed.wait(guard, [&] { return !store.m_idle.empty() || store.m_open < store.m_max; });
    if (!store.m_idle.empty()) {
        conn = store.m_idle.back();
        store.m_idle.pop_back();
        return;
    }
    ++store.m_open;
    guard.unlock();
    conn = PQconnectdb(store.m_uri.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn);
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        PQfinish(conn);
        conn = nullptr;
        guard.lock();
        --store.m_open;
        store.m_freed.notify_one();
        throw CStoreError("database: cannot connect: " + message);
    }
    // Notices (a table that exists already) are not the server's to print.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
}

CPostgresStore::CLease::~CLease()
{
    if (!conn)
        return;
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        PQclear(PQexec(conn, "ROLLBACK"));
    std::lock_guard guard(m_store.m_lock);
    // A broken connection is dropped; the next lease makes a fresh one.
    if (PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_IDLE) {
        PQfinish(conn);
        --m_store.m_open;
    } else {
        m_store.m_idle.push_back(conn);
    }
    m_store.m_freed.notify_one();
}

std::unique_ptr<CPostgresStore> CPostgresStore::Open(const std::string& uri, std::string& problem, int connections)
{
    std::unique_ptr<CPostgresStore> store(new CPostgresStore(uri, std::max(1, connections)));
    try {
        if (!store->Migrate(problem))
            return nullptr;
    } catch (const CStoreError& e) {
        problem = e.what();
        return nullptr;
    }
    return store;
}

CPostgresStore::~CPostgresStore()
{
    for (pg_conn* c : m_idle)
        PQfinish(c);
    if (m_listener)
        PQfinish(m_listener);
    if (m_wake >= 0)
        close(m_wake);
}

bool CPostgresStore::Listening()
{
    if (m_listener)
        return true;
    if (m_wake < 0)
        m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Made under the waiters' lock: an unreachable database must not hold them (and a
    // stopping worker) for the system's whole connect timeout.
    const char* keys[] = {"dbname", "connect_timeout", nullptr};
    const char* values[] = {m_uri.c_str(), "5", nullptr};
    pg_conn* c = PQconnectdbParams(keys, values, 1);
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        PGresult* r = PQexec(c, (std::string("SELECT ") + JOB_CHANNEL).c_str());
        ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0);
        const std::string channel = ok ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        char* quoted = ok ? PQescapeIdentifier(c, channel.c_str(), channel.size()) : nullptr;
        if (quoted) {
            r = PQexec(c, ("LISTEN " + std::string(quoted)).c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            PQfreemem(quoted);
        } else {
            ok = false;
        }
    }
    if (!ok) {
        PQfinish(c);
        return false;
    }
    m_listener = c;
    return true;
}

int CPostgresStore::ReadNotices(pg_conn* c, std::chrono::steady_clock::time_point until)
{
    for (;;) {
        if (!PQconsumeInput(c) || PQstatus(c) != CONNECTION_OK || PQsocket(c) < 0)
            return -1;
        bool noticed = false;
        while (PGnotify* n = PQnotifies(c)) {
            noticed = true;
            PQfreemem(n);
        }
        if (noticed)
            return 1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 0;
        pollfd ready[2] = {{PQsocket(c), POLLIN, 0}, {m_wake, POLLIN, 0}};
        const int got = poll(ready, m_wake >= 0 ? 2 : 1, static_cast<int>(std::min<int64_t>(left.count(), 60000)));
        if (got < 0 && errno != EINTR)
            return -1;
        if (got > 0 && m_wake >= 0 && (ready[1].revents & POLLIN)) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(m_wake, &count, sizeof count);
            return 1;
        }
    }
}

uint64_t CPostgresStore::JobNotices()
{
    std::lock_guard guard(m_bellLock);
    Listening();  // every job committed from now on is noticed
    return m_notices;
}

void CPostgresStore::AwaitJobNotice(uint64_t seen, std::chrono::milliseconds most)
{
    using Clock = std::chrono::steady_clock;
    auto until = Clock::now() + most;
    {
        // A job whose taker's lease runs out is queued again without a notice: the wait
        // ends when the first running lease does (and a little after, so that it has).
        CLease l(*this);
        CResult r(l.conn, "SELECT EXTRACT(EPOCH FROM MIN(lease_until) - now()) FROM jobs WHERE state = 'verifying'",
                  {});
        if (r.Rows() == 1 && !r.Null(0, 0)) {
            const auto left = std::chrono::milliseconds(static_cast<int64_t>(std::max(0.0, r.Real(0, 0)) * 1000) + 20);
            until = std::min(until, Clock::now() + left);
        }
    }
    std::unique_lock guard(m_bellLock);
    while (m_notices == seen && Clock::now() < until) {
        // One waiter reads the connection; the others wait for what it finds.
        if (m_reading || !Listening()) {
            m_bell.wait_until(guard, until);
            continue;
        }
        m_reading = true;
        pg_conn* c = m_listener;
        guard.unlock();
        const int got = ReadNotices(c, until);
        guard.lock();
        m_reading = false;
        // A lost connection may have missed notices: the waiters look at the queue again,
        // and the next look makes the connection anew.
        if (got < 0) {
            PQfinish(m_listener);
            m_listener = nullptr;
        }
        if (got != 0)
            ++m_notices;
        m_bell.notify_all();
    }
}

void CPostgresStore::WakeJobWaiters()
{
    std::lock_guard guard(m_bellLock);
    ++m_notices;
    if (m_wake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_wake, &one, sizeof one);
    }
    m_bell.notify_all();
}

bool CPostgresStore::Migrate(std::string& problem)
{
    CLease l(*this);
    // Servers and workers starting together migrate one after another.
    CTransaction t(l.conn);
    Exec(l.conn, "SELECT pg_advisory_xact_lock(4607223)");
    Exec(l.conn, "CREATE TABLE IF NOT EXISTS migrations (number INTEGER PRIMARY KEY, applied BIGINT NOT NULL)");
    CResult had(l.conn, "SELECT COALESCE(MAX(number), 0) FROM migrations", {});
    const int have = static_cast<int>(had.Int(0, 0));
    if (have > POSTGRES_MIGRATIONS.back().number) {
        problem = "the database was made by a newer server (schema " + std::to_string(have) + ")";
        return false;
    }
    for (const CMigration& m : POSTGRES_MIGRATIONS) {
        if (m.number <= have)
            continue;
        Script(l.conn, m.sql);
        Run(l.conn, "INSERT INTO migrations (number, applied) VALUES ($1, EXTRACT(EPOCH FROM now())::BIGINT)",
                {m.number});
    }
    t.Commit();
    return true;
}

bool CPostgresStore::Ping()
{
    try {
        CLease l(*this);
        CResult r(l.conn, "SELECT 1", {});
        return r.Rows() == 1;
    } catch (const CStoreError&) {
        return false;
    }
}

int CPostgresStore::SchemaVersion()
{
    CLease l(*this);
    CResult r(l.conn, "SELECT COALESCE(MAX(number), 0) FROM migrations", {});
    return static_cast<int>(r.Int(0, 0));
}

bool CPostgresStore::AddPlayer(const std::string& name, const std::string& tokenHash, int64_t now, int64_t& id)
{
    CLease l(*this);
    CResult r(l.conn,
              "INSERT INTO players (name, name_key, token_hash, created) VALUES ($1, $2, $3, $4) "
              "ON CONFLICT (name_key) DO NOTHING RETURNING id",
              {name, NameKey(name), tokenHash, now}, Retry::NO);
    if (r.Rows() == 0)
        return false;
    id = r.Int(0, 0);
    return true;
}

std::optional<CPlayerRow> CPostgresStore::PlayerById(int64_t id)
{
    CLease l(*this);
    CResult r(l.conn, "SELECT id, name, token_hash, created FROM players WHERE id = $1", {id});
    if (r.Rows() == 0)
        return std::nullopt;
    return PlayerOf(r);
}

std::optional<CPlayerRow> CPostgresStore::PlayerByName(const std::string& name)
{
    CLease l(*this);
    CResult r(l.conn, "SELECT id, name, token_hash, created FROM players WHERE name_key = $1", {NameKey(name)});
    if (r.Rows() == 0)
        return std::nullopt;
    return PlayerOf(r);
}

void CPostgresStore::PutBlob(const std::string& hash, const std::string& kind, const std::string& bytes)
{
    CLease l(*this);
    Run(l.conn, "INSERT INTO blobs (hash, kind, bytes) VALUES ($1, $2, $3) ON CONFLICT (hash) DO NOTHING",
            {hash, kind, Bytes(bytes)});
}

std::optional<std::string> CPostgresStore::GetBlob(const std::string& hash)
{
    CLease l(*this);
    CResult r(l.conn, "SELECT bytes FROM blobs WHERE hash = $1", {hash}, Retry::YES, true);
    if (r.Rows() == 0)
        return std::nullopt;
    return r.Text(0, 0);
}

bool CPostgresStore::AddCourse(const CCourseRow& c)
{
    CLease l(*this);
    CResult r(l.conn,
              "INSERT INTO courses (id, name, title, seed, version, author_id, author, author_time, pack_hash, "
              "files_hash, published) VALUES ($1, $2, $3, $4, $5, NULLIF($6::BIGINT, 0), $7, $8, $9, $10, $11) "
              "ON CONFLICT (id) DO NOTHING",
              {c.id, c.name, c.title, int64_t{c.seed}, c.version, c.authorId, c.author, c.authorTime, c.packHash,
               c.filesHash, c.published});
    return r.Affected() > 0;
}

std::optional<CCourseRow> CPostgresStore::Course(const std::string& id)
{
    CLease l(*this);
    CResult r(l.conn, (std::string(COURSE_COLUMNS) + " WHERE id = $1").c_str(), {id});
    if (r.Rows() == 0)
        return std::nullopt;
    return CourseOf(r, 0);
}

std::vector<CCourseRow> CPostgresStore::Courses()
{
    CLease l(*this);
    // The shipped courses first, in the order of their course list, then the published.
    CResult r(l.conn, (std::string(COURSE_COLUMNS) + " ORDER BY pack_hash <> '', published, seq").c_str(), {});
    std::vector<CCourseRow> out;
    for (int i = 0; i < r.Rows(); ++i)
        out.push_back(CourseOf(r, i));
    return out;
}

CListing CPostgresStore::ListIn(pg_conn* c, const CEntryRow& e)
{
    CListing l;
    // The first to list a flight owns it; a concurrent listing of the same flight waits
    // for this one's row and then finds it.
    Run(c, "INSERT INTO flights (flight, player_id, course_id, listed) VALUES ($1, $2, $3, $4) "
               "ON CONFLICT (flight) DO NOTHING",
            {e.flight, e.playerId, e.courseId, e.listed});
    CResult owner(c, "SELECT p.name FROM flights f JOIN players p ON p.id = f.player_id WHERE f.flight = $1 AND "
                     "f.player_id <> $2",
                  {e.flight, e.playerId});
    if (owner.Rows() > 0) {
        l.owner = owner.Text(0, 0);
        return l;
    }
    // The entry is written only when it beats the player's best, in one statement.
    CResult put(c,
                "INSERT INTO entries (course_id, player_id, time, frame_rate, recording, listed) "
                "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (course_id, player_id) DO UPDATE SET "
                "time = EXCLUDED.time, frame_rate = EXCLUDED.frame_rate, recording = EXCLUDED.recording, "
                "listed = EXCLUDED.listed, seq = nextval('entries_seq') WHERE entries.time > EXCLUDED.time "
                "RETURNING 1",
                {e.courseId, e.playerId, e.time, e.frameRate, e.recording, e.listed});
    l.improved = put.Rows() > 0;
    CResult rank(c,
                 "SELECT e.time, (SELECT COUNT(*) FROM entries o WHERE o.course_id = e.course_id AND "
                 "(o.time < e.time OR (o.time = e.time AND o.seq < e.seq))) + 1 "
                 "FROM entries e WHERE e.course_id = $1 AND e.player_id = $2",
                 {e.courseId, e.playerId});
    if (rank.Rows() > 0) {
        l.best = rank.Real(0, 0);
        l.rank = static_cast<int>(rank.Int(0, 1));
    }
    return l;
}

CListing CPostgresStore::List(const CEntryRow& e)
{
    CLease l(*this);
    CTransaction t(l.conn);
    const CListing listing = ListIn(l.conn, e);
    if (!listing.owner.empty())
        return listing;
    t.Commit();
    return listing;
}

std::vector<CEntryRow> CPostgresStore::Table(const std::string& courseId, int limit)
{
    CLease l(*this);
    return Entries(l.conn, "course_id = $1 AND $2::BIGINT = 0", {courseId, int64_t{0}, limit});
}

std::vector<CEntryRow> CPostgresStore::PlayerEntries(int64_t playerId)
{
    CLease l(*this);
    return Entries(l.conn, "$1::TEXT = '' AND player_id = $2", {"", playerId, 100000});
}

std::vector<CEntryRow> CPostgresStore::RemoveEntry(const std::string& courseId, int64_t playerId)
{
    CLease l(*this);
    CTransaction t(l.conn);
    std::vector<CEntryRow> gone = Entries(l.conn, "course_id = $1 AND player_id = $2", {courseId, playerId, 1});
    Run(l.conn, "DELETE FROM entries WHERE course_id = $1 AND player_id = $2", {courseId, playerId});
    t.Commit();
    return gone;
}

std::vector<CEntryRow> CPostgresStore::RemovePlayer(int64_t playerId)
{
    CLease l(*this);
    CTransaction t(l.conn);
    std::vector<CEntryRow> gone = Entries(l.conn, "$1::TEXT = '' AND player_id = $2", {"", playerId, 100000});
    Run(l.conn, "DELETE FROM entries WHERE player_id = $1", {playerId});
    Run(l.conn, "DELETE FROM flights WHERE player_id = $1", {playerId});
    // The courses they published stay, under the name they published them with.
    Run(l.conn, "UPDATE courses SET author_id = NULL WHERE author_id = $1", {playerId});
    Run(l.conn, "DELETE FROM players WHERE id = $1", {playerId});
    t.Commit();
    return gone;
}

void CPostgresStore::AddJob(const CJobRow& j)
{
    CLease l(*this);
    // The notice goes in the same statement, so in the same transaction: it is sent when,
    // and only if, the job is committed.
    Run(l.conn,
        (std::string("WITH queued AS (INSERT INTO jobs (id, player_id, recording, created) VALUES ($1, $2, $3, $4) "
                     "RETURNING id) SELECT pg_notify(") +
         JOB_CHANNEL + ", id) FROM queued")
            .c_str(),
        {j.id, j.playerId, Bytes(j.recording), j.created}, Retry::NO);
}

std::optional<CJobRow> CPostgresStore::Job(const std::string& id)
{
    CLease l(*this);
    CResult r(l.conn, (std::string("SELECT ") + JOB_COLUMNS + " FROM jobs WHERE id = $1").c_str(), {id});
    if (r.Rows() == 0)
        return std::nullopt;
    return JobOf(r, 0);
}

std::optional<CJobRow> CPostgresStore::TakeJob(const std::string& worker, int leaseSeconds)
{
    CLease l(*this);
    // Workers pass over the rows another is taking at this moment instead of waiting.
    CResult r(l.conn,
              (std::string("UPDATE jobs SET state = 'verifying', attempt = attempt + 1, worker = $1, "
                           "lease_until = now() + make_interval(secs => $2) WHERE id = (SELECT id FROM jobs "
                           "WHERE state = 'queued' OR (state = 'verifying' AND lease_until < now()) "
                           "ORDER BY seq LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING ") +
               JOB_COLUMNS + ", recording")
                  .c_str(),
              {worker, leaseSeconds}, Retry::NO);
    if (r.Rows() == 0)
        return std::nullopt;
    CJobRow j = JobOf(r, 0);
    j.recording = r.Unescaped(0, 7);
    return j;
}

bool CPostgresStore::FinishJob(const CJobRow& job, const CEntryRow* entry, const CVerdictOf& verdict)
{
    CLease l(*this);
    CTransaction t(l.conn);
    // The job's row stays locked until the verdict is in: a second taker's verdict waits
    // and then finds the job no longer its own.
    CResult mine(l.conn, "SELECT 1 FROM jobs WHERE id = $1 AND state = 'verifying' AND attempt = $2 FOR UPDATE",
                 {job.id, job.attempt});
    if (mine.Rows() == 0)
        return false;
    CListing listing;
    if (entry)
        listing = ListIn(l.conn, *entry);
    const CVerdict v = verdict(listing);
    Run(l.conn, "UPDATE jobs SET state = 'done', status = $2, result = $3, finished = now(), recording = NULL "
                    "WHERE id = $1",
            {job.id, v.status, v.result});
    t.Commit();
    return true;
}

void CPostgresStore::ReleaseJob(const CJobRow& job)
{
    CLease l(*this);
    Run(l.conn,
        (std::string("WITH released AS (UPDATE jobs SET state = 'queued', lease_until = NULL WHERE id = $1 AND "
                     "state = 'verifying' AND attempt = $2 RETURNING id) SELECT pg_notify(") +
         JOB_CHANNEL + ", id) FROM released")
            .c_str(),
        {job.id, job.attempt});
}

std::map<std::string, int64_t> CPostgresStore::JobCounts()
{
    CLease l(*this);
    // Those not done by index; the done ones by the table's estimate would do, but an
    // exact count of a table this size is cheap enough at a scrape's pace.
    CResult r(l.conn, "SELECT state, COUNT(*) FROM jobs GROUP BY state", {});
    std::map<std::string, int64_t> out = {{"queued", 0}, {"verifying", 0}, {"done", 0}};
    for (int i = 0; i < r.Rows(); ++i)
        out[r.Text(i, 0)] = r.Int(i, 1);
    return out;
}

std::vector<CRow> CPostgresStore::Rows(const CTableColumns& t)
{
    std::string sql = "SELECT ";
    for (size_t i = 0; i < t.columns.size(); ++i)
        sql += (i ? ", " : "") + std::string(t.columns[i]);
    sql += std::string(" FROM ") + t.table + " ORDER BY " + t.postgresOrder;
    CLease l(*this);
    CResult r(l.conn, sql.c_str(), {});
    std::vector<CRow> out;
    for (int i = 0; i < r.Rows(); ++i) {
        CRow row;
        for (int c = 0; c < r.Columns(); ++c) {
            CValue v;
            if (r.Null(i, c)) {
                row.push_back(v);
                continue;
            }
            switch (r.Type(c)) {
            case INT2_OID:
            case INT4_OID:
            case INT8_OID:
                v.kind = CValue::INT;
                v.i = r.Int(i, c);
                break;
            case FLOAT8_OID:
                v.kind = CValue::REAL;
                v.r = r.Real(i, c);
                break;
            case BYTEA_OID:
                v.kind = CValue::BYTES;
                v.s = r.Unescaped(i, c);
                break;
            default:
                v.kind = CValue::TEXT;
                v.s = r.Text(i, c);
            }
            row.push_back(std::move(v));
        }
        out.push_back(std::move(row));
    }
    return out;
}

bool CPostgresStore::Import(const std::vector<std::pair<CTableColumns, std::vector<CRow>>>& tables,
                            std::string& problem)
{
    CLease l(*this);
    CTransaction t(l.conn);
    Exec(l.conn, "LOCK TABLE players, entries, flights IN EXCLUSIVE MODE");
    CResult held(l.conn, "SELECT (SELECT COUNT(*) FROM players) + (SELECT COUNT(*) FROM entries)", {});
    if (held.Int(0, 0) > 0) {
        problem = "the target database holds players or entries already: copy only into a new one";
        return false;
    }
    for (const auto& [table, rows] : tables) {
        std::string sql = std::string("INSERT INTO ") + table.table + " (";
        std::string values;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            sql += (i ? ", " : "") + std::string(table.columns[i]);
            values += (i ? ", $" : "$") + std::to_string(i + 1);
        }
        // Shipped courses a server put here at its start are the same rows.
        sql += ") VALUES (" + values + ") ON CONFLICT DO NOTHING";
        for (const CRow& row : rows) {
            std::vector<CParam> params;
            for (const CValue& v : row) {
                CParam p = v.kind == CValue::INT    ? CParam(v.i)
                           : v.kind == CValue::REAL ? CParam(v.r)
                           : v.kind == CValue::BYTES ? Bytes(v.s)
                                                     : CParam(v.s);
                p.null = v.kind == CValue::NUL;
                params.push_back(std::move(p));
            }
            Run(l.conn, sql.c_str(), params);
        }
    }
    // New players and listings number on from the copied ones.
    Exec(l.conn, "SELECT setval('players_id_seq', MAX(id)) FROM players HAVING MAX(id) IS NOT NULL");
    Exec(l.conn, "SELECT setval('entries_seq', MAX(seq)) FROM entries HAVING MAX(seq) IS NOT NULL");
    t.Commit();
    return true;
}
