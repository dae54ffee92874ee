#include "server/metrics.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

#include "server/service.h"

namespace {

// The start of the request this thread serves: httplib serves each request on one thread
// from its routing to its logging.
thread_local std::chrono::steady_clock::time_point requestStart;

void Line(std::string& out, const char* format, auto... values)
{
    char s[256];
    snprintf(s, sizeof s, format, values...);
    out += s;
}

}  // namespace

CMetrics& Metrics()
{
    static CMetrics metrics;
    return metrics;
}

void CMetrics::Request(int status, double seconds)
{
    const int kind = status >= 100 && status < 600 ? status / 100 : 0;
    ++byClass[static_cast<size_t>(kind)];
    if (status == 429)
        ++tooMany;
    size_t b = 0;
    while (b < BUCKETS.size() && seconds > BUCKETS[b])
        ++b;
    ++latency[b];
    latencyMicros += static_cast<uint64_t>(seconds * 1e6);
}

std::string CMetrics::Text(CService& service) const
{
    std::string out;
    out += "# HELP kalven_http_requests_total Requests answered, by status class.\n"
           "# TYPE kalven_http_requests_total counter\n";
    for (size_t k = 1; k < byClass.size(); ++k)
        Line(out, "kalven_http_requests_total{code=\"%zuxx\"} %llu\n", k,
             static_cast<unsigned long long>(byClass[k].load()));
    out += "# HELP kalven_http_refusals_total Requests refused for going over a rate limit.\n"
           "# TYPE kalven_http_refusals_total counter\n";
    Line(out, "kalven_http_refusals_total{reason=\"rate\"} %llu\n", static_cast<unsigned long long>(tooMany.load()));
    out += "# HELP kalven_http_request_duration_seconds Time from routing a request to its answer.\n"
           "# TYPE kalven_http_request_duration_seconds histogram\n";
    uint64_t total = 0;
    for (size_t b = 0; b < latency.size(); ++b) {
        total += latency[b];
        if (b < BUCKETS.size())
            Line(out, "kalven_http_request_duration_seconds_bucket{le=\"%g\"} %llu\n", BUCKETS[b],
                 static_cast<unsigned long long>(total));
        else
            Line(out, "kalven_http_request_duration_seconds_bucket{le=\"+Inf\"} %llu\n",
                 static_cast<unsigned long long>(total));
    }
    Line(out, "kalven_http_request_duration_seconds_sum %.6f\n", static_cast<double>(latencyMicros.load()) / 1e6);
    Line(out, "kalven_http_request_duration_seconds_count %llu\n", static_cast<unsigned long long>(total));
    out += "# HELP kalven_verifications_total Recordings flown again by this server's children, by verdict.\n"
           "# TYPE kalven_verifications_total counter\n";
    Line(out, "kalven_verifications_total{verdict=\"listed\"} %llu\n", static_cast<unsigned long long>(listed.load()));
    Line(out, "kalven_verifications_total{verdict=\"refused\"} %llu\n", static_cast<unsigned long long>(refused.load()));
    const bool up = service.store.Ping();
    out += "# HELP kalven_database_up Whether the database answered this scrape.\n"
           "# TYPE kalven_database_up gauge\n";
    Line(out, "kalven_database_up %d\n", up ? 1 : 0);
    if (up && service.store.HasQueue()) {
        try {
            const auto jobs = service.store.JobCounts();
            out += "# HELP kalven_queue_jobs Submissions in the verification queue, by state (done: judged by "
                   "the workers).\n# TYPE kalven_queue_jobs gauge\n";
            for (const auto& [state, n] : jobs)
                Line(out, "kalven_queue_jobs{state=\"%s\"} %lld\n", state.c_str(), static_cast<long long>(n));
        } catch (const CStoreError&) {
        }
    }
    return out;
}

void AddOperationsRoutes(httplib::Server& server, CService& service)
{
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([](const httplib::Request&, const httplib::Response& res) {
        Metrics().Request(res.status,
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - requestStart).count());
    });
    server.Get("/healthz", [&service](const httplib::Request&, httplib::Response& res) {
        const bool up = service.store.Ping();
        res.status = up ? 200 : 503;
        res.set_content(up ? "ok\n" : "the database does not answer\n", "text/plain");
    });
    server.Get("/metrics", [&service](const httplib::Request&, httplib::Response& res) {
        res.set_content(Metrics().Text(service), "text/plain; version=0.0.4");
    });
}
