// kalven-tool install: a course pack added to a game directory.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "pack/install.h"
#include "pack/textfile.h"
#include "platform/game_dir.h"
#include "tools/pack.h"
#include "tools/tool.h"

namespace {

// Adds one course pack to a game directory. It settles the arguments and directories, reads the
// archive into memory, parses it into a CoursePack and hands that to InstallPack, which does the
// installing. Mistakes in the arguments leave through UsageError, trouble with the pack or the
// installation through Fail. The outcome's messages are printed whether or not the installation
// went through.
constexpr const char* NAME = "install";

int Fail(const std::string& problem)
{
    // The ending is a fixed promise to the user, so call this only where no file has been changed.
    fprintf(stderr, "kalven-tool %s: %s; nothing was changed\n", NAME, problem.c_str());
    return 1;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a directory counts as one.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
        // A lone "-" is not taken for an option; it stays as the pack's name.
        if (a.size() > 1 && a[0] == '-')
            return UsageError(NAME, "unknown option '" + a + "'");
    }
    if (args.size() != 1)
        return UsageError(NAME, args.empty() ? "missing PACK.zip" : "unexpected argument '" + args[1] + "'");
    const std::string packFile = args[0];
    // A player who has not played yet has no game directory: it is made, as the game makes
    // it, once the pack has passed every check.
    struct stat dirStat;
    // Only a path that does not exist is to be made. An existing plain file, or a path stat cannot
    // follow for another reason, leaves makeDir false and is refused by the next test. errno is
    // read only after stat has failed, when it has a meaning.
    const bool makeDir = stat(dir.c_str(), &dirStat) != 0 && errno == ENOENT;
    if (!makeDir && !IsDirectory(dir))
        return UsageError(NAME, "--dir " + dir + " is no directory");
    if (haveData && !IsDirectory(dataDir))
        return UsageError(NAME, "--data-dir " + dataDir + " is no directory");
    bool foundData = false;
    if (!haveData) {
        // Beside an installed game, its shipped data, as the game finds it.
        dataDir = InstalledDataDirectory(KALVEN_DATA_RELATIVE);
        // False both when nothing was found and when the user named the directory; in the first
        // case dataDir is empty as well, which tells the two apart.
        foundData = !dataDir.empty();
    }

    // Everything is read and checked before anything is written.
    std::string archive;
    CoursePack pack;
    if (!ReadFileBytes(packFile, MAX_PACK_BYTES, archive, problem))
        return Fail(problem);
    // ReadPack gets bytes and not a path, so the file name is put in front of its message here.
    if (!ReadPack(archive, pack, problem))
        return Fail(packFile + ": " + problem);

    InstallOutcome outcome;
    // The braces fill the fields by position, and the last two are both bools: foundData, then
    // makeDir. Swapping them would still compile.
    const bool installed = InstallPack(pack, {dir, dataDir, foundData, makeDir}, replace, outcome);
    for (const std::string& line : outcome.said)
        printf("%s\n", line.c_str());
    // replaceHint is joined on directly, so any separator has to be part of it.
    if (!installed)
        return Fail(outcome.problem + outcome.replaceHint);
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
