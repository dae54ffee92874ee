// The store a --db location names: "sqlite:DIR" (the database and the server's files in
// DIR, made if missing) or a libpq URI "postgresql://..." (the files then live in a
// folder of this machine's own, --files).
#pragma once

#include <memory>
#include <string>

#include "server/store.h"

struct COpenedStore {
    std::unique_ptr<CStore> store;
    std::string filesDir;  // the server's own files: SQLite's DIR/files, else the folder given
    std::string where;     // what to print: the SQLite folder or the URI without its password
};

bool IsPostgresUri(const std::string& db);
// `files` is the folder for a PostgreSQL store's files (empty: the default). Null store
// with `problem` when it cannot be opened.
COpenedStore OpenStore(const std::string& db, const std::string& files, std::string& problem);
// A URI without its password, fit to print.
std::string WithoutPassword(const std::string& uri);
