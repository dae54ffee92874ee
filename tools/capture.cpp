/*
 * Points standard output's descriptor at a temporary file while fn runs, then restores it and
 * reads the file back.
 */
#include "tools/capture.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

std::string CaptureStdout(const std::function<void()>& fn)
{
    std::unique_ptr<FILE, int (*)(FILE*)> tmp(tmpfile(), fclose);
    // Text still buffered from before must reach the real output first, or it would land in the
    // capture.
    fflush(stdout);
    const int saved = tmp ? dup(STDOUT_FILENO) : -1;
    if (saved < 0 || dup2(fileno(tmp.get()), STDOUT_FILENO) < 0) {
        if (saved >= 0)
            close(saved);
        fn();  // nothing to catch with: the messages stay on standard output
        return {};
    }
    fn();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    rewind(tmp.get());
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, tmp.get())) > 0)
        text.append(buf, n);
    return text;
}
