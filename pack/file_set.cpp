#include "pack/file_set.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

std::string In(const std::string& dir, const std::string& name)
{
    return dir == "." ? name : dir + "/" + name;
}

// The mode a new file gets from fopen: 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A name beside path that nothing else uses: path + suffix + six characters.
int MakeTemp(const std::string& path, const char* suffix, std::string& temp)
{
    std::vector<char> pattern(path.begin(), path.end());
    for (const char* p = suffix; *p; ++p)
        pattern.push_back(*p);
    pattern.insert(pattern.end(), 6, 'X');
    pattern.push_back('\0');
    const int fd = mkstemp(pattern.data());
    if (fd >= 0)
        temp = pattern.data();
    return fd;
}

// A copy of the file at `from` made at `to` (which must not exist), with its mode.
bool CopyInto(const std::string& from, const std::string& to)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || fstat(in, &st) != 0) {
        const int err = errno;
        if (in >= 0)
            close(in);
        errno = err;
        return false;
    }
    std::string data;
    char buffer[1 << 16];
    ssize_t n;
    while ((n = read(in, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            data.append(buffer, static_cast<size_t>(n));
    int err = errno;
    close(in);
    if (n < 0) {
        errno = err;
        return false;
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0)
        return false;
    const bool ok = WriteAll(out, data) && fsync(out) == 0;
    err = errno;
    if (close(out) != 0 || !ok) {
        err = ok ? errno : err;
        unlink(to.c_str());
        errno = err;
        return false;
    }
    return true;
}

// The old file under a second name beside it until all are in: a link (no space needed),
// or a copy where the file system has no links (the browser's, a FAT stick).
bool KeepOld(const std::string& path, std::string& backup)
{
    const int fd = MakeTemp(path, ".old", backup);
    if (fd < 0)
        return false;
    close(fd);
    unlink(backup.c_str());
    if (link(path.c_str(), backup.c_str()) == 0)
        return true;
    if (errno != EMLINK && errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        return false;
    return CopyInto(path, backup);
}

}  // namespace

CFileSet::CFileSet(const std::string& dir) : m_dir(dir), m_lock(dir)
{
    // Past a file-size limit a write fails and takes the error path, like a full disk.
    signal(SIGXFSZ, SIG_IGN);
    if (m_lock.Busy())
        m_error = "another program is saving in " + dir;
}

CFileSet::~CFileSet()
{
    if (!m_committed)
        Undo();
}

void CFileSet::Fail(const std::string& path, int err)
{
    if (m_error.empty())
        m_error = "cannot write " + path + ": " + std::strerror(err ? err : EIO);
}

bool CFileSet::Add(const std::string& name, const std::string& data)
{
    if (!m_error.empty())
        return false;
    File f;
    f.path = In(m_dir, name);
    struct stat old {};
    f.existed = lstat(f.path.c_str(), &old) == 0;
    const int fd = MakeTemp(f.path, ".tmp", f.temp);  // O_EXCL: never through a planted link
    if (fd < 0) {
        Fail(f.path, errno);
        return false;
    }
    m_files.push_back(f);
    fchmod(fd, f.existed && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : NewFileMode());
    const bool ok = WriteAll(fd, data) && fsync(fd) == 0;
    const int err = errno;
    if (close(fd) != 0 && ok) {
        Fail(f.path, errno);
        return false;
    }
    if (!ok)
        Fail(f.path, err);
    return ok;
}

bool CFileSet::Commit()
{
    if (!m_error.empty())
        return false;
    for (File& f : m_files) {
        if (f.existed) {
            std::string backup;
            if (!KeepOld(f.path, backup)) {
                Fail(f.path, errno);
                Undo();
                return false;
            }
            f.backup = backup;
        }
        if (rename(f.temp.c_str(), f.path.c_str()) != 0) {
            Fail(f.path, errno);
            Undo();
            return false;
        }
        f.temp.clear();
        f.placed = true;
    }
    for (File& f : m_files)
        if (f.existed)
            unlink(f.backup.c_str());
    const int dirFd = open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    m_committed = true;
    return true;
}

void CFileSet::Undo()
{
    for (File& f : m_files) {
        if (!f.temp.empty())
            unlink(f.temp.c_str());
        if (f.existed && !f.placed && !f.backup.empty())
            unlink(f.backup.c_str());
        if (!f.placed)
            continue;
        if (f.existed)
            rename(f.backup.c_str(), f.path.c_str());
        else
            unlink(f.path.c_str());  // new: undone by removing it
    }
    m_files.clear();
}
