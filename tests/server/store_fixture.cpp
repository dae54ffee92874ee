/*
 * Gives each store test an empty database holding two courses, in the store its parameter names.
 * SetUp settles the schema or the folder first, because Open builds the database's address from
 * them, and then fills the store through its own calls. `schema` stays empty for SQLite and for a
 * skipped run, which is how TearDown knows that there is none to drop.
 */
#include "tests/server/store_fixture.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

#include "server/pg_store.h"
#include "server/sqlite_store.h"

namespace store_test {

namespace {

std::string ClusterUri()
{
    const char* file = getenv("KALVEN_TEST_PG_FILE");
    std::ifstream in(file ? file : "");
    std::string uri;
    std::getline(in, uri);
    return uri;
}

}  // namespace

std::string StoreName(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

std::string StoreTest::PostgresUri(bool ownSchema) const
{
    const std::string uri = ClusterUri();
    // Joins the option with "?" or, where the URI has a query already, with "&", so both kinds of
    // cluster URI work.
    return ownSchema ? uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema
                     : uri;
}

void StoreTest::OnCluster(const std::string& sql) const
{
    // Connects without the schema's search path, as this is what creates the schema and drops it.
    PGconn* c = PQconnectdb(PostgresUri(false).c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
}

void StoreTest::SetUp()
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // PostgreSQL turns unquoted names to lower case, and a slash is not allowed in them:
    // "HostileTextIsOnlyData/sqlite" becomes "hostiletextisonlydata_sqlite". The cast is needed
    // because isalnum takes no negative values.
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? static_cast<char>(std::tolower(ch)) : '_';
    if (Postgres()) {
        if (ClusterUri().empty())
            GTEST_SKIP() << "no PostgreSQL cluster: run through ctest, which starts one (server.pg_start)";
        // PostgreSQL cuts names at 63 bytes. With 40 characters of the test's name the whole stays
        // below that, and the process id in front is never lost.
        schema = "t_" + std::to_string(getpid()) + "_" + name.substr(0, 40);
        OnCluster("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema);
    }
    dir = std::filesystem::temp_directory_path() / ("kalven-store-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = Open();
    ASSERT_TRUE(store);
    for (const char* id : {"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb"}) {
        CCourseRow c;
        c.id = id;
        c.name = id[0] == 'a' ? "FLAT" : "MEADOW";
        c.title = "A course";
        c.filesHash = "f";
        ASSERT_TRUE(store->AddCourse(c));
    }
}

void StoreTest::TearDown()
{
    // The store is closed first, so its file or connections are no longer in use when the folder
    // and the schema go.
    store.reset();
    std::filesystem::remove_all(dir);
    if (!schema.empty())
        OnCluster("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
}

std::unique_ptr<CStore> StoreTest::Open()
{
    std::string problem;
    std::unique_ptr<CStore> s;
    if (Postgres())
        s = CPostgresStore::Open(PostgresUri(), problem);
    else
        s = CSqliteStore::Open((dir / "kalven.sqlite").string(), problem);
    EXPECT_TRUE(s) << problem;
    return s;
}

int64_t StoreTest::Player(const std::string& name)
{
    int64_t id = 0;
    // The token hash is made from the name so that a case can tell what to look for, "hash-Ann"
    // for Ann. The id is filled in by the store.
    EXPECT_TRUE(store->AddPlayer(name, "hash-" + name, 100, id));
    return id;
}

CListing StoreTest::List(const std::string& course, int64_t player, double time, const std::string& flight,
                         int64_t when)
{
    // Recording and flight are both named after `flight`, so a row of the table shows which
    // submission it came from. Unless `when` is given, all entries have the same listing time.
    CEntryRow e;
    e.courseId = course;
    e.playerId = player;
    e.time = time;
    e.frameRate = 60;
    e.recording = "rec-" + flight;
    e.flight = flight;
    e.listed = when;
    return store->List(e);
}

}  // namespace store_test
