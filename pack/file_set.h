// Files of one directory written all or nothing (a course's files and its record in the
// course list): every file goes to a temporary file first, flushed to the disk; only when
// all of them are whole are they renamed over the old ones, each old one kept under a
// second name until all are in, and put back if a rename fails. The directory's lock is
// held throughout, as every save of the game holds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/replace_file.h"

class CFileSet {
public:
    explicit CFileSet(const std::string& dir);
    ~CFileSet();
    CFileSet(const CFileSet&) = delete;
    CFileSet& operator=(const CFileSet&) = delete;

    // A file of the directory (its name) with these contents; false (Error says why, with
    // the file) when its temporary file cannot be written whole. Nothing is changed yet.
    bool Add(const std::string& name, const std::string& data);
    // Every file added into place; false (Error says why) with every old file as it was.
    bool Commit();
    const std::string& Error() const { return m_error; }

private:
    struct File {
        std::string path, temp, backup;  // backup: the old file's second name
        bool existed = false;
        bool placed = false;  // renamed into place
    };
    void Fail(const std::string& path, int err);
    void Undo();

    std::string m_dir;
    CDirectoryLock m_lock;
    std::vector<File> m_files;
    std::string m_error;
    bool m_committed = false;
};
