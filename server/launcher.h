// A warm process of this program that forks each job's child, so that a job no longer
// pays for starting the program again (loading its libraries, a good part of a short
// verification). The children are forked from a process that has never run a job, so
// each starts as fresh as a started program, with the same limits; a launcher runs one
// job at a time and the service keeps one for each job it runs at once.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "server/child.h"

class CLauncher {
public:
    explicit CLauncher(std::string self) : m_self(std::move(self)) {}
    ~CLauncher();
    CLauncher(const CLauncher&) = delete;
    CLauncher& operator=(const CLauncher&) = delete;

    // As RunChild. `lost` when the launcher could not be started or ended before the job
    // did (the job may then be run some other way; the launcher is started again next time).
    bool Run(const std::vector<std::string>& args, const CChildLimits& limits, const std::string& resultPath,
             CChildResult& result, std::string& problem, bool& lost);

    pid_t Pid() const { return m_pid; }

private:
    bool Start();
    void Stop();

    std::string m_self;
    pid_t m_pid = -1;
    int m_socket = -1;
};

// The launcher's own loop, in the process "--child launch" started: jobs from its standard
// input (a socket to the server) until the server closes it.
int LauncherMain();
