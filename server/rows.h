// Whole tables as typed values, for copying a store into another and comparing them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CValue {
    enum Kind { NUL, INT, REAL, TEXT, BYTES } kind = NUL;
    int64_t i = 0;
    double r = 0;
    std::string s;  // TEXT and BYTES

    bool operator==(const CValue&) const = default;
};
using CRow = std::vector<CValue>;

// One table of the schema and its columns, the first of them its key.
struct CTableColumns {
    const char* table;
    std::vector<const char*> columns;
    // The order rows are read (and copied) in, by SQLite and by PostgreSQL: the same for
    // a copy of the same rows.
    const char* sqliteOrder;
    const char* postgresOrder;
};

// Every table a store holds, in an order that keeps references whole when copied.
inline const std::vector<CTableColumns>& StoreTables()
{
    static const std::vector<CTableColumns> tables = {
        {"players", {"id", "name", "name_key", "token_hash", "created"}, "id", "id"},
        {"blobs", {"hash", "kind", "bytes"}, "hash", "hash COLLATE \"C\""},
        {"courses",
         {"id", "name", "title", "seed", "version", "author_id", "author", "author_time", "pack_hash", "files_hash",
          "published"},
         "pack_hash <> '', published, rowid", "pack_hash <> '', published, seq"},
        {"entries", {"course_id", "player_id", "time", "frame_rate", "recording", "listed", "seq"}, "seq", "seq"},
        {"flights", {"flight", "player_id", "course_id", "listed"}, "flight", "flight COLLATE \"C\""},
    };
    return tables;
}
