// kalven-server: the online hall of fame. Serves the JSON API, the HTML pages and the
// browser build; lists a time only after flying its recording again in a child.
#include <httplib.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_dir.h"
#include "server/backlog.h"
#include "server/child.h"
#include "server/http.h"
#include "server/metrics.h"
#include "server/open_store.h"
#include "server/service.h"
#include "server/worker.h"

namespace {

constexpr const char* USAGE =
    "usage: kalven-server [--port N] [--bind ADDRESS] --db sqlite:DIR|postgresql://... [--data-dir DATA]\n"
    "                     [--web DIR] [--files DIR] [--jobs N] [--threads N] [--writes-per-minute N]\n"
    "                     [--reads-per-minute N] [--servers N] [--trust-proxy]\n"
    "       kalven-server worker --db postgresql://... [--data-dir DATA] [--jobs N] [--lease SECONDS]\n"
    "       kalven-server migrate --from sqlite:DIR --to postgresql://...\n"
    "       kalven-server remove-player NAME --db DB\n"
    "       kalven-server remove-entry COURSE-VERSION NAME --db DB\n"
    "Serves the online hall of fame on http://ADDRESS:N/ (default 127.0.0.1:8080; port 0:\n"
    "any free one): the courses of DATA's course list and those designers publish, each\n"
    "with its table of verified times. The database and the server's files live in DIR\n"
    "(made if missing), or in PostgreSQL, where the servers queue submissions for the\n"
    "workers. --web DIR serves the browser build at /. See docs/SERVER.md.\n";

// Status 2 means a bad command line; failures while running return 1.
int Usage(const std::string& problem)
{
    fprintf(stderr, "kalven-server: %s\n%s", problem.c_str(), USAGE);
    return 2;
}

// The value must be used up to its terminator, so "80x" fails. Empty text needs its own test,
// because strtol then stops at the terminator too. Both bounds are allowed, and out is written
// even when the answer is false.
bool Number(const std::string& s, long low, long high, long& out)
{
    char* end = nullptr;
    out = strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && out >= low && out <= high;
}

void PrintRemoved(const std::vector<CEntryRow>& gone)
{
    for (const CEntryRow& e : gone)
        printf("removed: %s %s rank %d %s %.2f\n", e.courseName.c_str(), e.courseId.c_str(), e.rank, e.player.c_str(),
               e.time);
    printf("%zu %s removed\n", gone.size(), gone.size() == 1 ? "entry" : "entries");
}

// Relies on main having checked the word count: the player's name is the last word in both
// commands, and words[1] is the course version for remove-entry.
int Admin(const std::vector<std::string>& words, const std::string& db)
{
    std::string problem;
    COpenedStore opened = OpenStore(db, "", problem);
    if (!opened.store) {
        fprintf(stderr, "kalven-server: %s\n", problem.c_str());
        return 1;
    }
    // Borrowed from opened, which must stay alive until the removal is done.
    CStore* store = opened.store.get();
    const std::string& name = words.back();
    const auto player = store->PlayerByName(name);
    if (!player) {
        fprintf(stderr, "kalven-server: no player named '%s'\n", name.c_str());
        return 1;
    }
    if (words[0] == "remove-player") {
        PrintRemoved(store->RemovePlayer(player->id));
        printf("removed player: %s\n", player->name.c_str());
    } else {
        PrintRemoved(store->RemoveEntry(words[1], player->id));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The subcommands read their own arguments, so they are picked out before the option loop,
    // which would refuse "--child" as a bad option.
    if (argc > 1 && std::string(argv[1]) == "--child")
        return ChildMain(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "worker")
        return WorkerMain(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "migrate")
        return MigrateMain(argc, argv);
    // Blocked here, before any thread is made: every thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A client that closes its connection early then causes a failed write instead of ending the
    // whole server.
    signal(SIGPIPE, SIG_IGN);
    // Many request threads, little memory each: two malloc arenas keep the server small.
    mallopt(M_ARENA_MAX, 2);
    std::vector<std::string> words;
    std::string db, dataDir = "data", webDir, bind = "127.0.0.1", files;
    long servers = 1;
    // hardware_concurrency may return 0 when the count is unknown, so at least one job is kept.
    long port = 8080, jobs = std::max(1u, std::thread::hardware_concurrency()), threads = 64;
    CHttpOptions http;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        // Numbers are parsed into n and copied only when Number accepts them, so a refused value
        // never replaces a default.
        long n = 0;
        if (a == "--help") {
            fputs(USAGE, stdout);
            return 0;
        } else if (a == "--trust-proxy") {
            http.trustProxy = true;
        } else if (a.starts_with("--") && !hasValue) {
            // Tested after the two options that take no value and before those that do, so the
            // argv[++i] below stays within the arguments.
            return Usage("missing value after " + a);
        } else if (a == "--db") {
            db = argv[++i];
        } else if (a == "--data-dir") {
            dataDir = argv[++i];
        } else if (a == "--files") {
            files = argv[++i];
        } else if (a == "--servers" && Number(argv[++i], 1, 1000, n)) {
            servers = n;
        } else if (a == "--web") {
            webDir = argv[++i];
        } else if (a == "--bind") {
            bind = argv[++i];
        } else if (a == "--port" && Number(argv[++i], 0, 65535, n)) {
            port = n;
        } else if (a == "--jobs" && Number(argv[++i], 1, 256, n)) {
            jobs = n;
        } else if (a == "--threads" && Number(argv[++i], 2, 1024, n)) {
            threads = n;
        } else if (a == "--writes-per-minute" && Number(argv[++i], 0, LONG_MAX, n)) {
            http.writesPerMinute = static_cast<double>(n);
        } else if (a == "--reads-per-minute" && Number(argv[++i], 0, LONG_MAX, n)) {
            http.readsPerMinute = static_cast<double>(n);
        } else if (a.starts_with("-")) {
            // A refused number also lands here, with i already moved to its value: "--port 99999"
            // is reported as "--port 99999".
            return Usage("bad option or value: " + a + (a.starts_with("--") ? " " + std::string(argv[i]) : ""));
        } else {
            // Words are collected wherever they stand, so --db may come before or after the
            // command.
            words.push_back(a);
        }
    }
    if (db.empty())
        return Usage("missing --db sqlite:DIR or --db postgresql://...");
    if (!words.empty()) {
        // These counts are what make the indexing in Admin valid.
        if ((words[0] == "remove-player" && words.size() == 2) || (words[0] == "remove-entry" && words.size() == 3))
            return Admin(words, db);
        return Usage("unknown command '" + words[0] + "'");
    }

    std::string problem;
    COpenedStore opened = OpenStore(db, files, problem);
    if (!opened.store) {
        fprintf(stderr, "kalven-server: %s\n", problem.c_str());
        return 1;
    }
    // opened owns the store and is declared before the service and the server, so it is destroyed
    // after both.
    CStore& store = *opened.store;
    // One of N servers behind a balancer sees about 1/N of each client's requests.
    http.writesPerMinute /= static_cast<double>(servers);
    // With --servers 3 the default 6000 reads become 2000 here. This must happen before AddRoutes,
    // which builds its limiters from these rates.
    http.readsPerMinute /= static_cast<double>(servers);
    CServiceConfig config;
    // The child works in the course version's directory, where a relative path would point
    // somewhere else.
    config.dataDir = AbsolutePath(dataDir);
    config.workDir = opened.filesDir;
    // The running program itself, even when a newer build has replaced its file since.
    config.self = "/proc/self/exe";
    config.jobs = static_cast<int>(jobs);
    CService service(store, config);
    try {
        // Done before listening, so no request meets a half-loaded course list. It can fail in two
        // ways, by returning false with a problem or by throwing a store error, and both end the
        // start with status 1.
        if (!service.LoadShipped(problem)) {
            fprintf(stderr, "kalven-server: %s\n", problem.c_str());
            return 1;
        }
    } catch (const CStoreError& e) {
        fprintf(stderr, "kalven-server: %s\n", e.what());
        return 1;
    }

    httplib::Server server;
    // The library owns the returned pool and deletes it. A connection holds one of its threads
    // while it is open, so this number also bounds how many are served at once.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The extra 1 MiB leaves room for the recording and the multipart framing that travel in the
    // same body as a pack. Larger bodies get a 413, which the error handler in the routes
    // explains.
    server.set_payload_max_length(MAX_PACK_BYTES_ONLINE + (1 << 20));
    server.set_keep_alive_max_count(1000);
    server.set_tcp_nodelay(true);  // a reply's header and body in separate writes would wait for an ACK
    // In seconds; a stalled client would otherwise keep its thread for much longer.
    server.set_read_timeout(10);
    server.set_write_timeout(30);
    // Empty has to stay empty, since AddRoutes takes that to mean there is no browser build.
    http.webDir = webDir.empty() ? "" : AbsolutePath(webDir);
    // First: the browser build's files answer every path the routes after them leave.
    AddOperationsRoutes(server, service);
    AddRoutes(server, service, http);
    // Both ways of binding are brought to one result, the port or -1. For port 0 it is the port
    // the system chose, which the line printed below needs.
    const int bound = port == 0 ? server.bind_to_any_port(bind) : (server.bind_to_port(bind, static_cast<int>(port)) ? static_cast<int>(port) : -1);
    if (bound < 0) {
        fprintf(stderr, "kalven-server: cannot listen on %s port %ld\n", bind.c_str(), port);
        return 1;
    }
    WidenListenQueue(bound);
    // SIGTERM and SIGINT stop the server from a thread of its own, after the requests in
    // hand are answered.
    std::thread([&server, signals] {
        // sigwait relies on the signals being blocked in all threads; in a thread that let them
        // in, their default action would end the process at once. Calling stop makes
        // listen_after_bind return, and main then ends with status 0.
        int got = 0;
        sigwait(&signals, &got);
        server.stop();
    }).detach();
    printf("kalven-server: the hall of fame is at http://%s:%d/ (data %s, database %s)\n", bind.c_str(), bound,
           config.dataDir.c_str(), opened.where.c_str());
    // Output to a pipe or file is buffered, and the next call blocks, so without the flush a
    // program waiting for this line might not see it until the server stops.
    fflush(stdout);
    server.listen_after_bind();
    return 0;
}
