// Requests a rate limit per address and per token: a bucket of `burst` requests per key,
// filled at `perMinute`. Kept in this server's memory (a limit need not be shared: behind
// a proxy each server limits what reaches it, and the proxy may limit the whole).
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class CRateLimiter {
public:
    // perMinute 0: no limit.
    CRateLimiter(double perMinute, double burst) : m_perSecond(perMinute / 60), m_burst(burst) {}
    // True when the request of `key` may go on (and counts it).
    bool Allow(const std::string& key);

private:
    struct Bucket {
        double level;
        std::chrono::steady_clock::time_point at;
    };
    double m_perSecond, m_burst;
    std::mutex m_lock;
    std::unordered_map<std::string, Bucket> m_buckets;
    std::chrono::steady_clock::time_point m_swept{};
};
