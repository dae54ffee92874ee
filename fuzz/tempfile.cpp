/*
 * Keeps one temporary directory per process and moves whole files in and out of it. Writing asks
 * for the directory each time, so the first request creates it and later ones reuse the stored
 * path. Failure to create or write aborts, while an unopenable file reads as empty text.
 */
#include "fuzz/tempfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Empty means not created yet.
std::string dir;

void RemoveDir()
{
    // With an error code, a failed removal does not throw during exit.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

}  // namespace

const std::string& FuzzDir()
{
    if (dir.empty()) {
        // Memory-backed first: a file on disk per input is several times slower. Kept
        // short: file names built from a course name in it stay near the game's own.
        const char* tmp = std::getenv("TMPDIR");
        const std::string bases[] = {"/dev/shm",
                                     (tmp && *tmp && std::strlen(tmp) < 40) ? tmp : "/tmp"};
        for (const std::string& base : bases) {
            std::string pattern = base + "/kalven-fuzz-XXXXXX";
            // mkdtemp fills in the X's in place, so each base needs its own writable string.
            if (mkdtemp(pattern.data())) {
                dir = pattern;
                break;
            }
        }
        if (dir.empty()) {
            std::perror("mkdtemp");
            std::abort();
        }
        // abort skips this handler, leaving a failing input's files on disk.
        std::atexit(RemoveDir);
    }
    return dir;
}

std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size)
{
    std::string path = FuzzDir() + "/" + name;
    File fp(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!fp || std::fwrite(data, 1, size, fp.get()) != size) {
        std::perror(path.c_str());
        std::abort();
    }
    // Returning closes fp, flushing the bytes before the caller opens the path.
    return path;
}

std::string ReadFuzzFile(const std::string& path)
{
    File fp(std::fopen(path.c_str(), "rb"), std::fclose);
    std::string text;
    if (!fp)
        return text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp.get())) > 0)
        text.append(buf, n);
    return text;
}
