#include "platform/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

OutputTarget OpenOutputTarget(std::string& path, int& fd, std::string& why)
{
    fd = -1;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return OutputTarget::File;  // a new file (or a directory that is missing: said when written)
    if (S_ISREG(st.st_mode))
        return OutputTarget::File;
    const bool link = S_ISLNK(st.st_mode);
    if (link && stat(path.c_str(), &st) != 0)
        return OutputTarget::File;  // a dangling link: replaced, as before
    if (link && S_ISREG(st.st_mode)) {
        char real[PATH_MAX];
        if (realpath(path.c_str(), real))
            path = real;
        return OutputTarget::File;
    }
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        // Without O_NONBLOCK a FIFO nobody reads would hold the program for ever.
        fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            why = errno == ENXIO ? "it is a FIFO that nobody reads" : std::strerror(errno);
            return OutputTarget::Refused;
        }
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return OutputTarget::Stream;
    }
    why = std::string(S_ISDIR(st.st_mode)   ? "it is a directory"
                      : S_ISBLK(st.st_mode) ? "it is a block device"
                                            : "it is no regular file") +
          ", not replaced";
    return OutputTarget::Refused;
}
