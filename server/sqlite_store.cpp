/*
 * Keeps players, courses, flights, entries and blobs in a single SQLite database, reached over one
 * connection that the methods share under m_lock. Opening sets up the connection and brings the
 * schema up to date before the store is handed out. After that a method takes the lock, prepares a
 * CStatement, binds, steps, and copies the columns into plain rows, so nothing returned points
 * into SQLite. Changes that must stand or fall together run inside a CTransaction. Database errors
 * travel as CStoreError, which Open and Ping turn into ordinary results. Migrate, SchemaVersion
 * and Entries take no lock themselves.
 */
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include "server/migrations.h"

namespace {

// One prepared statement; every value a caller gives goes in as a bound parameter.
class CStatement {
public:
    CStatement(sqlite3* db, const char* sql) : m_db(db)
    {
        // Only the first statement of the text is compiled, so a script of several must go through
        // Exec. On failure m_st stays null, and the throw leaves nothing to finalize.
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            Fail();
    }
    ~CStatement() { sqlite3_finalize(m_st); }
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;

    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the bytes at once, so a temporary such as NameKey(name) may be bound.
    CStatement& Bind(int i, const std::string& s)
    {
        sqlite3_bind_text(m_st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    CStatement& BindBlob(int i, const std::string& s)
    {
        sqlite3_bind_blob(m_st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    CStatement& Bind(int i, int64_t v)
    {
        sqlite3_bind_int64(m_st, i, v);
        return *this;
    }
    CStatement& Bind(int i, double v)
    {
        sqlite3_bind_double(m_st, i, v);
        return *this;
    }
    // True while a row is there; false when done. Throws on an error.
    bool Row()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fail();
        return false;
    }
    // Runs a statement that returns no rows; false when it broke a constraint.
    bool Run()
    {
        // A broken constraint is an expected answer here, such as a name already taken, and not an
        // error. A caller that passes over the result treats it as nothing to do.
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_CONSTRAINT)
            return false;
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            Fail();
        return true;
    }
    std::string Text(int i)
    {
        // The text pointer is fetched before the length, because fetching it may convert the value
        // and change its byte count. NULL comes back as an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        return p ? std::string(p, sqlite3_column_bytes(m_st, i)) : std::string();
    }
    std::string Blob(int i)
    {
        // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both read as
        // an empty string.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_st, i));
        return p ? std::string(p, sqlite3_column_bytes(m_st, i)) : std::string();
    }
    int64_t Int(int i) { return sqlite3_column_int64(m_st, i); }
    int Type(int i) { return sqlite3_column_type(m_st, i); }
    int Columns() { return sqlite3_column_count(m_st); }
    double Real(int i) { return sqlite3_column_double(m_st, i); }

private:
    // The message belongs to the connection, not the statement, so it must be read before another
    // call on m_db replaces it.
    [[noreturn]] void Fail() { throw CStoreError(std::string("database: ") + sqlite3_errmsg(m_db)); }

    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

// Runs one or more statements separated by semicolons and drops their rows. The error text is
// copied before SQLite's buffer is freed, so throwing leaks nothing.
void Exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "failed";
        sqlite3_free(message);
        throw CStoreError("database: " + text);
    }
}

// A write transaction, rolled back unless committed.
class CTransaction {
public:
    // IMMEDIATE takes the write lock at the start, so what is read inside still holds when the
    // writes follow. A plain BEGIN would ask for the lock at the first write, and could fail there
    // if another process had written in between.
    explicit CTransaction(sqlite3* db) : m_db(db) { Exec(db, "BEGIN IMMEDIATE"); }
    // Calls sqlite3_exec directly because Exec throws, which a destructor must not do. Statements
    // declared after the transaction are finalized before this runs.
    ~CTransaction()
    {
        if (!m_done)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit()
    {
        Exec(m_db, "COMMIT");
        // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
        m_done = true;
    }

private:
    sqlite3* m_db;
    bool m_done = false;
};

// Reads by position: a query passed here must select id, name, token_hash, created in that order.
CPlayerRow PlayerOf(CStatement& s)
{
    return {s.Int(0), s.Text(1), s.Text(2), s.Int(3)};
}

// CourseOf reads these columns by position, so the two must change together. A course without an
// author id is NULL in the table and 0 in the row; AddCourse turns 0 back into NULL.
constexpr const char* COURSE_COLUMNS =
    "SELECT id, name, title, seed, version, COALESCE(author_id, 0), author, author_time, pack_hash, "
    "files_hash, published FROM courses";

CCourseRow CourseOf(CStatement& s)
{
    CCourseRow c;
    c.id = s.Text(0);
    c.name = s.Text(1);
    c.title = s.Text(2);
    c.seed = static_cast<uint32_t>(s.Int(3));
    c.version = s.Text(4);
    c.authorId = s.Int(5);
    c.author = s.Text(6);
    c.authorTime = s.Real(7);
    c.packHash = s.Text(8);
    c.filesHash = s.Text(9);
    c.published = s.Int(10);
    return c;
}

}  // namespace

std::unique_ptr<CSqliteStore> CSqliteStore::Open(const std::string& path, std::string& problem)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It holds the error text,
        // so it is closed only after the message is built.
        problem = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the connection, and each early return below closes it through the
    // destructor.
    std::unique_ptr<CSqliteStore> store(new CSqliteStore(db));
    try {
        // Another process (the admin command, a second server) may hold the write lock a while.
        sqlite3_busy_timeout(db, 10000);
        Exec(db, "PRAGMA journal_mode = WAL");
        // In WAL mode, FULL syncs the log at each commit, so a committed entry outlasts a power
        // cut.
        Exec(db, "PRAGMA synchronous = FULL");
        // A setting of the connection and not of the file, so it is needed at each opening. It has
        // no effect inside a transaction and so comes before the migrations.
        Exec(db, "PRAGMA foreign_keys = ON");
        if (!store->Migrate(problem))
            return nullptr;
    } catch (const CStoreError& e) {
        problem = path + ": " + e.what();
        return nullptr;
    }
    return store;
}

CSqliteStore::~CSqliteStore()
{
    sqlite3_close(m_db);
}

// Applies the migrations numbered above the highest one recorded. With 2 recorded and 1 to 4 in
// the list, 1 and 2 are skipped, then 3 and 4 run. The list must be in ascending order, as its
// last number is taken for the newest.
bool CSqliteStore::Migrate(std::string& problem)
{
    Exec(m_db, "CREATE TABLE IF NOT EXISTS migrations (number INTEGER PRIMARY KEY, applied INTEGER NOT NULL)");
    const int have = SchemaVersion();
    if (have > SQLITE_MIGRATIONS.back().number) {
        problem = "the database was made by a newer server (schema " + std::to_string(have) + ")";
        return false;
    }
    for (const CMigration& m : SQLITE_MIGRATIONS) {
        if (m.number <= have)
            continue;
        // Each migration commits together with its row in the migrations table. If number 4 fails,
        // number 3 stays applied and the next start resumes at 4. The SQL must not contain its own
        // BEGIN, which fails inside a transaction.
        CTransaction t(m_db);
        Exec(m_db, m.sql);
        CStatement(m_db, "INSERT INTO migrations (number, applied) VALUES (?, strftime('%s','now'))")
            .Bind(1, int64_t{m.number})
            .Run();
        t.Commit();
    }
    return true;
}

// Reads a whole table into memory, each value tagged with the type SQLite stored. Table and column
// names cannot be bound parameters, so those in t go into the SQL as they stand.
std::vector<CRow> CSqliteStore::Rows(const CTableColumns& t)
{
    std::string sql = "SELECT ";
    for (size_t i = 0; i < t.columns.size(); ++i)
        sql += (i ? ", " : "") + std::string(t.columns[i]);
    sql += std::string(" FROM ") + t.table + " ORDER BY " + t.sqliteOrder;
    std::lock_guard guard(m_lock);
    CStatement s(m_db, sql.c_str());
    std::vector<CRow> out;
    while (s.Row()) {
        CRow row;
        for (int c = 0; c < s.Columns(); ++c) {
            CValue v;
            switch (s.Type(c)) {
            case SQLITE_INTEGER:
                v.kind = CValue::INT;
                v.i = s.Int(c);
                break;
            case SQLITE_FLOAT:
                v.kind = CValue::REAL;
                v.r = s.Real(c);
                break;
            case SQLITE_TEXT:
                v.kind = CValue::TEXT;
                v.s = s.Text(c);
                break;
            case SQLITE_BLOB:
                v.kind = CValue::BYTES;
                v.s = s.Blob(c);
                break;
            // NULL lands here and leaves the value as it was constructed.
            default:
                break;
            }
            row.push_back(std::move(v));
        }
        out.push_back(std::move(row));
    }
    return out;
}

bool CSqliteStore::Ping()
{
    std::lock_guard guard(m_lock);
    try {
        CStatement s(m_db, "SELECT 1");
        return s.Row();
    } catch (const CStoreError&) {
        return false;
    }
}

int CSqliteStore::SchemaVersion()
{
    // MAX over an empty table is NULL, so a new database reports 0 and gets every migration.
    CStatement s(m_db, "SELECT COALESCE(MAX(number), 0) FROM migrations");
    return s.Row() ? static_cast<int>(s.Int(0)) : 0;
}

bool CSqliteStore::AddPlayer(const std::string& name, const std::string& tokenHash, int64_t now, int64_t& id)
{
    std::lock_guard guard(m_lock);
    CStatement s(m_db, "INSERT INTO players (name, name_key, token_hash, created) VALUES (?, ?, ?, ?)");
    if (!s.Bind(1, name).Bind(2, NameKey(name)).Bind(3, tokenHash).Bind(4, now).Run())
        return false;
    // The last rowid is kept per connection, so the lock must be held from the insert until here.
    // When the insert is refused, id is left untouched.
    id = sqlite3_last_insert_rowid(m_db);
    return true;
}

std::optional<CPlayerRow> CSqliteStore::PlayerById(int64_t id)
{
    std::lock_guard guard(m_lock);
    CStatement s(m_db, "SELECT id, name, token_hash, created FROM players WHERE id = ?");
    s.Bind(1, id);
    if (!s.Row())
        return std::nullopt;
    return PlayerOf(s);
}

std::optional<CPlayerRow> CSqliteStore::PlayerByName(const std::string& name)
{
    std::lock_guard guard(m_lock);
    CStatement s(m_db, "SELECT id, name, token_hash, created FROM players WHERE name_key = ?");
    // Looks up by the same key AddPlayer stored, so names that NameKey maps to one key find the
    // same player.
    s.Bind(1, NameKey(name));
    if (!s.Row())
        return std::nullopt;
    return PlayerOf(s);
}

// Storing a hash that is already there is no error: the first bytes and kind are kept.
void CSqliteStore::PutBlob(const std::string& hash, const std::string& kind, const std::string& bytes)
{
    std::lock_guard guard(m_lock);
    CStatement(m_db, "INSERT OR IGNORE INTO blobs (hash, kind, bytes) VALUES (?, ?, ?)")
        .Bind(1, hash)
        .Bind(2, kind)
        .BindBlob(3, bytes)
        .Run();
}

std::optional<std::string> CSqliteStore::GetBlob(const std::string& hash)
{
    std::lock_guard guard(m_lock);
    CStatement s(m_db, "SELECT bytes FROM blobs WHERE hash = ?");
    s.Bind(1, hash);
    if (!s.Row())
        return std::nullopt;
    return s.Blob(0);
}

bool CSqliteStore::AddCourse(const CCourseRow& c)
{
    std::lock_guard guard(m_lock);
    CStatement s(m_db,
                 "INSERT OR IGNORE INTO courses (id, name, title, seed, version, author_id, author, author_time, "
                 "pack_hash, files_hash, published) VALUES (?, ?, ?, ?, ?, NULLIF(?, 0), ?, ?, ?, ?, ?)");
    s.Bind(1, c.id).Bind(2, c.name).Bind(3, c.title).Bind(4, int64_t{c.seed}).Bind(5, c.version);
    s.Bind(6, c.authorId).Bind(7, c.author).Bind(8, c.authorTime).Bind(9, c.packHash).Bind(10, c.filesHash);
    s.Bind(11, c.published).Run();
    // An ignored insert changes no row, so this is false when the course was already there.
    return sqlite3_changes(m_db) > 0;
}

std::optional<CCourseRow> CSqliteStore::Course(const std::string& id)
{
    std::lock_guard guard(m_lock);
    CStatement s(m_db, (std::string(COURSE_COLUMNS) + " WHERE id = ?").c_str());
    s.Bind(1, id);
    if (!s.Row())
        return std::nullopt;
    return CourseOf(s);
}

std::vector<CCourseRow> CSqliteStore::Courses()
{
    std::lock_guard guard(m_lock);
    // The shipped courses first, in the order of their course list, then the published.
    CStatement s(m_db, (std::string(COURSE_COLUMNS) + " ORDER BY pack_hash <> '', published, rowid").c_str());
    std::vector<CCourseRow> out;
    while (s.Row())
        out.push_back(CourseOf(s));
    return out;
}

// Lists a verified flight in one transaction: checks that no other player holds it, claims it,
// replaces the player's entry if the time is better, then works out the rank. A flight held by
// someone else returns with owner set, and the transaction is rolled back with nothing written.
CListing CSqliteStore::List(const CEntryRow& e)
{
    std::lock_guard guard(m_lock);
    CTransaction t(m_db);
    CListing l;
    CStatement owner(m_db, "SELECT p.name FROM flights f JOIN players p ON p.id = f.player_id "
                           "WHERE f.flight = ? AND f.player_id <> ?");
    owner.Bind(1, e.flight).Bind(2, e.playerId);
    if (owner.Row()) {
        l.owner = owner.Text(0);
        return l;
    }
    // The claim is kept even when the time is no improvement, so another player cannot list the
    // same flight later. The same player sending it again keeps the first row.
    CStatement(m_db, "INSERT OR IGNORE INTO flights (flight, player_id, course_id, listed) VALUES (?, ?, ?, ?)")
        .Bind(1, e.flight)
        .Bind(2, e.playerId)
        .Bind(3, e.courseId)
        .Bind(4, e.listed)
        .Run();
    CStatement old(m_db, "SELECT time FROM entries WHERE course_id = ? AND player_id = ?");
    old.Bind(1, e.courseId).Bind(2, e.playerId);
    const bool had = old.Row();
    // An equal time is no improvement: with 36.65 listed, another 36.65 keeps the old entry and
    // its place, while 36.60 replaces it.
    l.improved = !had || e.time < old.Real(0);
    if (l.improved) {
        // A replaced entry gets a new seq, one above the highest in the table, so a player who
        // improves to a tie ranks behind whoever had that time first.
        CStatement put(m_db,
                       "INSERT OR REPLACE INTO entries (course_id, player_id, time, frame_rate, recording, listed, seq) "
                       "VALUES (?, ?, ?, ?, ?, ?, (SELECT COALESCE(MAX(seq), 0) + 1 FROM entries))");
        put.Bind(1, e.courseId).Bind(2, e.playerId).Bind(3, e.time).Bind(4, e.frameRate).Bind(5, e.recording);
        // REPLACE already settles a clash with the player's old entry, so a constraint still
        // broken is another kind. Throwing also undoes the claim on the flight.
        if (!put.Bind(6, e.listed).Run())
            throw CStoreError("database: the entry's course or player is unknown");
    }
    // The rank is one more than the number of entries ahead, with ties going to the lower seq. For
    // 36.60 (seq 4), 36.65 (seq 2) and 36.65 (seq 5), the last has two ahead and ranks 3. This
    // runs without an improvement too, and then reports the older, better time.
    CStatement rank(m_db,
                    "SELECT e.time, (SELECT COUNT(*) FROM entries o WHERE o.course_id = e.course_id AND "
                    "(o.time < e.time OR (o.time = e.time AND o.seq < e.seq))) + 1 "
                    "FROM entries e WHERE e.course_id = ? AND e.player_id = ?");
    rank.Bind(1, e.courseId).Bind(2, e.playerId);
    if (rank.Row()) {
        l.best = rank.Real(0);
        l.rank = static_cast<int>(rank.Int(1));
    }
    t.Commit();
    return l;
}

// The caller must hold m_lock. The condition appears twice: the inner one picks the courses, whose
// entries are all ranked, and the outer one picks the rows to return. Filtering only before
// ranking would make a player who is third on a course look first.
std::vector<CEntryRow> CSqliteStore::Entries(const char* where, const std::string& text, int64_t number, int limit)
{
    // Ranks over the whole table of each course `where` picks from (filled in as "ranked
    // WHERE ..."); the text parameter binds before the number in both.
    std::string sql =
        "SELECT r.rank, r.course_id, c.name, r.player_id, p.name, r.time, r.frame_rate, r.recording, r.listed "
        "FROM (SELECT *, ROW_NUMBER() OVER (PARTITION BY course_id ORDER BY time, seq) AS rank FROM entries "
        "WHERE course_id IN (SELECT course_id FROM entries WHERE ";
    sql += where;
    sql += ")) r JOIN players p ON p.id = r.player_id JOIN courses c ON c.id = r.course_id WHERE ";
    sql += where;
    sql += " ORDER BY r.course_id, r.time, r.seq LIMIT ?";
    CStatement s(m_db, sql.c_str());
    int next = 1;
    // An empty text or a zero number means that the condition has no such placeholder. For a
    // course and a player, the parameters are 1 course, 2 player, 3 course, 4 player, and 5 the
    // limit.
    for (int pass = 0; pass < 2; ++pass) {
        if (!text.empty())
            s.Bind(next++, text);
        if (number)
            s.Bind(next++, number);
    }
    s.Bind(next, int64_t{limit});
    std::vector<CEntryRow> out;
    while (s.Row())
        out.push_back({static_cast<int>(s.Int(0)), s.Text(1), s.Text(2), s.Int(3), s.Text(4), s.Real(5), s.Real(6),
                       s.Text(7), s.Int(8), ""});
    return out;
}

std::vector<CEntryRow> CSqliteStore::Table(const std::string& courseId, int limit)
{
    std::lock_guard guard(m_lock);
    return Entries("course_id = ?", courseId, 0, limit);
}

std::vector<CEntryRow> CSqliteStore::PlayerEntries(int64_t playerId)
{
    std::lock_guard guard(m_lock);
    return Entries("player_id = ?", "", playerId, 100000);
}

// Returns the entry as it stood, with its rank before removal, or nothing if there was none. The
// flights row stays, so the flight still belongs to this player.
std::vector<CEntryRow> CSqliteStore::RemoveEntry(const std::string& courseId, int64_t playerId)
{
    std::lock_guard guard(m_lock);
    CTransaction t(m_db);
    std::vector<CEntryRow> gone = Entries("course_id = ? AND player_id = ?", courseId, playerId, 1);
    CStatement(m_db, "DELETE FROM entries WHERE course_id = ? AND player_id = ?").Bind(1, courseId).Bind(2, playerId).Run();
    t.Commit();
    return gone;
}

// Returns the player's entries as they were before removal. Rows that refer to the player are
// deleted or detached first and the player last, since foreign keys are enforced on this
// connection.
std::vector<CEntryRow> CSqliteStore::RemovePlayer(int64_t playerId)
{
    std::lock_guard guard(m_lock);
    CTransaction t(m_db);
    std::vector<CEntryRow> gone = Entries("player_id = ?", "", playerId, 100000);
    CStatement(m_db, "DELETE FROM entries WHERE player_id = ?").Bind(1, playerId).Run();
    // Gives up the player's claims, so these flights no longer count as another player's in List.
    CStatement(m_db, "DELETE FROM flights WHERE player_id = ?").Bind(1, playerId).Run();
    // The courses they published stay, under the name they published them with.
    CStatement(m_db, "UPDATE courses SET author_id = NULL WHERE author_id = ?").Bind(1, playerId).Run();
    CStatement(m_db, "DELETE FROM players WHERE id = ?").Bind(1, playerId).Run();
    t.Commit();
    return gone;
}
