#include "server/backlog.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool WidenListenQueue(int port)
{
    // httplib keeps its socket to itself: it is found among this process's descriptors
    // as the listening one bound to the port, and listen() again changes its queue.
    const long most = sysconf(_SC_OPEN_MAX);
    for (int fd = 0; fd < (most > 0 && most < 65536 ? most : 1024); ++fd) {
        sockaddr_storage a{};
        socklen_t n = sizeof a;
        int listening = 0;
        socklen_t ln = sizeof listening;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0 ||
            getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &ln) != 0 || !listening)
            continue;
        const int bound = a.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port)
                          : a.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port)
                                                    : -1;
        if (bound == port)
            return listen(fd, SOMAXCONN) == 0;
    }
    return false;
}
