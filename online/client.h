// Talking to an online hall of fame: one request, answered or not within a timeout. Used
// by the tool's online commands and by the game's sending in the background.
#pragma once

#include <string>

struct COnlineReply {
    int status = 0;       // the HTTP status; 0 when no answer came
    std::string body;
    std::string error;    // why no answer came ("connection refused")
    // The reply's "reason", or its body, or error: what to tell the player.
    std::string Reason() const;
};

// server: "http://HOST[:PORT][/PREFIX]" or https. method "GET" or "POST"; a POST sends
// body as `type`; token (when not empty) goes as a bearer token.
COnlineReply OnlineRequest(const std::string& server, const std::string& method, const std::string& path,
                           const std::string& body = "", const std::string& type = "application/octet-stream",
                           const std::string& token = "", int timeoutSeconds = 30);
// A course pack and its finishing recording, as the publishing form sends them.
COnlineReply OnlinePublish(const std::string& server, const std::string& pack, const std::string& recording,
                           const std::string& token, int timeoutSeconds = 60);
// False (with problem) for a server address the client cannot use.
bool CheckServerUrl(const std::string& server, std::string& problem);
