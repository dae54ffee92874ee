// The listening socket's queue of connections not yet accepted. Debian's cpp-httplib
// listens with a queue of 5: a balancer opening connections in a burst loses the rest
// and their clients wait a second for the SYN to go again.
#pragma once

// Called by main once the server is bound: the socket listening on `port` gets the
// system's largest queue. False when no such socket was found.
bool WidenListenQueue(int port);
