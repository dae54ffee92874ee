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

    // The game directory's list; without one, the shipped list behind it (--data-dir),
    // else a new list.
    const std::string listPath = In(dir, "levels");
    CourseList list;
    struct stat st;
    const bool haveList = lstat(listPath.c_str(), &st) == 0;
    const bool fromData = !haveList && !dataDir.empty() && lstat((dataDir + "/levels").c_str(), &st) == 0;
    if (fromData && foundData)
        printf("%s has no course list of its own: extending the shipped one of %s\n", dir.c_str(), dataDir.c_str());
    if (haveList || fromData) {
        if (!ReadCourseList(haveList ? listPath : dataDir + "/levels", list, problem))
            return Fail(problem);
    }
    const int record = FindRecord(list, pack.name);
    const bool listed = record >= 0;
    const std::string listedTitle = listed ? list.lines[3 * record + 1] : "";
    const std::string listedSeed = listed ? list.lines[3 * record + 2] : "";
    if (record < 0 && RecordCount(list) >= MAXLEVELS)
        return Fail("the course list " + listPath + " holds " + std::to_string(RecordCount(list)) +
                    " courses already: the game reads only the first " + std::to_string(MAXLEVELS));
    if (record >= MAXLEVELS)
        return Fail("course " + pack.name + " is record " + std::to_string(record + 1) + " of " + listPath +
                    ": the game reads only the first " + std::to_string(MAXLEVELS));
    // A listed course keeps its terrain (its seed) and its files, and with them its hall
    // of fame and its recordings, unless --replace says otherwise.
    if (listed && !replace && SeedFromText(listedSeed.c_str()) != SeedFromText(pack.seed.c_str()))
        return Fail("course " + pack.name + " is listed in " + listPath + " with seed " + listedSeed +
                    ", the pack's has seed " + pack.seed + ": --replace changes it");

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
    SetRecord(list, pack.name, pack.title, pack.seed);
    const std::string after = CourseListText(list);
    std::string failure;
    {
        CFileSet files(dir);
        bool ok = true;
        for (const ZipEntry* f : changed)
            ok = ok && files.Add(f->name, f->data);
        if (ok && (after != before || !haveList))
            ok = files.Add("levels", after);
        if (!ok || !files.Commit())
            failure = files.Error();
    }
    if (!failure.empty()) {
        if (makeDir)
            rmdir(dir.c_str());  // made for the pack, empty again
        return Fail(failure);
    }
    if (changed.empty() && after == before && haveList)
        printf("%s (\"%s\") is installed in %s already: nothing changed\n", pack.name.c_str(), pack.title.c_str(),
               dir.c_str());
    else
        printf("installed %s (\"%s\") in %s: %zu file%s written, its record %s %s\n", pack.name.c_str(),
               pack.title.c_str(), dir.c_str(), changed.size(), changed.size() == 1 ? "" : "s",
               record >= 0 ? "updated in" : "added to", listPath.c_str());
    return 0;
}

const ToolCommand installCommand(
    "install", "install PACK.zip [--dir DIR] [--data-dir DATA] [--replace]",
    "Adds the course of the pack PACK.zip (made by \"kalven-tool pack\") to the game directory\n"
    "DIR (default: the current directory; made if missing, as the game makes it): writes its\n"
    "files and puts its record into DIR's course list \"levels\", in place when a record of the\n"
    "same file name is there, else at the end. Nothing else is touched. Where DIR has no\n"
    "\"levels\" of its own (a player's game directory over the shipped data), the shipped list\n"
    "is the one extended: that of --data-dir DATA, else that of the installed game beside\n"
    "this program; without either, DIR gets a new list. The pack is checked whole first: its\n"
    "entries (plain file names, no links, sizes within limits), its manifest, its record\n"
    "(names as the game checks them). A pack that would change a listed course's files or its\n"
    "seed (its terrain, under its hall of fame and recordings), or write over files of a\n"
    "course not in the list, is refused unless --replace is given; so is a course the game\n"
    "would not list (a list of 20 courses already). On any refusal nothing is changed, and a\n"
    "missing DIR is not made. The files and the list are written all or nothing: a write\n"
    "that fails (a full disk) says why and leaves every old file as it was.",
    RunInstall);

}  // namespace
