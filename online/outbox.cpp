/*
 * Carries flights from the game's thread to a detached worker, through files in the outbox
 * directory and a shared State. COnlineHooks passes every call on to the inner hooks, notes in
 * TableToWrite which row is new, and in TableWritten copies that row's recording to the outbox and
 * wakes the sender. The worker runs SendAll and then FetchAll, when woken or after a minute. The
 * lock guards the flags and the course list and is not held during a request; gameDir and server
 * are set before the thread starts and are read without it.
 */
#include "online/outbox.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "online/account.h"
#include "online/client.h"
#include "online/sha256.h"
#include "main/levels.h"
#include "online/course_version.h"
#include "replay/ghost.h"
#include "replay/replays.h"

namespace fs = std::filesystem;

// Owned jointly by the COnlineSender and its thread, so it outlives the sender when the game ends
// during a request.
struct COnlineSender::State {
    std::string gameDir, server;
    std::mutex lock;
    std::condition_variable wake;
    bool woken = true;  // the outbox left from before goes at once
    bool stop = false;
    std::vector<std::pair<std::string, std::string>> courses;  // whose records to fetch
};

namespace {

void Log(const std::string& gameDir, const std::string& line)
{
    const time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    char when[32];
    strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &t);
    std::ofstream(gameDir + "/" + ONLINE_LOG, std::ios::app) << when << " " << line << "\n";
}

// "host//" becomes "host": paths that begin with a slash can be appended, and two spellings of one
// server compare equal.
std::string Trimmed(std::string url)
{
    while (url.ends_with("/"))
        url.pop_back();
    return url;
}

void Run(std::shared_ptr<COnlineSender::State> s)
{
    // Retried every minute while something stays, until the game ends.
    for (;;) {
        {
            std::unique_lock guard(s->lock);
            // The condition is tested before waiting, so a Wake() during a pass is not lost. After
            // a minute the pass runs even with woken false.
            s->wake.wait_for(guard, std::chrono::minutes(1), [&] { return s->woken || s->stop; });
            if (s->stop)
                return;
            // Cleared before the pass, so a flight put in while it runs sets the flag again and
            // gets another pass.
            s->woken = false;
        }
        COnlineSender::SendAll(*s);
        COnlineSender::FetchAll(*s);
    }
}

}  // namespace

// The name comes from the content, so putting the same bytes in twice leaves one file.
bool PutInOutbox(const std::string& gameDir, const std::string& bytes)
{
    const fs::path dir = fs::path(gameDir) / OUTBOX_DIR;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path final = dir / (Sha256Hex(bytes).substr(0, 32) + ".flight");
    // SendAll takes only names ending in ".flight", so it passes over this one until the rename,
    // when the bytes are written and the stream is closed.
    const fs::path tmp = final.string() + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    fs::rename(tmp, final, ec);
    return !ec;
}

// A flight counts as left from when it is seen until its file is removed; without an outbox
// directory the answer is 0.
int COnlineSender::SendAll(State& s)
{
    COnlineAccount account;
    std::error_code ec;
    const fs::path dir = fs::path(s.gameDir) / OUTBOX_DIR;
    int left = 0;
    if (!fs::is_directory(dir, ec))
        return 0;
    const bool haveAccount = ReadAccount(s.gameDir + "/" + ACCOUNT_FILE, account);
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".flight")
            continue;
        ++left;
        // Without an account for this server the flight waits for one.
        if (!haveAccount || Trimmed(account.server) != Trimmed(s.server))
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        {
            std::lock_guard guard(s.lock);
            if (s.stop)
                return left;
        }
        COnlineReply r = OnlineRequest(Trimmed(s.server), "POST", "/api/v1/submissions", bytes.str(),
                                       "application/octet-stream", account.token);
        // No answer, a busy server, too many requests, a token the server no longer knows
        // (the player registers again): it stays and goes again later.
        if (r.status == 0 || r.status >= 500 || r.status == 429 || r.status == 401) {
            if (r.status == 401)
                Log(s.gameDir, "not sent: " + r.Reason());
            continue;
        }
        // With exceptions off, a body that is not JSON gives a value for which is_object() is
        // false.
        nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
        bool queued = false;
        // A service with verification workers takes it into its queue: it is the server's
        // now, and its verdict is asked for a while (after that it shows in the table).
        if (r.status == 202 && j.is_object() && j.value("poll", "").starts_with("/api/v1/submissions/")) {
            Log(s.gameDir, "queued: verifying on " + j.value("course", "") + " ...");
            // Removed before the verdict is known: if the game ends while polling, the flight is
            // not posted a second time.
            fs::remove(e.path(), ec);
            --left;
            queued = true;
            const std::string poll = j["poll"];
            // The pauses add up to 56 seconds at most: 20 of 50 ms, then 220 of 250 ms. No answer
            // or a server error does not end the polling, since the flight is already in the
            // queue.
            for (int i = 0; i < 240 && (r.status == 202 || r.status == 0 || r.status >= 500); ++i) {
                std::unique_lock guard(s.lock);
                // Only stop cuts the pause short; a Wake() leaves woken set for the next pass.
                // This flight is already off the count.
                if (s.wake.wait_for(guard, std::chrono::milliseconds(i < 20 ? 50 : 250), [&] { return s.stop; }))
                    return left;
                // Released before the request, or Wake() and the destructor would block the game
                // on the network.
                guard.unlock();
                r = OnlineRequest(Trimmed(s.server), "GET", poll);
            }
            j = nlohmann::json::parse(r.body, nullptr, false);
        }
        // Reached when polling ran out, or on a 202 without a usable poll path, whose file is then
        // removed below.
        if (r.status == 202 || r.status == 0 || r.status >= 500)
            Log(s.gameDir, "still verifying at the server");
        else if (r.status == 200 && j.is_object())
            Log(s.gameDir, "listed: rank " + std::to_string(j.value("rank", 0)) + " on " + j.value("course", "") +
                               ", " + j.value("time_text", "") + " s");
        else
            Log(s.gameDir, "refused: " + r.Reason());
        // A refused flight goes too, or it would be posted again every minute. A queued one was
        // removed and counted above.
        if (!queued) {
            fs::remove(e.path(), ec);
            --left;
        }
    }
    return left;
}

void COnlineSender::FetchAll(State& s)
{
    std::vector<std::pair<std::string, std::string>> courses;
    {
        std::lock_guard guard(s.lock);
        // Copied, so FetchRecords can replace the list while the requests run.
        courses = s.courses;
    }
    const fs::path dir = fs::path(s.gameDir) / ONLINE_GHOSTS_DIR;
    std::error_code ec;
    for (const auto& [course, id] : courses) {
        {
            std::lock_guard guard(s.lock);
            if (s.stop)
                return;
        }
        // The file is named by course and the request by version id, so a changed course's ghost
        // replaces the old one under the same name.
        const fs::path path = dir / (course + ".flight");
        const COnlineReply r = OnlineRequest(Trimmed(s.server), "GET", "/api/v1/courses/" + id + "/record.flight");
        if (r.status == 404) {
            fs::remove(path, ec);  // no record (any more): no online ghost
            continue;
        }
        if (r.status != 200 || !r.body.starts_with("kalven-flight"))
            continue;  // kept as it was until the server answers
        fs::create_directories(dir, ec);
        const fs::path tmp = path.string() + ".part";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
            if (!out)
                continue;
        }
        fs::rename(tmp, path, ec);  // whole: the game may read it at any moment
    }
}

void COnlineSender::FetchRecords(std::vector<std::pair<std::string, std::string>> courses)
{
    std::lock_guard guard(m_state->lock);
    m_state->courses = std::move(courses);
    m_state->woken = true;
    m_state->wake.notify_all();
}

// State is filled before the thread starts. The thread gets its own shared pointer and is never
// joined.
COnlineSender::COnlineSender(const std::string& gameDir, const std::string& server)
    : m_state(std::make_shared<State>())
{
    m_state->gameDir = gameDir;
    m_state->server = server;
    std::thread(Run, m_state).detach();
}

COnlineSender::~COnlineSender()
{
    std::lock_guard guard(m_state->lock);
    m_state->stop = true;
    m_state->wake.notify_all();
}

void COnlineSender::Wake()
{
    std::lock_guard guard(m_state->lock);
    m_state->woken = true;
    m_state->wake.notify_all();
}

void COnlineHooks::GameStarted()
{
    m_inner.GameStarted();
    // The course list is read now: the versions of its courses as the files here hold them.
    std::vector<std::pair<std::string, std::string>> courses;
    for (int i = 0; i < levels; ++i) {
        CCourseVersion v;
        // A course with a file missing has no version here, so no record is fetched for it.
        if (LocalVersion(i, v))
            courses.emplace_back(v.course, v.id);
    }
    m_sender.FetchRecords(std::move(courses));
}

void COnlineHooks::TableToWrite(const std::string& course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                                const CFlightRecording* flight, const std::string& text)
{
    m_inner.TableToWrite(course, from, flight, text);
    m_course = course;
    m_newRow = -1;
    // A negative source other than NO_ROW marks a new entry, and the first one wins. Without a
    // flight the loop does not run and m_newRow stays -1, so nothing is sent.
    for (int row = 0; flight && row < HALL_OF_FAME_ENTRIES && m_newRow < 0; ++row)
        if (from[row] < 0 && from[row] != NO_ROW)
            m_newRow = row;
}

std::string COnlineHooks::TableWritten(bool written, std::string& file)
{
    // The inner hooks go first and their error is the one returned; a flight that cannot be put in
    // the outbox is not reported.
    const std::string error = m_inner.TableWritten(written, file);
    // The kept recording of the flight's first new entry: one flight, sent once.
    if (written && m_newRow >= 0) {
        // Rows count from 0 and replay files from 1: m_newRow 2 reads replay 3.
        std::ifstream in(m_gameDir + "/" + ReplayPath(m_course, m_newRow + 1), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (in && !bytes.str().empty() && PutInOutbox(m_gameDir, bytes.str()))
            m_sender.Wake();
    }
    m_newRow = -1;
    return error;
}

// The members are built in the order declared: m_old and m_hooks take the hooks installed so far,
// which must exist and outlive this object, before the body replaces the pointer.
COnlineInstalled::COnlineInstalled(const std::string& gameDir, const std::string& server)
    : m_sender(gameDir, server), m_old(pFlightHooks), m_hooks(*pFlightHooks, gameDir, m_sender)
{
    pFlightHooks = &m_hooks;
}

COnlineInstalled::~COnlineInstalled()
{
    // Put back before the members are destroyed, so the global never points at dead hooks. Nested
    // installs must end in reverse order.
    pFlightHooks = m_old;
}
