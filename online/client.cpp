/*
 * Sends one HTTP request per call and turns the outcome into a COnlineReply. The server address is
 * split into an origin to connect to and a path prefix put before the request path; CheckServerUrl
 * uses the same split as the two request functions, so an address it accepts is not turned down by
 * them. A status of 0 means that no HTTP answer came, and Reason chooses its text by it.
 */
#include "online/client.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

// "http://host:port/prefix" into "http://host:port" and "/prefix".
bool SplitUrl(const std::string& url, std::string& origin, std::string& prefix)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || (url.compare(0, scheme, "http") != 0 && url.compare(0, scheme, "https") != 0))
        return false;
    // The search starts behind "://", whose own slashes would otherwise be taken for the start of
    // the path. Without a further slash the whole address is the origin.
    const size_t slash = url.find('/', scheme + 3);
    origin = url.substr(0, slash);
    prefix = slash == std::string::npos ? "" : url.substr(slash);
    // Request paths bring their own leading slash, so a prefix "/hof/" is cut to "/hof" to avoid a
    // double one.
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    return origin.size() > scheme + 3;
}

COnlineReply Answer(const httplib::Result& r)
{
    COnlineReply out;
    if (!r) {
        out.error = httplib::to_string(r.error());
        return out;
    }
    out.status = r->status;
    out.body = r->body;
    return out;
}

}  // namespace

std::string COnlineReply::Reason() const
{
    if (status == 0)
        return "no answer from the server (" + error + ")";
    // With exceptions off, a body that is not JSON gives a discarded value; it is no object, so
    // the status text below is used.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_object() && j.contains("reason") && j["reason"].is_string())
        return j["reason"].get<std::string>();
    return "the server answered " + std::to_string(status);
}

bool CheckServerUrl(const std::string& server, std::string& problem)
{
    std::string origin, prefix;
    if (SplitUrl(server, origin, prefix))
        return true;
    problem = "'" + server + "' is no server address (http://HOST:PORT/ or https://HOST/)";
    return false;
}

COnlineReply OnlineRequest(const std::string& server, const std::string& method, const std::string& path,
                           const std::string& body, const std::string& type, const std::string& token,
                           int timeoutSeconds)
{
    std::string origin, prefix;
    if (!SplitUrl(server, origin, prefix))
        return {0, "", "no server address"};
    httplib::Client client(origin);
    // Connecting gets at most 10 seconds of the caller's timeout: 30 becomes 10, while 5 stays 5.
    client.set_connection_timeout(std::min(timeoutSeconds, 10), 0);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(timeoutSeconds, 0);
    client.set_write_timeout(timeoutSeconds, 0);
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    if (method == "POST")
        return Answer(client.Post((prefix + path).c_str(), headers, body, type.c_str()));
    // Every method but "POST" ends up here as a GET, with body and type unused.
    return Answer(client.Get((prefix + path).c_str(), headers));
}

COnlineReply OnlinePublish(const std::string& server, const std::string& pack, const std::string& recording,
                           const std::string& token, int timeoutSeconds)
{
    std::string origin, prefix;
    if (!SplitUrl(server, origin, prefix))
        return {0, "", "no server address"};
    httplib::Client client(origin);
    client.set_read_timeout(timeoutSeconds, 0);
    const httplib::MultipartFormDataItems items = {
        {"pack", pack, "pack.zip", "application/zip"},
        {"recording", recording, "flight.flight", "application/octet-stream"},
    };
    const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
    return Answer(client.Post((prefix + "/api/v1/courses").c_str(), headers, items));
}
