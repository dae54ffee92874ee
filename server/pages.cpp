#include "server/pages.h"

#include <ctime>

#include "server/service.h"

namespace {

std::string Page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + Html(title) + " - Kalven hall of fame</title><style>"
           "body{font-family:sans-serif;max-width:52em;margin:1em auto;padding:0 1em;background:#10183a;color:#e8e8f0}"
           "a{color:#9cf}table{border-collapse:collapse}td,th{padding:.2em .8em;text-align:left}"
           "td.n{text-align:right;font-variant-numeric:tabular-nums}tr:nth-child(even){background:#1a2450}"
           "img{max-width:100%;image-rendering:pixelated}</style></head><body>"
           "<p><a href=\"/courses\">Courses</a></p><h1>" + Html(title) + "</h1>\n" + body + "</body></html>\n";
}

std::string Date(int64_t seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    tm parts{};
    gmtime_r(&t, &parts);
    char s[32];
    strftime(s, sizeof s, "%Y-%m-%d %H:%M", &parts);
    return s;
}

std::string Rate(double fps)
{
    char s[32];
    snprintf(s, sizeof s, "%.0f", fps);
    return s;
}

// Player names go into paths percent-encoded.
std::string PathPart(const std::string& s)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Links(const CEntryRow& e)
{
    return "<a href=\"/api/v1/recordings/" + e.recording + ".flight\">recording</a> "
           "<a href=\"/api/v1/recordings/" + e.recording + ".gif\">GIF</a>";
}

}  // namespace

std::string Html(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string CoursesPage(const std::vector<CCourseLine>& courses)
{
    std::string b = "<table><tr><th>Course</th><th>Title</th><th>Designer</th><th>Record</th><th>Holder</th></tr>\n";
    for (const CCourseLine& l : courses) {
        const CCourseRow& c = l.course;
        b += "<tr><td><a href=\"/courses/" + c.id + "\">" + Html(c.name) + "</a></td><td>" + Html(c.title) +
             "</td><td>" + (c.packHash.empty() ? std::string("shipped") : Html(c.author)) + "</td>";
        if (l.best.empty())
            b += "<td></td><td></td></tr>\n";
        else
            b += "<td class=\"n\">" + TimeText(l.best[0].time) + "</td><td><a href=\"/players/" +
                 PathPart(l.best[0].player) + "\">" + Html(l.best[0].player) + "</a></td></tr>\n";
    }
    return Page("Courses", b + "</table>\n");
}

std::string CoursePage(const CCourseRow& c, const std::vector<CEntryRow>& table)
{
    std::string b = "<p>" + Html(c.title) + " &middot; seed " + std::to_string(c.seed) + " &middot; version " + c.id;
    if (!c.packHash.empty())
        b += " &middot; by " + Html(c.author) + ", author's time " + TimeText(c.authorTime);
    b += " &middot; <a href=\"/api/v1/courses/" + c.id + "/pack\">course pack</a></p>\n";
    b += "<p><img src=\"/api/v1/courses/" + c.id + "/preview.png\" alt=\"Top view of " + Html(c.name) +
         "\" width=\"512\" height=\"512\"></p>\n";
    b += "<table><tr><th>Rank</th><th>Name</th><th>Time</th><th>Date</th><th>Frame rate</th><th></th></tr>\n";
    for (const CEntryRow& e : table)
        b += "<tr><td class=\"n\">" + std::to_string(e.rank) + "</td><td><a href=\"/players/" + PathPart(e.player) +
             "\">" + Html(e.player) + "</a></td><td class=\"n\">" + TimeText(e.time) + "</td><td>" + Date(e.listed) +
             "</td><td class=\"n\">" + Rate(e.frameRate) + " fps</td><td>" + Links(e) + "</td></tr>\n";
    if (table.empty())
        b += "<tr><td colspan=\"6\">No time listed yet.</td></tr>\n";
    return Page(c.name, b + "</table>\n");
}

std::string PlayerPage(const CPlayerRow& p, const std::vector<CEntryRow>& entries)
{
    std::string b = "<table><tr><th>Course</th><th>Rank</th><th>Time</th><th>Date</th><th>Frame rate</th><th></th></tr>\n";
    for (const CEntryRow& e : entries)
        b += "<tr><td><a href=\"/courses/" + e.courseId + "\">" + Html(e.courseName) + "</a></td><td class=\"n\">" +
             std::to_string(e.rank) + "</td><td class=\"n\">" + TimeText(e.time) + "</td><td>" + Date(e.listed) +
             "</td><td class=\"n\">" + Rate(e.frameRate) + " fps</td><td>" + Links(e) + "</td></tr>\n";
    if (entries.empty())
        b += "<tr><td colspan=\"6\">No time listed yet.</td></tr>\n";
    return Page(p.name, b + "</table>\n");
}

std::string MessagePage(const std::string& title, const std::string& message)
{
    return Page(title, "<p>" + Html(message) + "</p>\n");
}
