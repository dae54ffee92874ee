#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/output_target.h"
#include "platform/platform.h"

namespace {

constexpr int LOCK_POLL_MS = 10;
constexpr const char* TEMP_SUFFIX = ".tmpXXXXXX";

// The directory part of path ("." for a bare name) and the name itself.
void SplitPath(const std::string& path, std::string& dir, std::string& name)
{
    const size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// name + ".tmp" + the six characters mkstemp puts there.
bool IsTempOf(const char* entry, const std::string& name)
{
    const size_t n = name.size();
    if (std::strncmp(entry, name.c_str(), n) != 0 || std::strncmp(entry + n, ".tmp", 4) != 0)
        return false;
    const char* rest = entry + n + 4;
    int k = 0;
    for (; rest[k]; ++k)
        if (!((rest[k] >= 'a' && rest[k] <= 'z') || (rest[k] >= 'A' && rest[k] <= 'Z') ||
              (rest[k] >= '0' && rest[k] <= '9')))
            return false;
    return k == 6;
}

// Temporary files of this name that a killed save left behind: only ours (regular
// files of this user), and only under the lock, so no running save loses its own.
void RemoveStaleTemps(const std::string& dir, const std::string& name)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent* e = readdir(d)) {
        if (!IsTempOf(e->d_name, name))
            continue;
        const std::string stale = dir + "/" + e->d_name;
        struct stat st {};
        if (lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            unlink(stale.c_str());
    }
    closedir(d);
}

// The mode a new file gets from fopen: 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The directory part of a path, for its lock.
std::string DirectoryOf(const std::string& path)
{
    std::string dir, name;
    SplitPath(path, dir, name);
    return dir;
}

}  // namespace

int lockWaitMilliseconds = 10000;  // a save takes far less
void (*lockWaitHook)() = nullptr;

CDirectoryLock::CDirectoryLock(const std::string& dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    for (int waited = 0;; waited += LOCK_POLL_MS) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return;
        }
        if (errno != EWOULDBLOCK)
            break;
        if (waited >= lockWaitMilliseconds) {
            m_busy = true;
            break;
        }
        if (waited == 0 && lockWaitHook)
            lockWaitHook();
        usleep(LOCK_POLL_MS * 1000);
    }
    close(fd);
}

CDirectoryLock::~CDirectoryLock()
{
    if (m_fd >= 0)
        close(m_fd);  // releases the lock
}

CReplaceFile::CReplaceFile(const std::string& path, bool userOutput)
    : m_path(path), m_lock(DirectoryOf(path))
{
    if (userOutput) {
        int fd = -1;
        switch (OpenOutputTarget(m_path, fd, m_error)) {
        case OutputTarget::Refused:
            return;
        case OutputTarget::Stream:
            m_stream = true;
            m_fp = fdopen(fd, "w");
            if (!m_fp) {
                Fail(errno);
                close(fd);
            }
            return;
        case OutputTarget::File:
            break;  // m_path: the file a link names
        }
    }
    // Past a file-size limit a write then fails and takes the error path; the signal's
    // default would end the game on the spot and leave the temporary file.
    signal(SIGXFSZ, SIG_IGN);
    if (m_lock.Busy()) {
        m_error = "another game is saving in this directory";
        return;
    }
    std::string dir, name;
    SplitPath(path, dir, name);
    if (m_lock.Held())
        RemoveStaleTemps(dir, name);

    struct stat old {};
    const bool replacing = lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    std::vector<char> tmp(path.begin(), path.end());
    tmp.insert(tmp.end(), TEMP_SUFFIX, TEMP_SUFFIX + std::strlen(TEMP_SUFFIX));
    tmp.push_back('\0');
    const int fd = mkstemp(tmp.data());  // O_EXCL: a planted link is never followed
    if (fd < 0) {
        const int err = errno;
        // The directory is closed to new files; the file itself may still be writable.
        if ((err == EACCES || err == EPERM || err == EROFS) && OpenInPlace())
            return;
        Fail(err);
        return;
    }
    m_tmpPath = tmp.data();
    fchmod(fd, replacing ? (old.st_mode & 07777) : NewFileMode());
    m_fp = fdopen(fd, "w");
    if (!m_fp) {
        Fail(errno);
        close(fd);
        unlink(m_tmpPath.c_str());
    }
}

bool CReplaceFile::OpenInPlace()
{
    const int fd = open(m_path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Not cut short yet: the old contents stay readable (a hall of fame is read again
    // under the lock after this) until Commit cuts the file to what was written.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fp = fdopen(fd, "w");
    if (!m_fp)
        close(fd);
    return m_fp != nullptr;
}

CReplaceFile::~CReplaceFile()
{
    if (m_fp) {
        fclose(m_fp);
        if (!m_tmpPath.empty())
            unlink(m_tmpPath.c_str());
    }
}

void CReplaceFile::Fail(int err)
{
    if (m_error.empty())
        m_error = std::strerror(err ? err : EIO);
}

bool CReplaceFile::Commit()
{
    if (!m_fp)
        return false;
    // After a failed write errno still tells why (a full disk, the file-size limit).
    int err = ferror(m_fp) ? errno : 0;
    bool ok = !err && !ferror(m_fp);
    if (ok && (fflush(m_fp) != 0 ||
               (!m_stream && ((m_tmpPath.empty() && ftruncate(fileno(m_fp), ftello(m_fp)) != 0) ||
                              fsync(fileno(m_fp)) != 0)))) {
        ok = false;
        err = errno;
    }
    if (fclose(m_fp) != 0 && ok) {
        ok = false;
        err = errno;
    }
    m_fp = nullptr;
    if (ok && (m_tmpPath.empty() || rename(m_tmpPath.c_str(), m_path.c_str()) == 0)) {
        pPlatform->FileWritten(m_path.c_str());
        return true;
    }
    Fail(ok ? errno : err);
    if (!m_tmpPath.empty())
        unlink(m_tmpPath.c_str());
    return false;
}
