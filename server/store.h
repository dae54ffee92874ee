// What the online hall of fame keeps: players, course versions, every player's best time
// per version, and the files behind them (recordings, packs, pictures) by content hash.
// One interface for every store; each implementation is safe to call from several threads
// and commits each change before it returns.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Called by every store: the key that makes player names unique whatever their case
// (ASCII letters folded to lower case). One definition, so a store copied into another
// keeps the same keys.
inline std::string NameKey(const std::string& name)
{
    std::string k = name;
    for (char& c : k)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return k;
}

// A store that cannot do what was asked (its disk full, its database gone): the request
// fails as a whole and nothing of it is kept.
struct CStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CPlayerRow {
    int64_t id = 0;
    std::string name;
    std::string tokenHash;  // SHA-256 hex of the token's secret
    int64_t created = 0;    // seconds since 1970
};

struct CCourseRow {
    std::string id;        // the version id (online/course_version.h)
    std::string name;      // the file name base, "MEADOW"
    std::string title;     // as the course list shows it
    uint32_t seed = 0;
    std::string version;   // the version's text: the course line and its file lines
    int64_t authorId = 0;  // 0: shipped with the server
    std::string author;
    double authorTime = 0;
    std::string packHash;  // the published pack; empty for a shipped course
    std::string filesHash; // the blob of the version's files (a pack archive, for every course)
    int64_t published = 0;
};

struct CEntryRow {
    int rank = 0;
    std::string courseId;
    std::string courseName;
    int64_t playerId = 0;
    std::string player;
    double time = 0;          // as the hall of fame took it
    double frameRate = 0;     // the median clock step, in frames per second
    std::string recording;    // its blob's hash
    int64_t listed = 0;       // when it was listed
    std::string flight;       // List only: the hash of the flight's readings (the server's child)
};

// What a listing did.
struct CListing {
    int rank = 0;            // the player's rank after it
    bool improved = false;   // the time replaced a slower one of the player, or was the first
    double best = 0;         // the player's best on the version
    std::string owner;       // not empty: the flight is another player's, nothing was listed
};

// A submission waiting in the database for a verification worker.
struct CJobRow {
    std::string id;         // random: the name its status is polled by
    int64_t playerId = 0;
    std::string recording;  // the recording's bytes: AddJob, and TakeJob's job only
    std::string state;      // "queued", "verifying", "done"
    int attempt = 0;        // how often it was taken; only the latest taker's verdict counts
    int status = 0;         // done: the reply's HTTP status
    std::string result;     // done: the reply's JSON
    int64_t created = 0;
};

// A job's verdict, made once the listing (if any) is known, inside its transaction.
struct CVerdict {
    int status = 0;
    std::string result;
};
using CVerdictOf = std::function<CVerdict(const CListing&)>;

class CStore {
public:
    virtual ~CStore() = default;

    // True when the database answers (the readiness check).
    virtual bool Ping() = 0;
    // The schema's migration number.
    virtual int SchemaVersion() = 0;

    // Called by register: false when the name is taken, ignoring case (nothing stored).
    virtual bool AddPlayer(const std::string& name, const std::string& tokenHash, int64_t now, int64_t& id) = 0;
    virtual std::optional<CPlayerRow> PlayerById(int64_t id) = 0;
    virtual std::optional<CPlayerRow> PlayerByName(const std::string& name) = 0;

    // Content-addressed files; PutBlob keeps the first copy of a hash.
    virtual void PutBlob(const std::string& hash, const std::string& kind, const std::string& bytes) = 0;
    virtual std::optional<std::string> GetBlob(const std::string& hash) = 0;

    // Course versions. AddCourse keeps an existing id as it is and returns false for it.
    virtual bool AddCourse(const CCourseRow& course) = 0;
    virtual std::optional<CCourseRow> Course(const std::string& id) = 0;
    virtual std::vector<CCourseRow> Courses() = 0;

    // Called after a recording verified: keeps `time` as the player's entry when it beats
    // their best on the version (or is their first), in one transaction with the rank. A
    // flight another player listed first is refused (`owner` names them).
    virtual CListing List(const CEntryRow& entry) = 0;
    // A version's table, best first, ties by who was listed first; at most `limit` rows.
    virtual std::vector<CEntryRow> Table(const std::string& courseId, int limit) = 0;
    virtual std::vector<CEntryRow> PlayerEntries(int64_t playerId) = 0;

    // Admin: removes one entry, or a player with all their entries; returns what went.
    virtual std::vector<CEntryRow> RemoveEntry(const std::string& courseId, int64_t playerId) = 0;
    virtual std::vector<CEntryRow> RemovePlayer(int64_t playerId) = 0;

    // The verification queue, for stores that several processes share. Without one
    // (HasQueue false) the server verifies in its own children.
    virtual bool HasQueue() { return false; }
    virtual void AddJob(const CJobRow&) { throw CStoreError("this store keeps no queue"); }
    virtual std::optional<CJobRow> Job(const std::string&) { return std::nullopt; }
    // The oldest job nobody holds (queued, or its taker's lease ran out), leased to
    // `worker` for `leaseSeconds`; null when there is none.
    virtual std::optional<CJobRow> TakeJob(const std::string&, int) { return std::nullopt; }
    // Writes a taken job's verdict, listing `entry` (when given) in the same transaction.
    // False, with nothing written, when the job is no longer this taking's (its lease ran
    // out and another worker took it, or it is done).
    virtual bool FinishJob(const CJobRow&, const CEntryRow*, const CVerdictOf&) { return false; }
    // Gives a taken job back to the queue (the worker cannot judge it now).
    virtual void ReleaseJob(const CJobRow&) {}
    // For takers that wait instead of asking again and again: a count that moves whenever
    // a job may have been queued since (another process said so), read before looking at
    // the queue, then a wait of at most `most` for it to move past `seen`, cut short when a
    // lease runs out. Without notices (the default) the wait only sleeps.
    virtual uint64_t JobNotices() { return 0; }
    virtual void AwaitJobNotice(uint64_t, std::chrono::milliseconds most) { std::this_thread::sleep_for(most); }
    // Ends every wait at once (the worker is stopping).
    virtual void WakeJobWaiters() {}
    // Jobs by state, for the metrics.
    virtual std::map<std::string, int64_t> JobCounts() { return {}; }
};
