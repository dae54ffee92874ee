// What the server counts for /metrics (the Prometheus text format), and the readiness
// check /healthz: ready only while the database answers.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace httplib {
class Server;
}
class CService;

struct CMetrics {
    static constexpr std::array<double, 12> BUCKETS = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                       0.1,   0.25,   0.5,   1,    2.5,   5};
    std::array<std::atomic<uint64_t>, 6> byClass{};  // requests by status class: 0 (none), 1xx .. 5xx
    std::atomic<uint64_t> tooMany{0};                // 429
    std::array<std::atomic<uint64_t>, BUCKETS.size() + 1> latency{};  // request durations, per bucket
    std::atomic<uint64_t> latencyMicros{0};
    std::atomic<uint64_t> listed{0}, refused{0};     // recordings flown by this process

    void Request(int status, double seconds);
    // The text /metrics sends; `store` adds the queue's and the database's lines.
    std::string Text(CService& service) const;
};

CMetrics& Metrics();

// Counts every request and adds GET /healthz and GET /metrics. Called by main after the
// other routes.
void AddOperationsRoutes(httplib::Server& server, CService& service);
