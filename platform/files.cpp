#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/output.h"

OpenFailure lastOpenFailure = OpenFailure::None;
std::string dataDirectory;

FilePtr OpenRegularFile(const char* path)
{
    FilePtr none(nullptr, fclose);
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open; the type check
    // then refuses it before anything is read.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        lastOpenFailure = OpenFailure::Missing;
        return none;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        lastOpenFailure = OpenFailure::NotRegular;
        return none;
    }
    if (st.st_size > MAX_DATA_FILE_BYTES) {
        close(fd);
        lastOpenFailure = OpenFailure::TooLarge;
        return none;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* fp = fdopen(fd, "r");
    if (!fp) {
        close(fd);
        lastOpenFailure = OpenFailure::Missing;
        return none;
    }
    lastOpenFailure = OpenFailure::None;
    return FilePtr(fp, fclose);
}

FilePtr OpenDataFile(const char* name)
{
    FilePtr fp = OpenRegularFile(name);
    // Only a name the game directory lacks falls through to the shipped data: a FIFO or a
    // directory planted there is refused, not hidden behind the installed file.
    if (!fp && lastOpenFailure == OpenFailure::Missing && !dataDirectory.empty() && name[0] != '/') {
        const std::string installed = dataDirectory + "/" + name;
        fp = OpenRegularFile(installed.c_str());
    }
    if (!fp && lastOpenFailure == OpenFailure::TooLarge)
        ConsolePrintf("%.200s: larger than %lld MB, not read\n", name, MAX_DATA_FILE_BYTES >> 20);
    return fp;
}

std::string WhereLookedFor(const char* name)
{
    char cwd[4096];
    const std::string here = getcwd(cwd, sizeof cwd) ? cwd : ".";
    if (name[0] == '/')
        return std::string(name) + (lastOpenFailure == OpenFailure::Missing ? " is missing" : " is no regular file");
    if (lastOpenFailure == OpenFailure::NotRegular)
        return std::string(name) + " in " + here + " is no regular file";
    if (lastOpenFailure == OpenFailure::TooLarge)
        return std::string(name) + " is too large to be read";
    return std::string(name) + " was looked for in " + here + (dataDirectory.empty() ? "" : " and in " + dataDirectory);
}
