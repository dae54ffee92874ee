// The player's online account, kept in the game directory: the server it was made on,
// the name and the token, readable by the player alone (mode 0600).
#pragma once

#include <string>

inline constexpr const char* ACCOUNT_FILE = "online.token";

struct COnlineAccount {
    std::string server;  // "http://127.0.0.1:8080"
    std::string name;
    std::string token;
};

// False when the file is missing or not of its form.
bool ReadAccount(const std::string& path, COnlineAccount& account);
// Written whole (temporary file made 0600, renamed over), never readable by others. False
// with the reason in `problem` otherwise.
bool WriteAccount(const std::string& path, const COnlineAccount& account, std::string& problem);
