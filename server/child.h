// The jobs the server gives a child process of its own program, so that a hostile or
// broken recording or course costs at most the child's limits: flying a recording again
// to judge it, flying it into a GIF, drawing a course's top view. The child runs in the
// course version's directory over the server's data directory.
#pragma once

#include <map>
#include <string>
#include <vector>

struct CChildLimits {
    int cpuSeconds = 30;   // a one-minute flight verifies in about a tenth of a second
    int memoryMB = 768;
    int wallSeconds = 60;
};

// What a child reported: "key value" lines of its result file.
using CChildResult = std::map<std::string, std::string>;

// Called by the server: runs `self` (this program) as a child with "--child" and `args`,
// under the limits, and reads back its result file. False with `problem` when it could
// not be started, was stopped at a limit or ended without a result.
bool RunChild(const std::string& self, const std::vector<std::string>& args, const CChildLimits& limits,
              const std::string& resultPath, CChildResult& result, std::string& problem);

// Called by main when the program was started with "--child": the job named in argv
// after it, or "launch" (a launcher, see launcher.h). Returns the exit status.
//   verify DIR DATA RECORDING RESULT
//   gif DIR DATA RECORDING OUT.gif RESULT
//   preview DIR DATA COURSE OUT.png RESULT
int ChildMain(int argc, char** argv);
// The job itself, in a process of its own: sets the CPU (seconds) and memory (MB) limits,
// then does what argv[2] names.
int ChildJob(int argc, char** argv, long cpuSeconds, long memoryMB);
// What a child that ended with wait status `status` reported; false with `problem` when it
// was stopped or ended without a result.
bool ChildOutcome(int status, const std::string& resultPath, CChildResult& result, std::string& problem);
