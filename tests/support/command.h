// Running one of the built programs from a test through the shell.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

// Runs the shell command `cmd`; its standard output in `out` (add " 2>&1" to take the errors
// too) and its exit status, -1 when it could not run or did not exit by itself.
inline int RunCommand(const std::string& cmd, std::string& out)
{
    out.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
