// What the online hall of fame does, apart from HTTP: players register, recordings are
// flown again in a child and listed or refused, designers publish courses, pictures are
// made once and kept. Every reply is a status and a JSON body, as the API sends it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>

#include <nlohmann/json.hpp>

#include "server/child.h"
#include "server/launcher.h"
#include "server/store.h"

inline constexpr size_t MAX_RECORDING_BYTES = 2 << 20;
inline constexpr size_t MAX_PACK_BYTES_ONLINE = 4 << 20;
inline constexpr size_t MAX_NAME_CHARS = 25;  // as the hall of fame takes a name

struct CServiceConfig {
    std::string dataDir;  // the shipped courses, OBJECTS and COLORS, absolute
    std::string workDir;  // the server's own files (course versions' directories, temporary files), absolute
    std::string self;     // this program, started as the children
    CChildLimits limits;
    int jobs = 2;         // children at once
};

struct CReply {
    int status = 200;
    nlohmann::json body;
};

class CService {
public:
    CService(CStore& store, CServiceConfig config);

    // Called at start: every course of the data directory's course list as a version.
    // False with `problem` when the list cannot be read.
    bool LoadShipped(std::string& problem);

    CReply Register(const std::string& name, int64_t now);
    // The player a token belongs to; null for an unknown or malformed one.
    std::optional<CPlayerRow> Authenticate(const std::string& token);
    // Verifies and lists, or (with a store that keeps a queue) queues the recording for a
    // worker and answers 202 "queued" with the job's id.
    CReply Submit(const CPlayerRow& player, const std::string& recording, int64_t now);
    // A queued submission's state: 202 while queued or verifying, then its verdict.
    CReply SubmissionStatus(const std::string& jobId);
    // Called by a worker for a job it took: flies it and writes the verdict. False when the
    // verdict was not written (the database is gone, or another worker took the job over).
    bool Work(const CJobRow& job, int64_t now, CReply& verdict);
    CReply Publish(const CPlayerRow& player, const std::string& pack, const std::string& recording, int64_t now);

    // A listed recording's flight as a GIF, and a course version's top view as a PNG:
    // made on first asking, then kept in the store. Null when it cannot be made.
    std::optional<std::string> Gif(const std::string& recordingHash);
    std::optional<std::string> Preview(const std::string& courseId);

    // The course version's directory, made from its stored files (or the pack `given`)
    // when missing.
    bool CourseDirectory(const CCourseRow& course, std::string& dir, const std::string* given = nullptr);

    CStore& store;
    const CServiceConfig config;

private:
    std::string TempPath(const char* ext);
    bool Child(const std::vector<std::string>& args, const std::string& resultPath, CChildResult& result,
               std::string& problem);
    CReply Verify(const std::string& recording, const std::string& versionId, CChildResult& result);
    // What can be told without flying: the size, the version, whether the course is here.
    CReply Check(const std::string& recording, std::optional<CCourseRow>& course);
    // Flies the recording and fills the entry to list; 200 when it verified.
    CReply Fly(const CCourseRow& course, const CPlayerRow& player, const std::string& recording, int64_t now,
               CEntryRow& e);
    CReply ListedReply(const CCourseRow& course, const CEntryRow& e, const CListing& l);

    std::counting_semaphore<1024> m_jobs;
    // The launchers not running a job now: at most one for each job at once.
    std::mutex m_launchersLock;
    std::vector<std::unique_ptr<CLauncher>> m_launchers;
};

// Player names: 1 to 25 printable ASCII characters, not starting or ending in a blank.
bool ValidName(const std::string& name);
// A time as the hall of fame writes it: "36.65".
std::string TimeText(double time);
