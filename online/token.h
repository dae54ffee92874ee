// Players' tokens: "ID.SECRET", the player's number and 64 hex digits of randomness. The
// server keeps only the SHA-256 of the secret and compares digests in constant time.
#pragma once

#include <cstdint>
#include <string>

// A fresh secret from the system's random source; empty when it gave none.
std::string NewSecret();
std::string MakeToken(int64_t id, const std::string& secret);
// False for anything not of the token's form.
bool SplitToken(const std::string& token, int64_t& id, std::string& secret);
// Equal strings, in a time that depends only on their lengths.
bool SameDigest(const std::string& a, const std::string& b);
