// Replacing a file without ever leaving it half written: the new contents go to a
// temporary file in the same directory, which is flushed and renamed over the old one.
#pragma once

#include <cstdio>
#include <string>

class CReplaceFile {
public:
    // Opens the temporary file; Ok() is false if that failed (the old file stays).
    explicit CReplaceFile(const std::string& path);
    // Removes the temporary file unless Commit succeeded.
    ~CReplaceFile();
    CReplaceFile(const CReplaceFile&) = delete;
    CReplaceFile& operator=(const CReplaceFile&) = delete;

    bool Ok() const { return m_fp != nullptr; }
    FILE* File() const { return m_fp; }
    // Flushes, syncs, closes and renames over the target. False (old file intact) when
    // any write, the flush or the rename failed.
    bool Commit();

private:
    std::string m_path;
    std::string m_tmpPath;
    FILE* m_fp = nullptr;
};
