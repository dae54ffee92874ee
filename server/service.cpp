/*
 * Judges recorded flights and keeps courses, players and pictures in the store on their behalf. A
 * recording is first matched to a course by its header, then flown in a child process against a
 * directory of that course's files, and only a "listed" verdict reaches the table. With a queue,
 * Submit only stores a job and Work judges it later; without one the same steps run inside the
 * request. Replies double as internal results: a 200 with an empty body means go on, and other
 * statuses are passed up as the answer. Children of all kinds share one semaphore and a pool of
 * launchers.
 */
#include "server/service.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "main/seed.h"
#include "online/course_version.h"
#include "online/sha256.h"
#include "online/token.h"
#include "server/metrics.h"
#include "pack/courselist.h"
#include "tools/pack.h"
#include "pack/textfile.h"

namespace {

std::atomic<uint64_t> tempCounter{0};

// FNV-1a: the byte is mixed in before the multiplication, and the product wraps modulo 2^64. The
// bytes are read as unsigned because a signed char above 0x7F would be sign-extended and change
// the hash.
uint64_t Fnv64(const std::string& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the stream is tested, since a full disk may show only when the buffered bytes
    // are flushed.
    out.close();
    return static_cast<bool>(out);
}

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string; only a file that cannot be opened gives nullopt.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Removes the files of one child's job however it ends.
struct CTempFiles {
    // Paths may be listed before their files exist: unlink just fails on a missing one, so early
    // returns need no cases of their own.
    std::vector<std::string> paths;
    ~CTempFiles()
    {
        for (const std::string& p : paths)
            unlink(p.c_str());
    }
};

// The word "refused" covers passing troubles as well (503), so callers tell the two apart by the
// status and not by the body.
CReply Refused(int status, const std::string& reason)
{
    return {status, {{"status", "refused"}, {"reason", reason}}};
}

// The version of a course's files: TRN, COL and OBJ as given, OBJECTS as the server has it.
bool VersionOfFiles(const std::string& name, uint32_t seed, const std::vector<ZipEntry>& files,
                    const std::string& dataDir, CCourseVersion& v, std::string& problem)
{
    std::vector<CFlightRecording::CourseFile> hashed;
    for (const char* ext : {".TRN", ".COL", ".OBJ"}) {
        const std::string file = name + ext;
        // Matched by exact name, upper-case extension included. Of two entries with the same name
        // the last one is hashed.
        const ZipEntry* e = nullptr;
        for (const ZipEntry& z : files)
            if (z.name == file)
                e = &z;
        if (!e) {
            problem = "the course has no " + file;
            return false;
        }
        hashed.push_back({file, e->data.size(), Fnv64(e->data)});
    }
    std::string objects;
    if (!ReadFileBytes(dataDir + "/OBJECTS", 64 << 20, objects, problem))
        return false;
    // OBJECTS is part of the version, so the same pack gets another id on a server whose shapes
    // differ.
    hashed.push_back({"OBJECTS", objects.size(), Fnv64(objects)});
    v = VersionOf(name, seed, hashed);
    return true;
}

// The row of a course version: what its pack and its files say of it.
CCourseRow CourseRowOf(const CoursePack& pack, const CCourseVersion& v)
{
    CCourseRow c;
    c.id = v.id;
    c.name = pack.name;
    c.title = pack.title;
    c.seed = SeedFromText(pack.seed.c_str());
    c.version = v.text;
    return c;
}

}  // namespace

bool ValidName(const std::string& name)
{
    if (name.empty() || name.size() > MAX_NAME_CHARS || name.front() == ' ' || name.back() == ' ')
        return false;
    // Bytes above 0x7E fail whether char is signed (they are negative) or unsigned, so accented
    // letters in UTF-8 are refused.
    for (char c : name)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// Rounded for display, 61.237 giving "61.24", so two different times can read the same. Replies
// carry the exact number beside it.
std::string TimeText(double time)
{
    char s[32];
    snprintf(s, sizeof s, "%.2f", time);
    return s;
}

// At least one permit, because with none the first Child call would wait for ever.
CService::CService(CStore& s, CServiceConfig c) : store(s), config(std::move(c)), m_jobs(std::max(1, config.jobs))
{
    std::error_code ec;
    std::filesystem::create_directories(config.workDir + "/courses", ec);
    std::filesystem::create_directories(config.workDir + "/tmp", ec);
    // What a killed server left half-done. Its files are named by its process id: those of
    // processes still running (servers and workers sharing the folder) stay.
    for (const auto& e : std::filesystem::directory_iterator(config.workDir + "/tmp", ec)) {
        // atol stops at the dash, so "812-3.flight" gives 812, and a name without a leading number
        // gives 0 and is removed. Signal 0 only asks whether the process exists. The test for
        // ESRCH keeps the files of a process owned by another user, where kill fails with EPERM.
        const long pid = atol(e.path().filename().c_str());
        if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            std::filesystem::remove_all(e.path(), ec);
    }
}

// The third call in process 812 with ".flight" gives "tmp/812-3.flight" under the work folder. The
// process id keeps servers apart and the atomic counter keeps threads apart; the constructor's
// clean-up relies on the id coming first.
std::string CService::TempPath(const char* ext)
{
    return config.workDir + "/tmp/" + std::to_string(getpid()) + "-" + std::to_string(++tempCounter) + ext;
}

bool CService::LoadShipped(std::string& problem)
{
    CourseList list;
    if (!ReadCourseList(config.dataDir + "/levels", list, problem))
        return false;
    for (int r = 0; r < RecordCount(list); ++r) {
        CoursePack pack{list.lines[3 * r], list.lines[3 * r + 1], list.lines[3 * r + 2], {}};
        std::string why;
        for (const char* ext : {".TRN", ".COL", ".OBJ"}) {
            ZipEntry e{pack.name + ext, ""};
            // A file that cannot be read is just left out here; VersionOfFiles then fails and
            // names it in `why`.
            if (ReadFileBytes(config.dataDir + "/" + e.name, MAX_PACK_ENTRY_BYTES, e.data, why))
                pack.files.push_back(std::move(e));
        }
        CCourseVersion v;
        std::string archive;
        if (!VersionOfFiles(pack.name, SeedFromText(pack.seed.c_str()), pack.files, config.dataDir, v, why) ||
            !WritePack(pack, archive, why)) {
            fprintf(stderr, "kalven-server: course %s not offered: %s\n", pack.name.c_str(), why.c_str());
            continue;
        }
        const std::string hash = Sha256Hex(archive);
        store.PutBlob(hash, "pack", archive);
        CCourseRow c = CourseRowOf(pack, v);
        // packHash stays empty, which sorts these courses ahead of the published ones in
        // StoreTables' order.
        c.filesHash = hash;
        // The result is ignored on purpose of this loop: a course already held from an earlier
        // start is no failure.
        store.AddCourse(c);
    }
    return true;
}

// The store gets only the digest of the secret, so the token cannot be given out again after this
// reply. There is no lookup of the name first: AddPlayer returning false is what tells that it is
// taken.
CReply CService::Register(const std::string& name, int64_t now)
{
    if (!ValidName(name))
        return Refused(400, "a name is 1 to 25 printable characters, not starting or ending in a blank");
    const std::string secret = NewSecret();
    if (secret.empty())
        return Refused(503, "no token can be made now");
    int64_t id = 0;
    if (!store.AddPlayer(name, Sha256Hex(secret), now, id))
        return Refused(409, "the name '" + name + "' is taken");
    return {201, {{"status", "registered"}, {"id", id}, {"name", name}, {"token", MakeToken(id, secret)}}};
}

// A malformed token, an unknown id and a wrong secret all end in nullopt, so the caller cannot
// tell which it was.
std::optional<CPlayerRow> CService::Authenticate(const std::string& token)
{
    int64_t id = 0;
    std::string secret;
    if (!SplitToken(token, id, secret))
        return std::nullopt;
    std::optional<CPlayerRow> p = store.PlayerById(id);
    // The digest of the secret is compared, in constant time, with the one kept.
    const std::string digest = Sha256Hex(secret);
    if (!p || !SameDigest(digest, p->tokenHash))
        return std::nullopt;
    return p;
}

// Runs one child, waiting while as many as config.jobs are running. The answer of the child is in
// `result`; false with `problem` means that it gave none.
bool CService::Child(const std::vector<std::string>& args, const std::string& resultPath, CChildResult& result,
                     std::string& problem)
{
    m_jobs.acquire();
    std::unique_ptr<CLauncher> launcher;
    {
        // The lock covers only the list, not the run, so children work side by side. A launcher
        // belongs to one caller from here until it is pushed back.
        std::lock_guard guard(m_launchersLock);
        if (!m_launchers.empty()) {
            launcher = std::move(m_launchers.back());
            m_launchers.pop_back();
        }
    }
    if (!launcher)
        launcher = std::make_unique<CLauncher>(config.self);
    bool lost = false;
    bool ok = launcher->Run(args, config.limits, resultPath, result, problem, lost);
    // A launcher that went (killed from outside, or not startable) costs the job nothing:
    // it is flown in a child started for it, and the launcher starts again next time.
    if (lost) {
        // A result half written by the lost run must not be read as that of the second.
        unlink(resultPath.c_str());
        ok = RunChild(config.self, args, config.limits, resultPath, result, problem);
    }
    {
        // Given back before the permit is released, so the next caller finds it. That way there
        // are never more launchers than permits: with 4 permits, at most 4.
        std::lock_guard guard(m_launchersLock);
        m_launchers.push_back(std::move(launcher));
    }
    m_jobs.release();
    return ok;
}

// Makes the course's folder on first use and finds it again by id later. `given` is the archive to
// unpack when the store does not hold it yet, as in Publish; otherwise it is fetched by filesHash.
bool CService::CourseDirectory(const CCourseRow& course, std::string& dir, const std::string* given)
{
    dir = config.workDir + "/courses/" + course.id;
    struct stat st;
    // The folder appears under this name only by the rename below, so finding "levels" means that
    // the other files are there too.
    if (stat((dir + "/levels").c_str(), &st) == 0)
        return true;
    const std::optional<std::string> archive = given ? std::optional<std::string>(*given) : store.GetBlob(course.filesHash);
    CoursePack pack;
    std::string problem;
    if (!archive || !ReadPack(*archive, pack, problem))
        return false;
    // Made beside and renamed into place whole: a killed server leaves no half course.
    const std::string tmp = TempPath(".course");
    std::error_code ec;
    std::filesystem::create_directories(tmp, ec);
    bool ok = WriteFile(tmp + "/levels", pack.name + "\n" + pack.title + "\n" + pack.seed + "\n");
    for (const ZipEntry& e : pack.files)
        ok = ok && WriteFile(tmp + "/" + e.name, e.data);
    // rename fails on a target folder that has files in it. Of two threads making the same course,
    // the later one drops its copy and the last stat accepts the first one's.
    if (ok && rename(tmp.c_str(), dir.c_str()) == 0)
        return true;
    std::filesystem::remove_all(tmp, ec);
    return stat((dir + "/levels").c_str(), &st) == 0;  // another thread made it meanwhile
}

// Flies the recording in a child and turns its result into a reply. The values in `result` are for
// the caller to read after a 200.
CReply CService::Verify(const std::string& recording, const std::string& dir, CChildResult& result)
{
    CTempFiles temp;
    const std::string path = TempPath(".flight"), resultPath = path + ".result";
    temp.paths = {path, resultPath};
    if (!WriteFile(path, recording))
        return Refused(503, "the server cannot keep the recording now");
    std::string problem;
    const bool flown = Child({"verify", dir, config.dataDir, path, resultPath}, resultPath, result, problem);
    // `flown` is tested first, so a child that failed counts as refused without its verdict being
    // read.
    ++(flown && result["verdict"] == "listed" ? Metrics().listed : Metrics().refused);
    if (!flown)
        return Refused(422, problem);
    if (result["verdict"] != "listed") {
        CReply r = Refused(422, result["reason"]);
        if (!result["frame"].empty())
            r.body["frame"] = std::stol(result["frame"]);
        return r;
    }
    return {200, {}};
}

// The cheap checks, done before a child is spent: the size, a readable header and a known version.
// `course` is set whenever the status is 200, which is why callers dereference it without a test.
CReply CService::Check(const std::string& recording, std::optional<CCourseRow>& course)
{
    if (recording.size() > MAX_RECORDING_BYTES)
        return Refused(413, "the recording is too large (at most 2 MB)");
    CCourseVersion v;
    std::string problem;
    if (!PeekVersion(recording, v, problem))
        return Refused(422, problem);
    course = store.Course(v.id);
    if (!course)
        return Refused(422, "the course version is unknown: the recording's " + v.course +
                                " files are not those of any course here");
    return {200, {}};
}

CReply CService::Fly(const CCourseRow& course, const CPlayerRow& player, const std::string& recording, int64_t now,
                     CEntryRow& e)
{
    std::string dir;
    if (!CourseDirectory(course, dir))
        return Refused(503, "the course's files cannot be made ready now");
    CChildResult result;
    CReply checked = Verify(recording, dir, result);
    if (checked.status != 200)
        return checked;
    // Check picked the course by what the header claims; here the version the child reports has to
    // agree with it.
    if (result["version"] != course.id)
        return Refused(422, "the recording's header does not match its course lines");
    // The entry is filled only once nothing can refuse the flight; the store works out the rank
    // later.
    e.courseId = course.id;
    e.playerId = player.id;
    e.time = std::stof(result["time"]);  // the float the game took, exactly
    e.frameRate = std::stod(result["fps"]);
    e.recording = Sha256Hex(recording);
    e.listed = now;
    e.flight = result["flight"];
    return {200, {}};
}

// Needs the listing the store returned, because a verified flight can still end as a 409 when the
// same flight already belongs to another player.
CReply CService::ListedReply(const CCourseRow& course, const CEntryRow& e, const CListing& l)
{
    if (!l.owner.empty())
        return Refused(409, "this flight was listed by " + l.owner + " first");
    return {200,
            {{"status", "listed"}, {"rank", l.rank}, {"time", e.time}, {"time_text", TimeText(e.time)},
             {"improved", l.improved}, {"best", l.best}, {"best_text", TimeText(l.best)}, {"course", course.name},
             {"course_id", course.id}, {"frame_rate", e.frameRate}, {"recording", e.recording}}};
}

CReply CService::Submit(const CPlayerRow& player, const std::string& recording, int64_t now)
{
    std::optional<CCourseRow> course;
    CReply checked = Check(recording, course);
    if (checked.status != 200)
        return checked;
    if (store.HasQueue()) {
        // Committed before it is answered: a job once "queued" is judged whatever stops.
        CJobRow job;
        // An empty secret gives an empty substring, so the test below also catches a failed
        // NewSecret.
        job.id = NewSecret().substr(0, 32);
        if (job.id.empty())
            return Refused(503, "no job can be made now");
        job.playerId = player.id;
        job.recording = recording;
        job.created = now;
        store.AddJob(job);
        return {202,
                {{"status", "queued"}, {"id", job.id}, {"poll", "/api/v1/submissions/" + job.id},
                 {"course", course->name}, {"course_id", course->id}}};
    }
    CEntryRow e;
    CReply flown = Fly(*course, player, recording, now, e);
    if (flown.status != 200)
        return flown;
    // The recording goes in before the entry that names it by hash, so a listed entry does not
    // point to bytes still to be stored.
    store.PutBlob(e.recording, "flight", recording);
    return ListedReply(*course, e, store.List(e));
}

// Until the job is done the answer is 202 with its state. After that the status and body Work
// stored are given back as they were.
CReply CService::SubmissionStatus(const std::string& jobId)
{
    const std::optional<CJobRow> job = store.Job(jobId);
    if (!job)
        return {404, {{"status", "unknown"}, {"reason", "no such submission"}}};
    if (job->state != "done")
        return {202, {{"status", job->state}, {"id", job->id}}};
    // Parsed without exceptions: text that is not JSON becomes a discarded value and is answered
    // as an empty object.
    nlohmann::json body = nlohmann::json::parse(job->result, nullptr, false);
    return {job->status, body.is_discarded() ? nlohmann::json::object() : body};
}

// Judges one job taken from the queue. False means that it was released or that FinishJob did not
// accept it. Attempts 1 to 5 are flown and attempt 6 is refused without a child; the player is
// tested first because Fly dereferences it.
bool CService::Work(const CJobRow& job, int64_t now, CReply& verdict)
{
    std::optional<CCourseRow> course;
    std::optional<CPlayerRow> player = store.PlayerById(job.playerId);
    CEntryRow e;
    // A recording that killed its workers again and again is not taken once more.
    verdict = !player             ? Refused(410, "the player was removed")
              : job.attempt > 5 ? Refused(422, "the recording could not be verified: its workers stopped 5 times")
                                : Check(job.recording, course);
    if (verdict.status == 200)
        verdict = Fly(*course, *player, job.recording, now, e);
    // What this machine cannot do now (its disk, its children) another worker may.
    if (verdict.status >= 500) {
        store.ReleaseJob(job);
        return false;
    }
    // Fixed before FinishJob, since the callback may turn the verdict into a 409 while it still
    // has to know that an entry was passed.
    const bool listed = verdict.status == 200;
    if (listed)
        store.PutBlob(e.recording, "flight", job.recording);
    // The rank is known only once the entry is listed, so the final reply is built inside the
    // callback. It writes to the caller's `verdict` too, and the dumped body is what
    // SubmissionStatus later parses.
    return store.FinishJob(job, listed ? &e : nullptr, [&](const CListing& l) {
        if (listed)
            verdict = ListedReply(*course, e, l);
        return CVerdict{verdict.status, verdict.body.dump()};
    });
}

// Goes from cheap to costly: sizes, the pack, its version, the recording's header, and only then a
// child. The author's flight becomes both the course's author time and its first entry.
CReply CService::Publish(const CPlayerRow& player, const std::string& archive, const std::string& recording, int64_t now)
{
    if (archive.size() > MAX_PACK_BYTES_ONLINE)
        return Refused(413, "the pack is too large (at most 4 MB)");
    if (recording.size() > MAX_RECORDING_BYTES)
        return Refused(413, "the recording is too large (at most 2 MB)");
    CoursePack pack;
    std::string problem;
    if (!ReadPack(archive, pack, problem))
        return Refused(422, "the pack: " + problem);
    CCourseVersion v, flown;
    if (!VersionOfFiles(pack.name, SeedFromText(pack.seed.c_str()), pack.files, config.dataDir, v, problem))
        return Refused(422, "the pack: " + problem);
    if (const auto old = store.Course(v.id))
        return Refused(409, "this course version is here already: " + old->name);
    if (!PeekVersion(recording, flown, problem))
        return Refused(422, problem);
    // Equal ids mean the same name, seed and files, so a flight over altered terrain does not
    // prove this pack.
    if (flown.id != v.id)
        return Refused(422, "the recording was not flown on the pack's files (or on other shapes than this "
                            "server's OBJECTS)");

    CCourseRow c = CourseRowOf(pack, v);
    c.authorId = player.id;
    c.author = player.name;
    c.packHash = Sha256Hex(archive);
    // The uploaded archive is also what the folder is made from, so both hashes name one blob.
    c.filesHash = c.packHash;
    c.published = now;
    // The directory is made from the pack in hand: nothing is stored until the flight proved it.
    std::string dir;
    if (!CourseDirectory(c, dir, &archive))
        return Refused(503, "the course's files cannot be made ready now");
    CChildResult result;
    CReply checked = Verify(recording, dir, result);
    if (checked.status != 200)
        return checked;
    c.authorTime = std::stof(result["time"]);
    store.PutBlob(c.packHash, "pack", archive);
    // Asked again because another request may have published the same version while the flight was
    // being verified.
    if (!store.AddCourse(c))
        return Refused(409, "this course version is here already: " + c.name);
    CEntryRow e;
    e.courseId = c.id;
    e.playerId = player.id;
    e.time = c.authorTime;
    e.frameRate = std::stod(result["fps"]);
    e.recording = Sha256Hex(recording);
    e.listed = now;
    e.flight = result["flight"];
    store.PutBlob(e.recording, "flight", recording);
    const CListing l = store.List(e);
    return {201,
            {{"status", "published"}, {"course_id", c.id}, {"course", c.name}, {"title", c.title},
             {"time", e.time}, {"time_text", TimeText(e.time)}, {"rank", l.rank}}};
}

// The key holds the recording's hash, so a cached picture cannot go out of date. Making one takes
// a permit of Child and so competes with verifications.
std::optional<std::string> CService::Gif(const std::string& recordingHash)
{
    const std::string key = "gif-" + recordingHash;
    if (auto cached = store.GetBlob(key))
        return cached;
    const std::optional<std::string> recording = store.GetBlob(recordingHash);
    CCourseVersion v;
    std::string problem, dir;
    if (!recording || !PeekVersion(*recording, v, problem))
        return std::nullopt;
    const std::optional<CCourseRow> course = store.Course(v.id);
    if (!course || !CourseDirectory(*course, dir))
        return std::nullopt;
    CTempFiles temp;
    // For "812-3.flight" the others are "812-3.flight.gif" and "812-3.flight.result": one counter
    // value serves all three.
    const std::string path = TempPath(".flight"), gif = path + ".gif", resultPath = path + ".result";
    temp.paths = {path, gif, resultPath};
    CChildResult result;
    if (!WriteFile(path, *recording) || !Child({"gif", dir, config.dataDir, path, gif, resultPath}, resultPath, result, problem))
        return std::nullopt;
    std::optional<std::string> bytes = ReadWhole(gif);
    // Nothing is cached on failure, so the next request tries again.
    if (bytes)
        store.PutBlob(key, "gif", *bytes);
    return bytes;
}

// Works as Gif does but needs no recording. The course id stands for one version of the files, so
// changed files get a key of their own.
std::optional<std::string> CService::Preview(const std::string& courseId)
{
    const std::string key = "preview-" + courseId;
    if (auto cached = store.GetBlob(key))
        return cached;
    const std::optional<CCourseRow> course = store.Course(courseId);
    std::string dir, problem;
    if (!course || !CourseDirectory(*course, dir))
        return std::nullopt;
    CTempFiles temp;
    const std::string png = TempPath(".png"), resultPath = png + ".result";
    temp.paths = {png, resultPath};
    CChildResult result;
    if (!Child({"preview", dir, config.dataDir, course->name, png, resultPath}, resultPath, result, problem))
        return std::nullopt;
    std::optional<std::string> bytes = ReadWhole(png);
    if (bytes)
        store.PutBlob(key, "png", *bytes);
    return bytes;
}
