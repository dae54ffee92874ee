// The server's routes: the JSON API under /api/v1/, the HTML pages, and the browser
// build at / when one is given.
#pragma once

#include <string>

namespace httplib {
class Server;
}
class CService;

struct CHttpOptions {
    double writesPerMinute = 60;   // register, submit, publish: per address and per token
    double readsPerMinute = 6000;  // everything else, per address
    bool trustProxy = false;       // the address is the proxy's X-Real-IP header
    std::string webDir;            // the browser build served at /; empty: none
};

// Called by main before listening.
void AddRoutes(httplib::Server& server, CService& service, const CHttpOptions& options);
