/*
 * Settles which directory the game plays in and where its shipped data lies, then moves the
 * process there. ChooseGamePlace only decides and fills a CGamePlace; EnterGameDirectory acts on
 * it by making the directory, changing into it and setting the two globals. The order matters:
 * relative names and the check for "levels" depend on the current directory, so the choice must be
 * complete before the change.
 */
#include "platform/game_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

std::string gameDirectory;

namespace {

std::string CurrentDirectory()
{
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        // ERANGE only means the buffer is too short, so it is doubled and tried again; any other
        // failure falls back to the relative name ".".
        if (errno != ERANGE)
            return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool MakeDirectories(const std::string& path)
{
    // Starting at 1 keeps the root slash from yielding an empty name. "/a/b" makes "/a" at
    // position 2 and "/a/b" at position 4, where the end of the string counts as a separator.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos < path.size() && path[pos] != '/')
            continue;
        const std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the finished path is
    // checked once more.
    if (IsDirectory(path))
        return true;
    // The calls above may have left another value in errno, and EnterGameDirectory prints it as
    // the reason.
    errno = ENOTDIR;
    return false;
}

std::string AbsolutePath(const std::string& path)
{
    return path.empty() || path[0] == '/' ? path : CurrentDirectory() + "/" + path;
}

std::string InstalledDataDirectory(const char* relative)
{
    std::vector<char> exe(4096);
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    // readlink cuts a long path without an error and adds no terminator, so a result that fills
    // the space is treated as possibly cut short.
    if (n <= 0 || static_cast<size_t>(n) >= exe.size() - 1)
        return "";
    std::string dir(exe.data(), static_cast<size_t>(n));
    // Keeps the trailing slash, so `relative` can be appended directly.
    dir.erase(dir.rfind('/') + 1);
    const std::string data = dir + relative;
    return IsRegularFile(data + "/levels") ? data : "";
}

std::string PlayerGameDirectory(const char* xdgDataHome, const char* home)
{
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/kalven";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/kalven";
    return "";
}

bool ChooseGamePlace(const std::string& gameDirOption, const std::string& dataDirOption,
                     const std::string& installedData, CGamePlace& place, std::string& problem)
{
    place = {};
    const std::string data = dataDirOption.empty() ? installedData : AbsolutePath(dataDirOption);
    if (!dataDirOption.empty() && !IsDirectory(data)) {
        problem = "the data directory " + dataDirOption + " is not a directory";
        return false;
    }
    // Either option is enough by itself; "levels" in the current directory matters only when
    // neither is given.
    const bool installed =
        !gameDirOption.empty() || !dataDirOption.empty() || (!data.empty() && !IsRegularFile("levels"));
    if (!installed)
        return true;  // the current directory, as the game always played
    place.data = data;
    place.game = gameDirOption.empty() ? PlayerGameDirectory(getenv("XDG_DATA_HOME"), getenv("HOME"))
                                       : AbsolutePath(gameDirOption);
    if (place.game.empty()) {
        problem = "no game directory: neither XDG_DATA_HOME nor HOME names one (try --game-dir DIR)";
        return false;
    }
    return true;
}

bool EnterGameDirectory(const CGamePlace& place, std::string& problem)
{
    if (!place.game.empty() && (!MakeDirectories(place.game) || chdir(place.game.c_str()) != 0)) {
        problem = "cannot use the game directory " + place.game + ": " + strerror(errno);
        return false;
    }
    // Asked for after the change of directory, so it names where the process really is, also when
    // place.game is empty.
    gameDirectory = CurrentDirectory();
    dataDirectory = place.data;
    return true;
}
