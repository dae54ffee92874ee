#include "tools/place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "main/levels.h"
#include "platform/files.h"
#include "platform/game_dir.h"
#include "pack/courselist.h"

#ifndef KALVEN_DATA_RELATIVE
#define KALVEN_DATA_RELATIVE "../share/games/kalven"
#endif

namespace {

// Where EnterCoursePlace moved the tool: the directory read (absolute) and the data behind
// it; both empty where the tool started.
std::string placeDir, placeData;

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool TakeValue(ToolArgs& args, const char* name, std::string& value, std::string& problem)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name)
            continue;
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            problem = std::string(name) + " needs a directory";
            return false;
        }
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return true;
}

// The directories the tool reads the courses in, once it moved.
std::string Places()
{
    return placeData.empty() ? placeDir : placeDir + " and " + placeData;
}

}  // namespace

bool TakePlaceOptions(ToolArgs& args, CoursePlace& place, std::string& problem)
{
    return TakeValue(args, "--game-dir", place.gameDir, problem) &&
           TakeValue(args, "--data-dir", place.dataDir, problem);
}

bool EnterCoursePlace(const CoursePlace& place, std::initializer_list<std::string*> paths, std::string& problem)
{
    CGamePlace chosen;
    if (!ChooseGamePlace(place.gameDir, place.dataDir, InstalledDataDirectory(KALVEN_DATA_RELATIVE), chosen,
                         problem))
        return false;
    if (chosen.game.empty())
        return true;  // here, as the game plays here
    // The tool only reads: a game directory that was never made is not made now, and the
    // shipped data is then all there is.
    const bool haveGame = IsDirectory(chosen.game);
    const std::string& dir = haveGame ? chosen.game : chosen.data;
    if (dir.empty()) {
        problem = "the game directory " + std::filesystem::path(chosen.game).lexically_normal().string() +
                  " does not exist and no data directory is installed: name the game's data directory with "
                  "--data-dir DIR";
        return false;
    }
    for (std::string* p : paths)
        *p = AbsolutePath(*p);
    if (chdir(dir.c_str()) != 0) {
        problem = "cannot read the courses in " + dir + ": " + strerror(errno);
        return false;
    }
    dataDirectory = haveGame ? chosen.data : "";
    // Both as the messages name them: without "..", links followed.
    std::error_code ec;
    placeDir = std::filesystem::current_path(ec).string();
    if (ec)
        placeDir = dir;
    placeData = dataDirectory.empty() ? "" : std::filesystem::canonical(dataDirectory, ec).string();
    if (ec)
        placeData = dataDirectory;
    if (!OpenDataFile(COURSE_LIST) && !OpenRegularFile(ADDED_COURSE_LIST)) {
        problem = std::string("no course list \"") + COURSE_LIST + "\" in " + Places() +
                  ": name the game's data directory with --data-dir DIR";
        return false;
    }
    return true;
}

std::string CourseFilePath(const std::string& name)
{
    if (placeDir.empty() || name.empty() || name[0] == '/')
        return name;
    // As OpenDataFile chooses: only a name the game directory lacks is the data's.
    if (!OpenRegularFile(name.c_str()) && lastOpenFailure == OpenFailure::Missing && !placeData.empty())
        return placeData + "/" + name;
    return placeDir + "/" + name;
}

std::string CourseListPath(const std::string& course)
{
    // The added courses' list is only ever the game directory's own.
    CourseList added;
    std::string ignored;
    struct stat st {};
    if (lstat(ADDED_COURSE_LIST, &st) == 0 && ReadCourseList(ADDED_COURSE_LIST, added, ignored) &&
        FindRecord(added, course) >= 0)
        return placeDir.empty() ? ADDED_COURSE_LIST : placeDir + "/" + ADDED_COURSE_LIST;
    return CourseFilePath(COURSE_LIST);
}

std::string CourseListsText()
{
    return placeDir.empty() ? std::string("the course list \"") + COURSE_LIST + "\" of this directory"
                            : "the course lists read in " + Places();
}
