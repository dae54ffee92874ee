// kalven-tool install: a course pack added to a game directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "main/levels.h"
#include "main/seed.h"
#include "platform/game_dir.h"
#include "tools/courselist.h"
#include "tools/file_set.h"
#include "tools/pack.h"
#include "tools/textfile.h"
#include "tools/tool.h"

namespace {

constexpr const char* NAME = "install";

int Fail(const std::string& problem)
{
    fprintf(stderr, "kalven-tool %s: %s; nothing was changed\n", NAME, problem.c_str());
    return 1;
}

std::string In(const std::string& dir, const std::string& name)
{
    return dir == "." ? name : dir + "/" + name;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

int RunInstall(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string dir = ".", dataDir, problem;
    TakeOption(args, "--dir", dir);
    const bool haveData = TakeOption(args, "--data-dir", dataDir);
    const bool replace = TakeFlag(args, "--replace");
    for (const std::string& a : args) {
        if (a == "--dir" || a == "--data-dir")
            return UsageError(NAME, "option " + a + " needs a value");
        if (a.size() > 1 && a[0] == '-')
            return UsageError(NAME, "unknown option '" + a + "'");
    }
    if (args.size() != 1)
        return UsageError(NAME, args.empty() ? "missing PACK.zip" : "unexpected argument '" + args[1] + "'");
    const std::string packFile = args[0];
    // A player who has not played yet has no game directory: it is made, as the game makes
    // it, once the pack has passed every check.
    struct stat dirStat;
    const bool makeDir = stat(dir.c_str(), &dirStat) != 0 && errno == ENOENT;
    if (!makeDir && !IsDirectory(dir))
        return UsageError(NAME, "--dir " + dir + " is no directory");
    if (haveData && !IsDirectory(dataDir))
        return UsageError(NAME, "--data-dir " + dataDir + " is no directory");
    bool foundData = false;
    if (!haveData) {
        // Beside an installed game, its shipped data, as the game finds it.
        dataDir = InstalledDataDirectory(KALVEN_DATA_RELATIVE);
        foundData = !dataDir.empty();
    }

    // Everything is read and checked before anything is written.
    std::string archive;
    CoursePack pack;
    if (!ReadFileBytes(packFile, MAX_PACK_BYTES, archive, problem))
        return Fail(problem);
    if (!ReadPack(archive, pack, problem))
        return Fail(packFile + ": " + problem);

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
    const bool haveTarget = haveList || (toAdded && lstat(listPath.c_str(), &st) == 0);
    if (toAdded && shippedThere && foundData)
        printf("%s has no course list of its own: the course goes into %s, read after the shipped list of %s\n",
               dir.c_str(), listPath.c_str(), dataDir.c_str());
    if (shippedThere && toAdded && !ReadCourseList(dataDir + "/" + COURSE_LIST, shipped, problem))
        return Fail(problem);
    if (haveTarget && !ReadCourseList(listPath, list, problem))
        return Fail(problem);
    // Where the course stands in the list the game plays: the shipped records first (an
    // added one of the same name in its place), the other added ones after them.
    int record = FindRecord(list, pack.name);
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
        return Fail("the course list " + listPath + " holds " + std::to_string(playedCount) +
                    " courses already: the game reads only the first " + std::to_string(MAXLEVELS));
    if (position >= MAXLEVELS)
        return Fail("course " + pack.name + " is record " + std::to_string(position + 1) + " of " + listPath +
                    ": the game reads only the first " + std::to_string(MAXLEVELS));
    // A listed course keeps its terrain (its seed) and its files, and with them its hall
    // of fame and its recordings, unless --replace says otherwise.
    if (listed && !replace && SeedFromText(listedSeed.c_str()) != SeedFromText(pack.seed.c_str()))
        return Fail("course " + pack.name + " is listed in " + (record >= 0 ? listPath : dataDir + "/" + COURSE_LIST) +
                    " with seed " + listedSeed + ", the pack's has seed " + pack.seed + ": --replace changes it");

    std::vector<const ZipEntry*> changed;
    for (const ZipEntry& f : pack.files) {
        Present present;
        if (!Existing(In(dir, f.name), f.data, present, problem))
            return Fail(problem);
        if (present == Present::Different && !replace) {
            const std::string owner = listed ? "the course listed as \"" + listedTitle + "\", seed " + listedSeed
                                             : "a course not in the list";
            return Fail(In(dir, f.name) + " belongs to " + owner + " and differs from the pack's" +
                        (listed ? "" : " \"" + pack.title + "\", seed " + pack.seed) + ": --replace writes over it");
        }
        if (present != Present::Same)
            changed.push_back(&f);
    }

    if (makeDir) {
        if (!MakeDirectories(dir))
            return Fail("cannot make the game directory " + dir + ": " + strerror(errno));
        printf("made the game directory %s\n", dir.c_str());
    }
    // The course's files and the list together, or nothing: every one is written whole
    // before any is put in place, and a failure puts the old ones back.
    const std::string before = CourseListText(list);
    // A shipped course installed as shipped needs no record of the player's.
    const bool listedSameAsShipped = toAdded && record < 0 && shippedRecord >= 0 &&
                                     shipped.lines[3 * shippedRecord + 1] == pack.title &&
                                     SeedFromText(shipped.lines[3 * shippedRecord + 2].c_str()) ==
                                         SeedFromText(pack.seed.c_str());
    if (!listedSameAsShipped)
        SetRecord(list, pack.name, pack.title, pack.seed);
    const std::string after = CourseListText(list);
    std::string failure;
    {
        CFileSet files(dir);
        bool ok = true;
        for (const ZipEntry* f : changed)
            ok = ok && files.Add(f->name, f->data);
        if (ok && (after != before || !haveTarget) && (!toAdded || !listedSameAsShipped))
            ok = files.Add(toAdded ? ADDED_COURSE_LIST : COURSE_LIST, after);
        if (!ok || !files.Commit())
            failure = files.Error();
    }
    if (!failure.empty()) {
        if (makeDir)
            rmdir(dir.c_str());  // made for the pack, empty again
        return Fail(failure);
    }
    if (changed.empty() && after == before && (haveTarget || listedSameAsShipped))
        printf("%s (\"%s\") is installed in %s already: nothing changed\n", pack.name.c_str(), pack.title.c_str(),
               dir.c_str());
    else
        printf("installed %s (\"%s\") in %s: %zu file%s written, its record %s %s\n", pack.name.c_str(),
               pack.title.c_str(), dir.c_str(), changed.size(), changed.size() == 1 ? "" : "s",
               listedSameAsShipped ? "as shipped, none in" : record >= 0 ? "updated in" : "added to", listPath.c_str());
    return 0;
}

const ToolCommand installCommand(
    "install", "install PACK.zip [--dir DIR] [--data-dir DATA] [--replace]",
    "Adds the course of the pack PACK.zip (made by \"kalven-tool pack\") to the game directory\n"
    "DIR (default: the current directory; made if missing, as the game makes it): writes its\n"
    "files and puts its record into DIR's course list \"levels\", in place when a record of the\n"
    "same file name is there, else at the end. Nothing else is touched. Where DIR has no\n"
    "\"levels\" of its own (a player's game directory over the shipped data: that of --data-dir\n"
    "DATA, else that of the installed game beside this program), the record goes into DIR's\n"
    "\"levels.installed\", the courses the player added, which the game reads after the shipped\n"
    "list; the shipped list is never copied, so a newer release's courses still reach the\n"
    "player. Without shipped data, DIR gets a new list. The pack is checked whole first: its\n"
    "entries (plain file names, no links, sizes within limits), its manifest, its record\n"
    "(names as the game checks them). A pack that would change a listed course's files or its\n"
    "seed (its terrain, under its hall of fame and recordings), or write over files of a\n"
    "course not in the list, is refused unless --replace is given; so is a course the game\n"
    "would not list (a list of 20 courses already). On any refusal nothing is changed, and a\n"
    "missing DIR is not made. The files and the list are written all or nothing: a write\n"
    "that fails (a full disk) says why and leaves every old file as it was.",
    RunInstall);

}  // namespace
