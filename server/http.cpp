/*
 * Turns HTTP requests into calls on the service and its store, and their results into JSON, HTML
 * or file bytes. AddRoutes makes one CRoutes, which the handlers share for the service, the
 * options and the two rate limiters. Apart from the plain redirect at /, a handler first passes
 * Admit and then, for submitting or publishing, Player; either one sends the refusal itself, so
 * the handler just returns. Routes are tried in the order they are registered, which is why the
 * broad browser-build pattern comes last. Errors that no handler answered end in the two fallback
 * handlers.
 */
#include "server/http.h"

#include <httplib.h>

#include <chrono>
#include <memory>

#include "online/course_version.h"
#include "server/pages.h"
#include "server/rate_limit.h"
#include "server/service.h"
#include "server/web_files.h"

using nlohmann::json;

namespace {

// Whole seconds since the Unix epoch, the time passed along with registrations, submissions and
// published courses.
int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

json EntryJson(const CEntryRow& e)
{
    return {{"rank", e.rank},       {"name", e.player},           {"time", e.time},
            {"time_text", TimeText(e.time)}, {"frame_rate", e.frameRate}, {"listed", e.listed},
            {"course", e.courseName}, {"course_id", e.courseId},  {"recording", e.recording}};
}

// An empty packHash marks a shipped course. The author fields are added only for a published one,
// so clients must accept that they can be absent.
json CourseJson(const CCourseRow& c)
{
    json j = {{"id", c.id}, {"name", c.name}, {"title", c.title}, {"seed", c.seed}, {"version", c.version},
              {"shipped", c.packHash.empty()}};
    if (!c.packHash.empty()) {
        j["author"] = c.author;
        j["author_time"] = c.authorTime;
        j["published"] = c.published;
    }
    return j;
}

void Send(httplib::Response& res, const CReply& r)
{
    res.status = r.status;
    res.set_content(r.body.dump(), "application/json");
}

void SendJson(httplib::Response& res, int status, const json& body)
{
    Send(res, {status, body});
}

void SendHtml(httplib::Response& res, int status, const std::string& html)
{
    res.status = status;
    // Inline styles work but inline scripts do not. Because style-src replaces default-src for
    // styles, a linked stylesheet would be blocked even when it comes from this server.
    res.set_header("Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'");
    res.set_content(html, "text/html; charset=utf-8");
}

std::string Bearer(const httplib::Request& req)
{
    // A missing header reads as empty text, so no header and another scheme both give an empty
    // token. The 7 is the length of "Bearer " with its space.
    const std::string h = req.get_header_value("Authorization");
    return h.starts_with("Bearer ") ? h.substr(7) : "";
}

// Holds the service by reference, so the service must outlive the server whose handlers keep this
// object alive. The options are a copy, so later changes to the caller's struct have no effect
// here.
struct CRoutes {
    CService& service;
    CHttpOptions options;
    CRateLimiter writes, reads;

    // The second argument is a sixth of the rate with a floor: 60 writes a minute give 10, while 6
    // a minute would give 1 and are raised to 5. The floors matter once main has divided the rates
    // by --servers.
    CRoutes(CService& s, const CHttpOptions& o)
        : service(s), options(o), writes(o.writesPerMinute, std::max(5.0, o.writesPerMinute / 6)),
          reads(o.readsPerMinute, std::max(20.0, o.readsPerMinute / 6))
    {
    }

    std::string Address(const httplib::Request& req) const
    {
        // Read only with trustProxy, since a client can send this header itself and would then
        // choose its own limiter key.
        if (options.trustProxy && req.has_header("X-Real-IP"))
            return req.get_header_value("X-Real-IP");
        return req.remote_addr;
    }

    // False (the reply sent) when the request goes over a limit.
    bool Admit(const httplib::Request& req, httplib::Response& res, bool write, const std::string& token = "")
    {
        // The prefixes "a " and "t " keep addresses and tokens apart in one limiter. The address
        // is asked first, and a refusal there skips the token. The token has not been
        // authenticated yet at this point; it serves only as a key, cut to 20 characters.
        CRateLimiter& limiter = write ? writes : reads;
        if (limiter.Allow("a " + Address(req)) && (token.empty() || limiter.Allow("t " + token.substr(0, 20))))
            return true;
        res.set_header("Retry-After", "10");
        SendJson(res, 429, {{"status", "refused"}, {"reason", "too many requests: try again in a few seconds"}});
        return false;
    }

    // The player of the request's token; false (401 sent) without one.
    std::optional<CPlayerRow> Player(const httplib::Request& req, httplib::Response& res)
    {
        // On an empty result the 401 is already in the response, so the caller must return without
        // writing another reply.
        std::optional<CPlayerRow> p = service.Authenticate(Bearer(req));
        if (!p)
            SendJson(res, 401, {{"status", "refused"}, {"reason", "no valid token: register first"}});
        return p;
    }

    std::vector<CCourseLine> CourseLines(const std::string& name)
    {
        std::vector<CCourseLine> out;
        // An empty name selects all courses. Each match costs one more Table call for its best
        // entry, so the work grows with the number of courses listed.
        for (CCourseRow& c : service.store.Courses())
            if (name.empty() || c.name == name)
                out.push_back({c, service.store.Table(c.id, 1)});
        return out;
    }
};

}  // namespace

void AddRoutes(httplib::Server& server, CService& service, const CHttpOptions& options)
{
    // The handlers capture this pointer by value, so the limiters and options live as long as the
    // server keeps any of them.
    auto r = std::make_shared<CRoutes>(service, options);
    using Req = const httplib::Request&;
    using Res = httplib::Response&;

    server.Post("/api/v1/players", [r](Req req, Res res) {
        if (!r->Admit(req, res, true))
            return;
        // With exceptions turned off, malformed JSON yields a discarded value, which is not an
        // object and so gets the 400 below.
        const json body = json::parse(req.body, nullptr, false);
        // The order matters: indexing a const json object requires that the key exists, so
        // contains must come before the type test.
        if (!body.is_object() || !body.contains("name") || !body["name"].is_string())
            return SendJson(res, 400, {{"status", "refused"}, {"reason", "give {\"name\": NAME}"}});
        Send(res, r->service.Register(body["name"].get<std::string>(), Now()));
    });
    // The pattern (.+) also takes slashes, so a name containing one still reaches this route.
    server.Get(R"(/api/v1/players/(.+))", [r](Req req, Res res) {
        if (!r->Admit(req, res, false))
            return;
        const auto p = r->service.store.PlayerByName(req.matches[1]);
        if (!p)
            return SendJson(res, 404, {{"status", "unknown"}, {"reason", "no such player"}});
        json entries = json::array();
        for (const CEntryRow& e : r->service.store.PlayerEntries(p->id))
            entries.push_back(EntryJson(e));
        SendJson(res, 200, {{"name", p->name}, {"entries", entries}});
    });
    server.Post("/api/v1/submissions", [r](Req req, Res res) {
        // Read before Admit so that the limit counts by token as well as by address; Player checks
        // it afterwards.
        const std::string token = Bearer(req);
        if (!r->Admit(req, res, true, token))
            return;
        const auto p = r->Player(req, res);
        if (p)
            Send(res, r->service.Submit(*p, req.body, Now()));
    });
    server.Get(R"(/api/v1/submissions/([0-9a-f]{32}))", [r](Req req, Res res) {
        if (r->Admit(req, res, false))
            Send(res, r->service.SubmissionStatus(req.matches[1]));
    });
    server.Post("/api/v1/courses", [r](Req req, Res res) {
        const std::string token = Bearer(req);
        if (!r->Admit(req, res, true, token))
            return;
        const auto p = r->Player(req, res);
        if (!p)
            return;
        // Both parts must be present in the multipart body before anything is handed to Publish.
        if (!req.has_file("pack") || !req.has_file("recording"))
            return SendJson(res, 400, {{"status", "refused"}, {"reason", "give the parts 'pack' and 'recording'"}});
        Send(res, r->service.Publish(*p, req.get_file_value("pack").content, req.get_file_value("recording").content,
                                     Now()));
    });
    server.Get("/api/v1/courses", [r](Req req, Res res) {
        if (!r->Admit(req, res, false))
            return;
        json out = json::array();
        // Without a name parameter the value is empty, which lists all courses.
        for (const CCourseLine& l : r->CourseLines(req.get_param_value("name"))) {
            json c = CourseJson(l.course);
            // A course without entries has no "record" key at all.
            if (!l.best.empty())
                c["record"] = EntryJson(l.best[0]);
            out.push_back(c);
        }
        SendJson(res, 200, out);
    });
    server.Get(R"(/api/v1/courses/([0-9a-f]{16}))", [r](Req req, Res res) {
        if (!r->Admit(req, res, false))
            return;
        const auto c = r->service.store.Course(req.matches[1]);
        if (!c)
            return SendJson(res, 404, {{"status", "unknown"}, {"reason", "no such course version"}});
        json j = CourseJson(*c), table = json::array();
        for (const CEntryRow& e : r->service.store.Table(c->id, 1000))
            table.push_back(EntryJson(e));
        j["table"] = table;
        SendJson(res, 200, j);
    });
    server.Get(R"(/api/v1/courses/([0-9a-f]{16})/(pack|preview\.png|record\.flight))", [r](Req req, Res res) {
        if (!r->Admit(req, res, false))
            return;
        const auto c = r->service.store.Course(req.matches[1]);
        // Stays empty for an unknown course, a missing blob or a course without a record, so all
        // of these end in the one 404 below.
        std::optional<std::string> bytes;
        const std::string what = req.matches[2];
        const char* type = "application/octet-stream";
        if (c && what == "pack") {
            bytes = r->service.store.GetBlob(c->filesHash);
            type = "application/zip";
            res.set_header("Content-Disposition", "attachment; filename=\"" + c->name + ".zip\"");
        } else if (c && what == "preview.png") {
            bytes = r->service.Preview(c->id);
            type = "image/png";
        } else if (c) {
            // The recording of the best entry is also its key in the blob store.
            const auto best = r->service.store.Table(c->id, 1);
            if (!best.empty())
                bytes = r->service.store.GetBlob(best[0].recording);
        }
        if (!bytes)
            return SendJson(res, 404, {{"status", "unknown"}, {"reason", "nothing of that kind here"}});
        res.set_content(*bytes, type);
    });
    server.Get(R"(/api/v1/recordings/([0-9a-f]{64})\.(flight|gif))", [r](Req req, Res res) {
        if (!r->Admit(req, res, false))
            return;
        const std::string hash = req.matches[1];
        const bool gif = req.matches[2] == "gif";
        // Only what was stored as a flight is offered, under either name.
        const auto flight = r->service.store.GetBlob(hash);
        // Reads as (flight && gif) ? Gif : flight, so a GIF is asked for only when the recording
        // exists, and a missing recording leaves bytes empty.
        std::optional<std::string> bytes = flight && gif ? r->service.Gif(hash) : flight;
        // Set bytes imply a set flight, so testing bytes first makes the dereference valid. The
        // 13-character prefix check is needed because packs are in the same blob store and could
        // be asked for by hash.
        if (!bytes || flight->compare(0, 13, "kalven-flight") != 0)
            return SendJson(res, 404, {{"status", "unknown"}, {"reason", "no such recording"}});
        res.set_content(*bytes, gif ? "image/gif" : "application/octet-stream");
    });

    server.Get("/courses", [r](Req req, Res res) {
        if (r->Admit(req, res, false))
            SendHtml(res, 200, CoursesPage(r->CourseLines("")));
    });
    server.Get(R"(/courses/([0-9a-f]{16}))", [r](Req req, Res res) {
        if (!r->Admit(req, res, false))
            return;
        const auto c = r->service.store.Course(req.matches[1]);
        if (!c)
            return SendHtml(res, 404, MessagePage("Unknown course", "There is no such course version here."));
        SendHtml(res, 200, CoursePage(*c, r->service.store.Table(c->id, 1000)));
    });
    server.Get(R"(/players/(.+))", [r](Req req, Res res) {
        if (!r->Admit(req, res, false))
            return;
        const auto p = r->service.store.PlayerByName(req.matches[1]);
        if (!p)
            return SendHtml(res, 404, MessagePage("Unknown player", "There is no such player here."));
        SendHtml(res, 200, PlayerPage(*p, r->service.store.PlayerEntries(p->id)));
    });
    auto web = std::make_shared<CWebFiles>();
    // A directory that fails to load is treated like none given: / then leads to the course list.
    if (options.webDir.empty() || !web->Load(options.webDir)) {
        server.Get("/", [](Req, Res res) { res.set_redirect("/courses"); });
    } else {
        // Registered last: the API's and the pages' paths match first.
        server.Get(R"(/[A-Za-z0-9_./-]*)", [r, web](Req req, Res res) {
            if (!r->Admit(req, res, false))
                return;
            const auto f = web->Find(req.path, req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos);
            if (!f)
                return SendJson(res, 404, {{"status", "unknown"}, {"reason", "nothing here"}});
            // Without this header the browser would take the compressed bytes for the file itself.
            if (f->gzipped)
                res.set_header("Content-Encoding", "gzip");
            res.set_content(f->bytes, f->type);
        });
    }

    // What the HTTP layer refuses by itself (a body over its limit, a path of nothing)
    // says so in JSON as well.
    server.set_error_handler([](Req, Res res) {
        // This handler also runs for error replies the routes wrote themselves, such as a 404 with
        // its own reason; those keep their body.
        if (!res.body.empty())
            return;
        const char* reason = res.status == 413 ? "the request is too large (a recording at most 2 MB, a pack 4 MB)"
                             : res.status == 404 ? "nothing here"
                                                 : "the request was refused";
        SendJson(res, res.status, {{"status", "refused"}, {"reason", reason}});
    });
    // The handlers catch nothing themselves, so a store error thrown in one arrives here and
    // becomes a 503 instead of the library's own error reply.
    server.set_exception_handler([](Req, Res res, std::exception_ptr) {
        SendJson(res, 503, {{"status", "refused"}, {"reason", "the server cannot store anything now"}});
    });
}
