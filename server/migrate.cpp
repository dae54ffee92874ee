// kalven-server migrate: a one-machine service's SQLite database copied into PostgreSQL,
// every row, then read back and compared.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/game_dir.h"
#include "server/open_store.h"
#include "server/pg_store.h"
#include "server/sqlite_store.h"
#include "server/worker.h"

namespace {

constexpr const char* MIGRATE_USAGE =
    "usage: kalven-server migrate --from sqlite:DIR --to postgresql://...\n"
    "Copies every player, course, entry, flight and file of the SQLite database in DIR into\n"
    "the PostgreSQL database (which must hold no players yet), then reads it back and\n"
    "compares; says what it copied. The SQLite database is only read.\n";

int Fail(const std::string& problem)
{
    fprintf(stderr, "kalven-server migrate: %s\n", problem.c_str());
    return 1;
}

}  // namespace

int MigrateMain(int argc, char** argv)
{
    std::string from, to;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            fputs(MIGRATE_USAGE, stdout);
            return 0;
        }
        if (i + 1 < argc && a == "--from")
            from = argv[++i];
        else if (i + 1 < argc && a == "--to")
            to = argv[++i];
        else {
            fprintf(stderr, "kalven-server: bad option or missing value: %s\n%s", a.c_str(), MIGRATE_USAGE);
            return 2;
        }
    }
    if (!from.starts_with("sqlite:") || !IsPostgresUri(to)) {
        fprintf(stderr, "kalven-server: migrate takes --from sqlite:DIR --to postgresql://...\n%s", MIGRATE_USAGE);
        return 2;
    }
    const std::string file = AbsolutePath(from.substr(7)) + "/kalven.sqlite";
    struct stat st;
    if (stat(file.c_str(), &st) != 0)
        return Fail("there is no database at " + file);
    std::string problem;
    auto source = CSqliteStore::Open(file, problem);
    if (!source)
        return Fail(problem);
    auto target = CPostgresStore::Open(to, problem);
    if (!target)
        return Fail(WithoutPassword(to) + ": " + problem);

    std::vector<std::pair<CTableColumns, std::vector<CRow>>> tables;
    try {
        for (const CTableColumns& t : StoreTables())
            tables.emplace_back(t, source->Rows(t));
        if (!target->Import(tables, problem))
            return Fail(problem);
        // Every row read back: the copy holds each one as it was (a server that started on
        // the target first may have added shipped courses of its own).
        for (const auto& [t, rows] : tables) {
            const std::vector<CRow> copied = target->Rows(t);
            // Both read in the same order: equal tables compare row by row at once.
            bool whole = copied == rows;
            if (!whole && copied.size() > rows.size())
                whole = std::all_of(rows.begin(), rows.end(), [&](const CRow& row) {
                    return std::find(copied.begin(), copied.end(), row) != copied.end();
                });
            if (!whole)
                return Fail(std::string("the rows of ") + t.table + " read back differ: the copy is not whole");
        }
    } catch (const CStoreError& e) {
        return Fail(e.what());
    }
    size_t bytes = 0;
    for (const CRow& row : tables[1].second)
        bytes += row[2].s.size();
    printf("copied from %s to %s:\n", file.c_str(), WithoutPassword(to).c_str());
    for (const auto& [t, rows] : tables) {
        printf("  %zu %s", rows.size(), t.table);
        if (std::string(t.table) == "blobs")
            printf(" (recordings, packs and pictures: %.1f MB)", static_cast<double>(bytes) / (1 << 20));
        printf("\n");
    }
    printf("every row read back and compared: the same\n");
    return 0;
}
