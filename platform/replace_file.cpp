#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/platform.h"

CReplaceFile::CReplaceFile(const std::string& path) : m_path(path)
{
    std::vector<char> name(path.begin(), path.end());
    const std::string suffix = ".tmpXXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return;
    m_tmpPath = name.data();
    fchmod(fd, 0644);
    m_fp = fdopen(fd, "w");
    if (!m_fp) {
        close(fd);
        unlink(m_tmpPath.c_str());
    }
}

CReplaceFile::~CReplaceFile()
{
    if (m_fp) {
        fclose(m_fp);
        unlink(m_tmpPath.c_str());
    }
}

bool CReplaceFile::Commit()
{
    if (!m_fp)
        return false;
    bool ok = !ferror(m_fp) && fflush(m_fp) == 0 && fsync(fileno(m_fp)) == 0;
    ok = (fclose(m_fp) == 0) && ok;
    m_fp = nullptr;
    if (ok && rename(m_tmpPath.c_str(), m_path.c_str()) == 0) {
        if (pPlatform)
            pPlatform->FileWritten(m_path.c_str());
        return true;
    }
    unlink(m_tmpPath.c_str());
    return false;
}
