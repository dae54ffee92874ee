#include "server/launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

// A request: the limits and the job's words, each ending in a NUL, in one packet.
constexpr size_t MAX_REQUEST = 64 << 10;

// The answer: how the child ended (its wait status), or that it could not start or was
// stopped at its wall time.
enum : int32_t { ENDED = 0, STOPPED = 1, NOT_STARTED = 2 };
struct CAnswer {
    int32_t outcome = ENDED;
    int32_t status = 0;
};

void NoteChild(int) {}

// Waits for the job's child until its wall time. False when the server went meanwhile
// (nothing is sent to a launcher during a job, so its socket becoming readable means the
// other end closed): the child is stopped with it.
bool Await(pid_t pid, long wallSeconds, CAnswer& answer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wallSeconds);
    sigset_t none;
    sigemptyset(&none);
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            answer.status = status;
            return true;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            answer = {STOPPED, status};
            return true;
        }
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd server{0, POLLIN | POLLRDHUP, 0};
        // SIGCHLD is let in only here, so a child ending at any moment wakes the wait.
        if (ppoll(&server, 1, &wait, &none) > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
    }
}

}  // namespace

int LauncherMain()
{
    // Nothing of the server's is kept but the socket: no database, listener or file.
    if (close_range(3, ~0u, 0) != 0)
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
    struct sigaction note{};
    note.sa_handler = NoteChild;
    sigaction(SIGCHLD, &note, nullptr);
    signal(SIGPIPE, SIG_IGN);
    sigset_t children, none;
    sigemptyset(&children);
    sigaddset(&children, SIGCHLD);
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &children, nullptr);
    const pid_t self = getpid();
    std::vector<char> request(MAX_REQUEST);
    for (;;) {
        const ssize_t n = recv(0, request.data(), request.size(), 0);
        if (n <= 0)
            return 0;  // the server closed its end
        if (request[static_cast<size_t>(n) - 1] != '\0')
            return 2;  // not a request of the server's: each word ends in NUL
        std::vector<std::string> words;
        for (ssize_t at = 0; at < n;) {
            words.emplace_back(request.data() + at);
            at += static_cast<ssize_t>(words.back().size()) + 1;
        }
        if (words.size() < 4)
            return 2;
        std::vector<char*> argv = {const_cast<char*>("kalven-server"), const_cast<char*>("--child")};
        for (size_t w = 3; w < words.size(); ++w)
            argv.push_back(words[w].data());
        argv.push_back(nullptr);
        CAnswer answer;
        const pid_t pid = fork();
        if (pid == 0) {
            // The child ends with its launcher, and keeps nothing of it but its output.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != self)
                _exit(1);
            close(0);
            open("/dev/null", O_RDONLY);
            signal(SIGCHLD, SIG_DFL);
            signal(SIGPIPE, SIG_DFL);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            _exit(ChildJob(static_cast<int>(argv.size() - 1), argv.data(), atol(words[0].c_str()),
                           atol(words[1].c_str())));
        }
        if (pid < 0)
            answer.outcome = NOT_STARTED;
        else if (!Await(pid, atol(words[2].c_str()), answer))
            return 0;
        if (send(0, &answer, sizeof answer, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof answer))
            return 0;
    }
}

CLauncher::~CLauncher()
{
    Stop();
}

bool CLauncher::Start()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("kalven-server"), const_cast<char*>("--child"), const_cast<char*>("launch"),
                    nullptr};
    char* envp[] = {nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, m_self.c_str(), &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (rc != 0) {
        close(ends[0]);
        return false;
    }
    m_pid = pid;
    m_socket = ends[0];
    return true;
}

void CLauncher::Stop()
{
    if (m_socket >= 0)
        close(m_socket);
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);  // its child, if any, goes with it
        waitpid(m_pid, nullptr, 0);
    }
    m_socket = m_pid = -1;
}

bool CLauncher::Run(const std::vector<std::string>& args, const CChildLimits& limits, const std::string& resultPath,
                    CChildResult& result, std::string& problem, bool& lost)
{
    lost = false;
    std::string request;
    for (const std::string& w :
         {std::to_string(limits.cpuSeconds), std::to_string(limits.memoryMB), std::to_string(limits.wallSeconds)})
        request += w + '\0';
    for (const std::string& w : args)
        request += w + '\0';
    if (request.size() > MAX_REQUEST) {
        problem = "the verifier could not be started";
        return false;
    }
    if ((m_pid < 0 && !Start()) ||
        send(m_socket, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        Stop();
        lost = true;
        problem = "the verifier could not be started";
        return false;
    }
    // The launcher keeps the wall time; this only guards against a launcher that stopped
    // answering.
    pollfd answerReady{m_socket, POLLIN, 0};
    int ready = 0;
    do
        ready = poll(&answerReady, 1, (limits.wallSeconds + 10) * 1000);
    while (ready < 0 && errno == EINTR);
    CAnswer answer;
    if (ready < 0) {
        Stop();
        lost = true;
        problem = "the verifier was lost";
        return false;
    }
    if (ready == 0) {
        Stop();
        problem = "the flight took too long to fly again";
        return false;
    }
    if (recv(m_socket, &answer, sizeof answer, 0) != static_cast<ssize_t>(sizeof answer)) {
        Stop();
        lost = true;
        problem = "the verifier was lost";
        return false;
    }
    if (answer.outcome == STOPPED) {
        problem = "the flight took too long to fly again";
        return false;
    }
    if (answer.outcome == NOT_STARTED) {
        problem = "the verifier could not be started";
        return false;
    }
    return ChildOutcome(answer.status, resultPath, result, problem);
}
