#include "server/open_store.h"

#include <cstdlib>

#include "platform/game_dir.h"
#include "server/pg_store.h"
#include "server/sqlite_store.h"

bool IsPostgresUri(const std::string& db)
{
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::string WithoutPassword(const std::string& uri)
{
    // postgresql://USER:PASSWORD@HOST/...: the password goes, the rest stays.
    const size_t scheme = uri.find("://");
    const size_t at = uri.find('@', scheme == std::string::npos ? 0 : scheme + 3);
    if (scheme == std::string::npos || at == std::string::npos)
        return uri;
    const size_t colon = uri.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at)
        return uri;
    return uri.substr(0, colon) + ":***" + uri.substr(at);
}

COpenedStore OpenStore(const std::string& db, const std::string& files, std::string& problem)
{
    COpenedStore out;
    if (IsPostgresUri(db)) {
        std::string dir = files;
        if (dir.empty()) {
            const char* home = getenv("HOME");
            dir = home && *home ? std::string(home) + "/.cache/kalven-server" : "/var/cache/kalven-server";
        }
        out.filesDir = AbsolutePath(dir);
        if (!MakeDirectories(out.filesDir)) {
            problem = "cannot make " + out.filesDir;
            return out;
        }
        out.where = WithoutPassword(db);
        out.store = CPostgresStore::Open(db, problem);
        if (!out.store)
            problem = out.where + ": " + problem;
        return out;
    }
    if (!db.starts_with("sqlite:") || db.size() == 7) {
        problem = "--db takes sqlite:DIR or postgresql://...";
        return out;
    }
    const std::string dir = AbsolutePath(db.substr(7));
    if (!MakeDirectories(dir)) {
        problem = "cannot make " + dir;
        return out;
    }
    out.filesDir = dir + "/files";
    out.where = dir;
    out.store = CSqliteStore::Open(dir + "/kalven.sqlite", problem);
    return out;
}
