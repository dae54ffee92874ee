/*
 * Moves a player's own courses out of an old full copy of the shipped course list into the added
 * list, then deletes the copy. MendCourseList reads both lists, lets IsCopyOfShipped decide
 * whether the old one may be touched, and merges what PlayersRecords picks into the added records.
 * The added list is committed before the copy is removed, so a failed write loses no course.
 */
#include "main/added_courses.h"

#include <sys/stat.h>

#include <cstdio>

#include "main/levels.h"
#include "main/seed.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/replace_file.h"

namespace {

// lstat does not follow links, so a symbolic link counts even when its target is gone.
bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Seeds are compared by parsed value, so two spellings of one seed do not make a record differ.
bool SameRecord(const CCourseRecord& a, const CCourseRecord& b)
{
    return a.name == b.name && a.title == b.title && SeedFromText(a.seed.c_str()) == SeedFromText(b.seed.c_str());
}

// The pointer leads into list and holds only until list changes; of records with equal names the
// first is found.
const CCourseRecord* Find(const std::vector<CCourseRecord>& list, const std::string& name)
{
    for (const CCourseRecord& r : list)
        if (r.name == name)
            return &r;
    return nullptr;
}

}  // namespace

bool ReadCourseRecords(const char* path, std::vector<CCourseRecord>& records)
{
    records.clear();
    FilePtr fp = OpenRegularFile(path);
    if (!fp)
        return false;
    std::vector<std::string> lines;
    std::string line;
    int c;
    // Set while bytes have come since the last line feed, so "a\nb" and "a\nb\n" both give two
    // lines.
    bool any = false;
    while ((c = fgetc(fp.get())) != EOF) {
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
            any = false;
        } else {
            line += static_cast<char>(c);
        }
    }
    if (any)
        lines.push_back(line);
    for (size_t i = 0; i + 2 < lines.size(); i += 3)
        records.push_back({lines[i], lines[i + 1], lines[i + 2]});
    return true;
}

bool IsCopyOfShipped(const std::vector<CCourseRecord>& copy, const std::vector<CCourseRecord>& shipped)
{
    // Installs appended to the shipped list: it opens with the shipped first course, and
    // every shipped course in it comes before every other one.
    if (copy.empty() || shipped.empty() || copy[0].name != shipped[0].name)
        return false;
    // Stays true from the first course that is not shipped. With A and B shipped, A B X passes and
    // A X B fails; A X passes too, as missing shipped courses do not matter.
    bool others = false;
    for (const CCourseRecord& r : copy) {
        const bool isShipped = Find(shipped, r.name) != nullptr;
        if (isShipped && others)
            return false;
        others = others || !isShipped;
    }
    return true;
}

std::vector<CCourseRecord> PlayersRecords(const std::vector<CCourseRecord>& copy,
                                          const std::vector<CCourseRecord>& shipped,
                                          const std::function<bool(const std::string& name)>& hasOwnFiles)
{
    std::vector<CCourseRecord> own;
    for (const CCourseRecord& r : copy) {
        const CCourseRecord* s = Find(shipped, r.name);
        if (!s || (!SameRecord(r, *s) && hasOwnFiles(r.name)))
            own.push_back(r);
    }
    return own;
}

std::string MendCourseList()
{
    if (dataDirectory.empty() || !Exists(COURSE_LIST))
        return "";
    // Played in the data directory itself, its list is the shipped one: nothing to mend.
    struct stat here {}, shippedFile {};
    // One file reached by two paths has the same device and inode. Without this test the list
    // would pass as a copy of itself and the shipped list would be deleted.
    if (stat(COURSE_LIST, &here) == 0 && stat((dataDirectory + "/" + COURSE_LIST).c_str(), &shippedFile) == 0 &&
        here.st_dev == shippedFile.st_dev && here.st_ino == shippedFile.st_ino)
        return "";
    std::vector<CCourseRecord> copy, shipped, added;
    if (!ReadCourseRecords(COURSE_LIST, copy) ||
        !ReadCourseRecords((dataDirectory + "/" + COURSE_LIST).c_str(), shipped))
        return "";
    if (!IsCopyOfShipped(copy, shipped))
        return "";  // a list of the player's own making (imported courses) stays as it is
    ReadCourseRecords(ADDED_COURSE_LIST, added);
    const auto hasOwnFiles = [](const std::string& name) {
        for (const char* ext : {".TRN", ".OBJ", ".COL"})
            if (Exists(name + ext))
                return true;
        return false;
    };
    const std::vector<CCourseRecord> own = PlayersRecords(copy, shipped, hasOwnFiles);
    std::string names;
    size_t moved = 0;
    for (const CCourseRecord& r : own) {
        // added grows in this loop, so a course listed twice in the copy is taken once. A run
        // repeated after a failed removal also adds nothing twice.
        if (Find(added, r.name))
            continue;  // the added list's record of it stays
        added.push_back(r);
        names += (moved++ ? ", " : "") + r.name;
    }
    // With no added courses at all, no file is written and the copy is just removed.
    if (!added.empty()) {
        CReplaceFile out(ADDED_COURSE_LIST);
        if (out.Ok())
            for (const CCourseRecord& r : added)
                fprintf(out.File(), "%s\n%s\n%s\n", r.name.c_str(), r.title.c_str(), r.seed.c_str());
        if (!out.Ok() || !out.Commit())
            return std::string("cannot write ") + ADDED_COURSE_LIST + " (" + out.Error() +
                   "): the course list \"levels\" of the game directory is left as it is";
        pPlatform->FileWritten(ADDED_COURSE_LIST);
    }
    if (remove(COURSE_LIST) != 0)
        return std::string("cannot remove the old course list \"levels\" of the game directory");
    pPlatform->FileWritten(COURSE_LIST);
    std::string told = "the game directory held a copy of the shipped course list \"levels\": removed, so the "
                       "shipped courses of " + dataDirectory + " are read again (a newer release's too)";
    // moved counts only the courses taken over in this run, not those the added list already held.
    if (moved > 0)
        told += "; the courses you added (" + names + ") are kept in " + ADDED_COURSE_LIST;
    return told;
}
