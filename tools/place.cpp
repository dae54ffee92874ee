#include "tools/place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/game_dir.h"

#ifndef KALVEN_DATA_RELATIVE
#define KALVEN_DATA_RELATIVE "../share/games/kalven"
#endif

namespace {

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
    if (dir.empty())
        return true;
    for (std::string* p : paths)
        *p = AbsolutePath(*p);
    if (chdir(dir.c_str()) != 0) {
        problem = "cannot read the courses in " + dir + ": " + strerror(errno);
        return false;
    }
    dataDirectory = haveGame ? chosen.data : "";
    return true;
}
