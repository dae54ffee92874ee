// Saving a file the game rewrites (a hall of fame, a course's objects, a screenshot).
// Where the directory allows it, the new contents go to a temporary file created
// exclusively in the same directory (never through a planted link), which is flushed and
// renamed over the old one: a crash or a full disk never leaves half a file. Where only
// the file itself is writable (a shared score file, a read-only game directory), it is
// rewritten in place, and cut to its new length only when committed. Every save holds
// the directory's lock from construction to destruction, so two games never interleave
// their saves.
#pragma once

#include <cstdio>
#include <string>

// How long a save waits for another game's save in the same directory before it gives
// up (and keeps the old file). Tests shorten it.
extern int lockWaitMilliseconds;
// Called once when a save finds the lock taken and starts to wait (tests: null).
extern void (*lockWaitHook)();

// A directory's lock, held from construction to destruction. Where the directory cannot
// be locked at all (it cannot be opened, the file system has no locks) nobody can hold
// it and the holder goes on without; only a lock another holder keeps is waited for.
class CDirectoryLock {
public:
    explicit CDirectoryLock(const std::string& dir);
    ~CDirectoryLock();
    CDirectoryLock(const CDirectoryLock&) = delete;
    CDirectoryLock& operator=(const CDirectoryLock&) = delete;

    // Another holder kept it for all of lockWaitMilliseconds.
    bool Busy() const { return m_busy; }
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    bool m_busy = false;
};

class CReplaceFile {
public:
    // Takes the lock, removes this name's temporary files left by a killed save and opens
    // the new file; Ok() is false if that failed (the old file stays, Error() says why),
    // also when another game kept the lock for all of lockWaitMilliseconds. A path a
    // user named as an output (userOutput) goes by platform/output_target.h: a device or
    // a FIFO is written into, a directory or the like refused, never replaced.
    explicit CReplaceFile(const std::string& path, bool userOutput = false);
    // Removes the temporary file unless Commit succeeded; releases the lock.
    ~CReplaceFile();
    CReplaceFile(const CReplaceFile&) = delete;
    CReplaceFile& operator=(const CReplaceFile&) = delete;

    bool Ok() const { return m_fp != nullptr; }
    FILE* File() const { return m_fp; }
    // Flushes, syncs, closes and renames over the target. False (old file intact, unless
    // written in place) when any write, the flush or the rename failed.
    bool Commit();
    // Why the save failed, for a message to the player; empty while nothing failed.
    const std::string& Error() const { return m_error; }

private:
    void Fail(int err);
    bool OpenInPlace();

    std::string m_path;
    std::string m_tmpPath;  // empty when written in place
    bool m_stream = false;  // written into a device or a FIFO
    std::string m_error;
    FILE* m_fp = nullptr;
    CDirectoryLock m_lock;
};
