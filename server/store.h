// What the online hall of fame keeps: players, course versions, every player's best time
// per version, and the files behind them (recordings, packs, pictures) by content hash.
// One interface for every store; each implementation is safe to call from several threads
// and commits each change before it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

class CStore {
public:
    virtual ~CStore() = default;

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
};
