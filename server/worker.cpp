#include "server/worker.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_dir.h"
#include "server/command_line.h"
#include "server/open_store.h"
#include "server/service.h"

namespace {

constexpr const char* WORKER_USAGE =
    "usage: kalven-server worker --db postgresql://... [--data-dir DATA] [--files DIR] [--jobs N]\n"
    "                            [--lease SECONDS] [--poll SECONDS]\n"
    "Takes the submissions the servers queued in the database, flies each again in a child\n"
    "with limits, and writes its verdict: N at once (default 1), each job leased for SECONDS\n"
    "(default 120; a job whose worker died goes back to the queue when its lease runs out).\n"
    "An idle worker is told of each queued job by the database (LISTEN), and looks at the\n"
    "queue anyway every --poll SECONDS (default 5) and when a lease runs out.\n"
    "DATA holds the shipped courses' OBJECTS and COLORS (default data); DIR the course files\n"
    "it makes (default ~/.cache/kalven-server).\n";

std::atomic<bool> stopping{false};
std::mutex printLock;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Say(const std::string& line)
{
    std::lock_guard guard(printLock);
    printf("%s\n", line.c_str());
    fflush(stdout);
}

// One taker: a job at a time until told to stop; idle, it waits for the database's notice
// of a queued job. A database that does not answer is asked again every second; the job
// in hand goes back to the queue with its lease.
void Take(CService& service, const std::string& name, int lease, std::chrono::milliseconds poll)
{
    bool down = false;
    while (!stopping) {
        try {
            // Read before looking, so that a job queued meanwhile ends the wait at once.
            const uint64_t notices = service.store.JobNotices();
            std::optional<CJobRow> job = service.store.TakeJob(name, lease);
            if (down)
                Say("worker " + name + ": the database answers again");
            down = false;
            if (!job) {
                if (!stopping)
                    service.store.AwaitJobNotice(notices, poll);
                continue;
            }
            CReply verdict;
            const bool written = service.Work(*job, Now(), verdict);
            const std::string what = verdict.status == 200
                                         ? "listed, rank " + std::to_string(verdict.body.value("rank", 0))
                                         : "refused: " + verdict.body.value("reason", std::string());
            Say("worker " + name + ": job " + job->id.substr(0, 8) + " (attempt " + std::to_string(job->attempt) +
                ") " + (written ? what : "not written: " + what));
            // Given back for what this machine cannot do now (its disk): a pause before the
            // queue's oldest job, likely the same one, is taken again.
            if (!written && verdict.status >= 500)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        } catch (const CStoreError& e) {
            if (!down)
                Say("worker " + name + ": " + e.what());
            down = true;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
}

}  // namespace

int WorkerMain(int argc, char** argv)
{
    std::string db, dataDir = "data", files;
    long jobs = 1, lease = 120, poll = 5;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        long n = 0;
        if (a == "--help") {
            fputs(WORKER_USAGE, stdout);
            return 0;
        } else if (i + 1 >= argc) {
            return Usage(WORKER_USAGE, "bad option or missing value: " + a);
        } else if (a == "--db") {
            db = argv[++i];
        } else if (a == "--data-dir") {
            dataDir = argv[++i];
        } else if (a == "--files") {
            files = argv[++i];
        } else if (a == "--jobs" && Number(argv[++i], 1, 256, n)) {
            jobs = n;
        } else if (a == "--lease" && Number(argv[++i], 1, 86400, n)) {
            lease = n;
        } else if (a == "--poll" && Number(argv[++i], 1, 3600, n)) {
            poll = n;
        } else {
            return Usage(WORKER_USAGE, "bad option or value: " + a + " " + argv[i]);
        }
    }
    if (!IsPostgresUri(db))
        return Usage(WORKER_USAGE, "a worker takes its jobs from --db postgresql://... (over sqlite: the server "
                                   "verifies by itself)");
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::string problem;
    COpenedStore opened = OpenStore(db, files, problem);
    if (!opened.store) {
        fprintf(stderr, "kalven-server: %s\n", problem.c_str());
        return 1;
    }
    CServiceConfig config;
    config.dataDir = AbsolutePath(dataDir);
    config.workDir = opened.filesDir;
    config.self = "/proc/self/exe";
    config.jobs = static_cast<int>(jobs);
    // A child never outlives its job's lease, so no job is flown by two workers at once
    // unless one of them died.
    config.limits.wallSeconds = std::min(config.limits.wallSeconds, static_cast<int>(lease));
    config.limits.cpuSeconds = std::min(config.limits.cpuSeconds, static_cast<int>(lease));
    CService service(*opened.store, config);

    char host[256] = "";
    gethostname(host, sizeof host - 1);
    std::vector<std::thread> takers;
    for (long t = 0; t < jobs; ++t)
        takers.emplace_back(Take, std::ref(service),
                            std::string(host) + ":" + std::to_string(getpid()) + "." + std::to_string(t),
                            static_cast<int>(lease), std::chrono::milliseconds(poll * 1000));
    printf("kalven-server worker: verifying the queue of %s, %ld at once, leases of %ld s\n", opened.where.c_str(),
           jobs, lease);
    fflush(stdout);
    // SIGTERM or Ctrl+C: the jobs in hand are finished, then the worker ends.
    int got = 0;
    sigwait(&signals, &got);
    stopping = true;
    opened.store->WakeJobWaiters();
    for (std::thread& t : takers)
        t.join();
    return 0;
}
