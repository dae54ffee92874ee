/*
 * Runs one job on a recording or a course in a separate process with limits, and collects its
 * answer. In the parent, RunChild starts the program with --child, waits for it up to a deadline
 * and lets ChildOutcome read the result file. In the child, ChildMain goes to the launcher or to
 * ChildJob, which sets the limits, enters the job's directory and calls Verify, Gif or Preview.
 * Exit status 0 with a result file is an answer, a refusal included; anything else counts as a
 * failure.
 */
#include "server/child.h"

#include "server/launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "replay/flight_replay.h"
#include "replay/verdict.h"
#include "object/world.h"
#include "online/course_version.h"
#include "online/sha256.h"
#include "platform/files.h"
#include "tools/course.h"
#include "tools/gif.h"
#include "image/png.h"
#include "tools/topview.h"
#include "tools/verify.h"
#include "server/under_asan.h"

extern char** environ;

namespace {

// The result file; the parent reads it only once the child has ended.
bool WriteResult(const std::string& path, const CChildResult& r)
{
    // The x makes fopen fail when the file exists, so an earlier result is not overwritten and a
    // job can write its result just once.
    FILE* f = fopen(path.c_str(), "wx");
    if (!f)
        return false;
    // ChildOutcome splits each line at its first space: values may hold spaces, but keys may not,
    // and neither may hold a line break.
    for (const auto& [k, v] : r)
        fprintf(f, "%s %s\n", k.c_str(), v.c_str());
    // Buffered text may reach the disk only here, so a failed close means a result that can't be
    // relied on.
    return fclose(f) == 0;
}

std::string Number(const char* format, double v)
{
    char s[64];
    snprintf(s, sizeof s, format, v);
    return s;
}

void Limit(int resource, rlim_t value)
{
    // Soft and hard limit are the same, so an unprivileged process cannot raise it again.
    const rlimit r{value, value};
    setrlimit(resource, &r);
}

rlim_t EnvNumber(const char* name, rlim_t fallback)
{
    const char* v = getenv(name);
    // Unset, non-numeric, zero and negative values all end in the fallback, as atol gives 0 for
    // text without a leading number.
    const long n = v ? atol(v) : 0;
    return n > 0 ? static_cast<rlim_t>(n) : fallback;
}

// A refusal before anything is flown.
int Refuse(const std::string& result, const std::string& reason)
{
    // A refusal is a finished job and exits with 0; 1 is kept for a result that could not be
    // written.
    return WriteResult(result, {{"verdict", "refused"}, {"reason", reason}}) ? 0 : 1;
}

// A flight's readings, as they steer it: the clock's steps (a flight started at another
// clock reading is the same flight), the key bytes with their frames, the joystick.
std::string FlightKey(const CFlightRecording& rec)
{
    std::string bytes;
    auto put = [&bytes](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); };
    // Starts at 1 because differences are stored: stamps 100, 150, 210 and 1100, 1150, 1210 both
    // give 50, 60.
    for (size_t i = 1; i < rec.stamps.size(); ++i)
        put(rec.stamps[i] - rec.stamps[i - 1]);
    // The marker keeps steps and key bytes apart. Without it, step 5 with key pair 6, 7 would give
    // the same bytes as steps 5, 6, 7 with no key.
    put(0xFFFFFFFFu);
    for (const auto& k : rec.keyBytes)
        put(k.frame), put(k.byte);
    put(0xFFFFFFFFu);
    // ok takes bit 0 and button goes above it, so ok 1 with button 1 is stored as 3.
    for (const auto& j : rec.joystick)
        put(j.ok | j.button << 1), put(j.x), put(j.y);
    for (const auto& c : rec.controls)
        put(c.kind);
    return Sha256Hex(bytes);
}

int Verify(const CFlightRecording& rec, const std::string& result)
{
    std::string error;
    if (!PrepareReplay(rec, 0, 0, error))
        return Refuse(result, error);
    CReplayPlatform replay(rec, nullptr);
    // Must come before JudgeReplay, which reads the finishes this flight leaves in the globals.
    FlyHeadless(rec, replay);
    const CReplayVerdict v = JudgeReplay(rec, replay);
    CChildResult r;
    // These three are written for a refused flight too, once it has been flown; a refusal by
    // Refuse carries just the verdict and its reason.
    r["version"] = VersionOf(rec.course, rec.seed, rec.files).id;
    r["flight"] = FlightKey(rec);
    r["fps"] = Number("%.1f", MedianFrameRate(rec));
    int slot = 0;
    float time = 0;
    if (!v.ok) {
        r["verdict"] = "refused";
        r["reason"] = v.reason;
        if (v.firstMismatch)
            r["frame"] = std::to_string(v.firstMismatch);
    } else if (!EntryTime(rec, slot, time)) {
        // A recording can verify and still have no finish, and then there is no time to list.
        r["verdict"] = "refused";
        r["reason"] = "nobody finished the flight";
    } else {
        r["verdict"] = "listed";
        r["slot"] = std::to_string(slot + 1);
        // Nine significant digits let the reader get back exactly the same float.
        r["time"] = Number("%.9g", time);
    }
    return WriteResult(result, r) ? 0 : 1;
}

int Gif(const CFlightRecording& rec, const std::string& out, const std::string& result)
{
    std::string error;
    if (!PrepareReplay(rec, 0, 0, error))
        return Refuse(result, error);
    CReplayPlatform replay(rec, nullptr);
    CGifWriter gif;
    if (!gif.Open(out, 25, 1))
        return 1;
    // Subtracted from each stamp so that the animation's time counts from the first clock reading,
    // not from whatever the clock showed then.
    const uint32_t first = rec.stamps.empty() ? 0 : rec.stamps[0];
    // gif and replay are captured by reference; both outlive FlyHeadless, which is where the
    // callback is used.
    replay.onFrame = [&gif, &replay, first](uint32_t, int page) { return gif.Frame(page, replay.lastStamp - first); };
    FlyHeadless(rec, replay);
    if (!gif.Close())
        return 1;
    return WriteResult(result, {{"verdict", "made"}, {"frames", std::to_string(gif.Frames())}}) ? 0 : 1;
}

int Preview(const std::string& course, const std::string& out, const std::string& result)
{
    CourseInfo info;
    if (!LoadCourse(course, info))
        return 1;
    const TopView v{1};
    CCanvas canvas(512 * v.scale, 512 * v.scale);
    DrawTopView(canvas, v);
    // The picture is already in the canvas, so the course's objects can go before the file is
    // written.
    RemoveAllObject();
    if (!WritePng(out, canvas.width, canvas.height, canvas.rgb))
        return 1;
    return WriteResult(result, {{"verdict", "made"}}) ? 0 : 1;
}

}  // namespace

int ChildJob(int argc, char** argv, long cpuSeconds, long memoryMB)
{
    // The words are program, --child, job, directory, data directory, input, an output for gif and
    // preview, and last the result: 7 for verify, 8 for the other two. Status 2 means that the
    // words make no job.
    if (argc < 7)
        return 2;
    const std::string job = argv[2], dir = argv[3], data = argv[4], input = argv[5];
    const std::string result = argv[argc - 1];
    // The limits, set by the child itself before it reads anything: the parent is threaded.
    Limit(RLIMIT_CPU, static_cast<rlim_t>(cpuSeconds));
    // The limit comes in megabytes, and the shift by 20 makes bytes of it: 768 becomes 805306368.
    if (!UNDER_ASAN)  // AddressSanitizer maps terabytes it never uses
        Limit(RLIMIT_AS, static_cast<rlim_t>(memoryMB) << 20);
    // Caps each file the child writes at 64 MB; by default the system ends a process that goes
    // beyond it with a signal.
    Limit(RLIMIT_FSIZE, 64 << 20);
    Limit(RLIMIT_CORE, 0);
    // From here on relative paths, those of input, output and result included, are taken from the
    // job's directory.
    if (chdir(dir.c_str()) != 0)
        return 1;
    dataDirectory = data;
    // Handled before Read because its input names a course and not a recording.
    if (job == "preview" && argc == 8)
        return Preview(input, argv[6], result);
    CFlightRecording rec;
    std::string error;
    if (!rec.Read(input, error)) {
        // The reader names the file by the server's own name for it.
        if (error.starts_with(input))
            error = "recording" + error.substr(input.size());
        return Refuse(result, error);
    }
    if (job == "verify" && argc == 7)
        return Verify(rec, result);
    if (job == "gif" && argc == 8)
        return Gif(rec, argv[6], result);
    return 2;
}

int ChildMain(int argc, char** argv)
{
    // The launcher is chosen by exactly three words; ChildJob needs at least seven, so the two
    // can't be confused.
    if (argc == 3 && std::string(argv[2]) == "launch")
        return LauncherMain();
    // RunChild hands its limits over in these variables; 30 seconds and 768 MB apply where they
    // are absent.
    return ChildJob(argc, argv, static_cast<long>(EnvNumber("KALVEN_CHILD_CPU", 30)),
                    static_cast<long>(EnvNumber("KALVEN_CHILD_MB", 768)));
}

bool ChildOutcome(int status, const std::string& resultPath, CChildResult& result, std::string& problem)
{
    // A signal is looked at first, since a child ended that way may have left no result or half of
    // one. Running out of CPU time can show as SIGXCPU or SIGKILL, so both give the same message.
    if (WIFSIGNALED(status)) {
        problem = WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL ? "the flight took too long to fly again"
                                                                             : "the flight could not be flown again";
        return false;
    }
    std::ifstream in(resultPath);
    std::string line;
    result.clear();
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            result[line.substr(0, space)] = line.substr(space + 1);
    }
    // Both are needed, a result and exit status 0: a job that wrote something and then failed is
    // not believed.
    if (result.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem = "the flight could not be flown again (it may be too large)";
        return false;
    }
    return true;
}

bool RunChild(const std::string& self, const std::vector<std::string>& args, const CChildLimits& limits,
              const std::string& resultPath, CChildResult& result, std::string& problem)
{
    std::vector<std::string> words = {"kalven-server", "--child"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete before this loop and stay
    // unchanged until the spawn. env and envp below work the same way.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // This is the child's whole environment; none of the parent's own variables are passed on.
    std::vector<std::string> env = {"KALVEN_CHILD_CPU=" + std::to_string(limits.cpuSeconds),
                                    "KALVEN_CHILD_MB=" + std::to_string(limits.memoryMB)};
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The child's output goes nowhere: its result file is all it says.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        problem = "the verifier could not be started";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    int status = 0;
    // The pause doubles from 200 microseconds up to 5000, so a short job is noticed quickly and a
    // long one costs few wakeups.
    auto wait = std::chrono::microseconds(200);
    for (;;) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid)
            break;
        if (got < 0) {
            problem = "the verifier was lost";
            return false;
        }
        // The CPU limit does not stop a child that sleeps or waits, but this deadline does. It is
        // tested after waitpid, so a child that has just ended still counts.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise stay behind as a zombie.
            waitpid(pid, &status, 0);
            problem = "the flight took too long to fly again";
            return false;
        }
        std::this_thread::sleep_for(wait);
        wait = std::min(wait * 2, std::chrono::microseconds(5000));
    }
    return ChildOutcome(status, resultPath, result, problem);
}
