/*
 * Provides real flights and a real server for the server tests. Flights are flown by the game in a
 * folder of their own and read back as bytes; Parse and Bytes turn them into recordings and back
 * so that a case can change one. ServerRun starts the server as a child process over a fresh
 * folder, reads the address from its output into `url`, and sends the requests there. Stop must
 * come before another Start, since Start waits only while `url` is empty. The database lies in the
 * folder, so it outlives a restart but not the test.
 */
#include "tests/server/server_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "replay/replays.h"
#include "tests/support/game_runs.h"
#include "tests/support/command.h"

namespace server_test {

namespace {

std::string Flown(const fs::path& dir, const std::string& course, uint32_t thrust)
{
    // The game is run with `dir` as the working directory, and the replay is read before going
    // back. The working directory belongs to the whole process, so nothing else may depend on it
    // meanwhile.
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    // The first course of the list, thrust from the second frame.
    testing::internal::CaptureStdout();
    game_runs::FlyFirstCourse(course, 2, thrust);
    testing::internal::GetCapturedStdout();
    const std::string bytes = Slurp(ReplayPath(course, 1));
    fs::current_path(old);
    return bytes;
}

}  // namespace

std::string Slurp(const fs::path& p)
{
    // A file that cannot be opened gives an empty string and no error. Callers polling for output
    // that is not written yet rely on this.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string FlyCourse(const fs::path& dir, const std::string& course, uint32_t thrust)
{
    return Flown(dir, course, thrust);
}

const std::string& FlatFlight(uint32_t thrust)
{
    // One flight for each thrust. A std::map does not move its elements when others are added, so
    // a caller can hold references to several flights at once.
    static std::map<uint32_t, std::string> flights;
    std::string& f = flights[thrust];
    // Flying takes a copy of the test courses, so that the replay the game writes does not land
    // among the test data.
    if (f.empty()) {
        const fs::path dir = fs::temp_directory_path() / ("kalven-flights-" + std::to_string(getpid()));
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(KALVEN_TEST_DATA "/game"))
            fs::copy(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
        f = Flown(dir, "FLAT", thrust);
        fs::remove_all(dir);
    }
    return f;
}

CFlightRecording Parse(const std::string& bytes)
{
    const fs::path p = fs::temp_directory_path() / ("kalven-parse-" + std::to_string(getpid()) + ".flight");
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // Read opens the file.
    std::ofstream(p, std::ios::binary) << bytes;
    CFlightRecording r;
    std::string error;
    EXPECT_TRUE(r.Read(p.string(), error)) << error;
    fs::remove(p);
    return r;
}

std::string Bytes(const CFlightRecording& r)
{
    const fs::path p = fs::temp_directory_path() / ("kalven-bytes-" + std::to_string(getpid()) + ".flight");
    // Goes through a file, as Parse does, because the recording is written to a path.
    EXPECT_TRUE(r.Write(p.string()));
    const std::string bytes = Slurp(p);
    fs::remove(p);
    return bytes;
}

void ServerRun::SetUp()
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Tests with parameters have a slash in their name, which would make a folder within a folder:
    // "IsRefusedWithTheReason/AnotherSeed" becomes "IsRefusedWithTheReason-AnotherSeed".
    std::replace(name.begin(), name.end(), '/', '-');
    dir = fs::temp_directory_path() / ("kalven-server-test-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    for (const auto& e : fs::directory_iterator(KALVEN_TEST_DATA "/game"))
        fs::copy(e.path(), dir / "data" / e.path().filename());
    Start();
}

void ServerRun::TearDown()
{
    Stop();
    fs::remove_all(dir);
}

void ServerRun::Start(const std::vector<std::string>& extra)
{
    // Port 0 lets the system pick a free one, so tests can run side by side; the number is learnt
    // from the output below.
    std::vector<std::string> words = {KALVEN_SERVER_BIN, "--port", "0", "--db", "sqlite:" + (dir / "db").string(),
                                      "--data-dir", (dir / "data").string(), "--jobs", "2"};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const fs::path out = dir / "server.out";
    // Emptied on each start, or the wait below could find the address of the server before. The
    // descriptors close on exec; the copies made by dup2 as 1 and 2 stay open.
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int errFd = open((dir / "server.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(outFd, 0);
    ASSERT_GE(errFd, 0);
    // The arguments and files are ready before the fork, so the child has only a few system calls
    // to make before it becomes the server.
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // However the test program ends, its server goes with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(outFd, 1);
        dup2(errFd, 2);
        execv(KALVEN_SERVER_BIN, argv.data());
        // Reached only if execv failed. _exit leaves out the test program's exit handlers and its
        // buffered output, which belong to the parent.
        _exit(127);
    }
    close(outFd);
    close(errFd);
    // Its first line says where it listens.
    for (int i = 0; i < 1000 && url.empty(); ++i) {
        const std::string text = Slurp(out);
        const size_t at = text.find("http://127.0.0.1:");
        if (at != std::string::npos && text.find("/ ", at) != std::string::npos)
            url = text.substr(at, text.find("/ ", at) - at);
        else
            usleep(10000);
    }
    ASSERT_FALSE(url.empty()) << Slurp(dir / "server.err");
}

void ServerRun::Stop()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        // Waits until the process is gone, so that the next Start or the removal of the folder
        // does not meet a server still using the database.
        waitpid(pid, &status, 0);
    }
    pid = 0;
    url.clear();
}

std::string ServerRun::Register(const std::string& name)
{
    const COnlineReply r =
        OnlineRequest(url, "POST", "/api/v1/players", nlohmann::json{{"name", name}}.dump(), "application/json");
    EXPECT_EQ(r.status, 201) << r.body;
    // Parsing without exceptions: a body that is not JSON gives a value that is no object, and the
    // token comes back empty.
    const nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
    return j.is_object() && j.contains("token") ? j["token"].get<std::string>() : "";
}

nlohmann::json ServerRun::Submit(const std::string& token, const std::string& recording, int* status)
{
    const COnlineReply r = Post("/api/v1/submissions", recording, token);
    if (status)
        *status = r.status;
    return nlohmann::json::parse(r.body, nullptr, false);
}

nlohmann::json ServerRun::FlatTable()
{
    // The table is asked for by course id, so the id is first looked up by name; exactly one FLAT
    // is expected.
    const nlohmann::json courses = nlohmann::json::parse(Get("/api/v1/courses?name=FLAT").body, nullptr, false);
    EXPECT_EQ(courses.size(), 1u);
    const COnlineReply r = Get("/api/v1/courses/" + courses[0]["id"].get<std::string>());
    return nlohmann::json::parse(r.body, nullptr, false)["table"];
}

int ServerRun::Admin(const std::string& args, std::string& out)
{
    // Works directly on the database file, not through the server. Error output is joined in, so
    // `out` shows why a command failed.
    const std::string cmd = std::string(KALVEN_SERVER_BIN) + " " + args + " --db sqlite:" + (dir / "db").string() + " 2>&1";
    return test_support::RunCommand(cmd, out);
}

}  // namespace server_test
