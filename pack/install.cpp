#include "pack/install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "main/levels.h"
#include "main/seed.h"
#include "pack/courselist.h"
#include "pack/file_set.h"
#include "pack/textfile.h"
#include "platform/game_dir.h"

namespace {

std::string In(const std::string& dir, const std::string& name)
{
    return dir == "." ? name : dir + "/" + name;
}

// What stands in the game directory under a course file's name.
enum class Present { None, Same, Different };

bool Existing(const std::string& path, const std::string& data, Present& present, std::string& problem)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        present = Present::None;
        return true;
    }
    if (S_ISLNK(st.st_mode) ? stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) : !S_ISREG(st.st_mode)) {
        problem = path + " is no regular file";
        return false;
    }
    std::string old;
    if (!ReadFileBytes(path, MAX_PACK_ENTRY_BYTES * 8, old, problem))
        return false;
    present = old == data ? Present::Same : Present::Different;
    return true;
}

bool Refuse(InstallOutcome& outcome, const std::string& problem, const std::string& replaceHint = "")
{
    outcome.problem = problem;
    outcome.replaceHint = replaceHint;
    return false;
}

}  // namespace

bool InstallPack(const CoursePack& pack, const InstallPlace& place, bool replace, InstallOutcome& outcome)
{
    outcome = InstallOutcome{};
    const std::string& dir = place.dir;
    const std::string& dataDir = place.dataDir;
    std::string problem;
    // The game directory's own list, where it has one; over shipped data without one, the
    // list of the courses the player added (read by the game after the shipped list, which
    // is never copied: a newer release's list reaches the player); else a new list.
    const std::string ownList = In(dir, COURSE_LIST);
    CourseList list, shipped;
    struct stat st;
    const bool haveList = lstat(ownList.c_str(), &st) == 0;
    const bool shippedThere = !dataDir.empty() && lstat((dataDir + "/" + COURSE_LIST).c_str(), &st) == 0;
    // A directory with added courses already is a player's over shipped data, found or not.
    const bool toAdded = !haveList && (shippedThere || lstat(In(dir, ADDED_COURSE_LIST).c_str(), &st) == 0);
    const std::string listPath = toAdded ? In(dir, ADDED_COURSE_LIST) : ownList;
    outcome.listFile = toAdded ? ADDED_COURSE_LIST : COURSE_LIST;
    const bool haveTarget = haveList || (toAdded && lstat(listPath.c_str(), &st) == 0);
    if (toAdded && shippedThere && place.foundData)
        outcome.said.push_back(dir + " has no course list of its own: the course goes into " + listPath +
                               ", read after the shipped list of " + dataDir);
    if (shippedThere && toAdded && !ReadCourseList(dataDir + "/" + COURSE_LIST, shipped, problem))
        return Refuse(outcome, problem);
    if (haveTarget && !ReadCourseList(listPath, list, problem))
        return Refuse(outcome, problem);
    // Where the course stands in the list the game plays: the shipped records first (an
    // added one of the same name in its place), the other added ones after them.
    const int record = FindRecord(list, pack.name);
    const int shippedRecord = FindRecord(shipped, pack.name);
    int position = -1, playedCount = RecordCount(shipped);
    for (int i = 0; i < RecordCount(list); ++i) {
        const bool alsoShipped = FindRecord(shipped, list.lines[3 * i]) >= 0;
        if (i == record)
            position = alsoShipped ? FindRecord(shipped, list.lines[3 * i]) : playedCount;
        playedCount += !alsoShipped;
    }
    if (position < 0 && shippedRecord >= 0)
        position = shippedRecord;
    const CourseList& listedIn = record >= 0 ? list : shipped;
    const int listedAt = record >= 0 ? record : shippedRecord;
    const bool listed = listedAt >= 0;
    const std::string listedTitle = listed ? listedIn.lines[3 * listedAt + 1] : "";
    const std::string listedSeed = listed ? listedIn.lines[3 * listedAt + 2] : "";
    if (!listed && playedCount >= MAXLEVELS)
        return Refuse(outcome, "the course list " + listPath + " holds " + std::to_string(playedCount) +
                                   " courses already: the game reads only the first " + std::to_string(MAXLEVELS));
    if (position >= MAXLEVELS)
        return Refuse(outcome, "course " + pack.name + " is record " + std::to_string(position + 1) + " of " +
                                   listPath + ": the game reads only the first " + std::to_string(MAXLEVELS));
    // A listed course keeps its terrain (its seed) and its files, and with them its hall
    // of fame and its recordings, unless replacing is asked for.
    if (listed && !replace && SeedFromText(listedSeed.c_str()) != SeedFromText(pack.seed.c_str()))
        return Refuse(outcome,
                      "course " + pack.name + " is listed in " +
                          (record >= 0 ? listPath : dataDir + "/" + COURSE_LIST) + " with seed " + listedSeed +
                          ", the pack's has seed " + pack.seed,
                      ": --replace changes it");

    std::vector<const ZipEntry*> changed;
    for (const ZipEntry& f : pack.files) {
        Present present;
        if (!Existing(In(dir, f.name), f.data, present, problem))
            return Refuse(outcome, problem);
        if (present == Present::Different && !replace) {
            const std::string owner = listed ? "the course listed as \"" + listedTitle + "\", seed " + listedSeed
                                             : "a course not in the list";
            return Refuse(outcome,
                          In(dir, f.name) + " belongs to " + owner + " and differs from the pack's" +
                              (listed ? "" : " \"" + pack.title + "\", seed " + pack.seed),
                          ": --replace writes over it");
        }
        if (present != Present::Same)
            changed.push_back(&f);
    }

    if (place.makeDir) {
        if (!MakeDirectories(dir))
            return Refuse(outcome, "cannot make the game directory " + dir + ": " + strerror(errno));
        outcome.said.push_back("made the game directory " + dir);
    }
    // The course's files and the list together, or nothing: every one is written whole
    // before any is put in place, and a failure puts the old ones back.
    const std::string before = CourseListText(list);
    // A shipped course installed as shipped needs no record of the player's.
    const bool listedSameAsShipped =
        toAdded && record < 0 && shippedRecord >= 0 && shipped.lines[3 * shippedRecord + 1] == pack.title &&
        SeedFromText(shipped.lines[3 * shippedRecord + 2].c_str()) == SeedFromText(pack.seed.c_str());
    if (!listedSameAsShipped)
        SetRecord(list, pack.name, pack.title, pack.seed);
    const std::string after = CourseListText(list);
    const bool writeList = (after != before || !haveTarget) && (!toAdded || !listedSameAsShipped);
    std::string failure;
    {
        CFileSet files(dir);
        bool ok = true;
        for (const ZipEntry* f : changed)
            ok = ok && files.Add(f->name, f->data);
        if (ok && writeList)
            ok = files.Add(outcome.listFile, after);
        if (!ok || !files.Commit())
            failure = files.Error();
    }
    if (!failure.empty()) {
        if (place.makeDir)
            rmdir(dir.c_str());  // made for the pack, empty again
        return Refuse(outcome, failure);
    }
    for (const ZipEntry* f : changed)
        outcome.written.push_back(f->name);
    outcome.listWritten = writeList;
    if (changed.empty() && after == before && (haveTarget || listedSameAsShipped))
        outcome.said.push_back(pack.name + " (\"" + pack.title + "\") is installed in " + dir +
                               " already: nothing changed");
    else
        outcome.said.push_back("installed " + pack.name + " (\"" + pack.title + "\") in " + dir + ": " +
                               std::to_string(changed.size()) + " file" + (changed.size() == 1 ? "" : "s") +
                               " written, its record " +
                               (listedSameAsShipped ? "as shipped, none in"
                                : record >= 0       ? "updated in"
                                                    : "added to") +
                               " " + listPath);
    return true;
}
