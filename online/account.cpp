/*
 * Keeps the online account as a small text file of "key value" lines, which WriteAccount writes
 * and ReadAccount parses back by the same three keys. A save goes to a sibling file ending in
 * ".new" that is then renamed over the real one, so a save that fails before the rename leaves the
 * previous account in place.
 */
#include "online/account.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

bool ReadAccount(const std::string& path, COnlineAccount& a)
{
    std::ifstream in(path);
    std::string line;
    a = {};
    while (std::getline(in, line)) {
        // Only the first space splits, so a value may hold more of them: "name Red Kite" gives
        // "Red Kite".
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const std::string key = line.substr(0, space), value = line.substr(space + 1);
        if (key == "server")
            a.server = value;
        else if (key == "name")
            a.name = value;
        else if (key == "token")
            a.token = value;
    }
    return !a.server.empty() && !a.token.empty();
}

bool WriteAccount(const std::string& path, const COnlineAccount& a, std::string& problem)
{
    const std::string tmp = path + ".new";
    // A leftover from an interrupted save would make the O_EXCL open below fail.
    unlink(tmp.c_str());
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem = "cannot write " + tmp + ": " + strerror(errno);
        return false;
    }
    const std::string text = "server " + a.server + "\nname " + a.name + "\ntoken " + a.token + "\n";
    // fchmod sets the mode whatever the umask took away; fsync comes before the rename so that the
    // final name gets data already flushed.
    bool ok = fchmod(fd, 0600) == 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        problem = "cannot write " + path + ": " + strerror(errno);
        unlink(tmp.c_str());
        return false;
    }
    return true;
}
