// kalven-tool online: the online hall of fame from the command line: register a player,
// submit a recording, read a course's table, fetch the record's flight as a ghost.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "main/levels.h"
#include "main/options.h"
#include "replay/replays.h"
#include "replay/watch.h"
#include "online/account.h"
#include "online/client.h"
#include "online/course_version.h"
#include "platform/game_dir.h"
#include "platform/replace_file.h"
#include "pack/textfile.h"
#include "tools/tool.h"

using nlohmann::json;

namespace {

// Talks to the online hall of fame over HTTP with JSON replies. RunOnline takes the command word
// off, EnterGame takes the shared options, makes file arguments absolute, enters the game
// directory and settles the server, and then one function per command does the work. Submit and
// Publish need the token that Register stored in the account file; Table and Ghost need none and
// look the course up through FindCourse. Failures are reported by exit status 1, and the server's
// own reason is passed on where there is one.
constexpr const char* NAME = "online";

int Fail(const std::string& problem)
{
    fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
    return 1;
}

std::string Trimmed(std::string url)
{
    // The request paths start with a slash, so one left at the end of the address would be
    // doubled. Several are removed, "a//" becoming "a"; an empty text ends the loop.
    while (url.ends_with("/"))
        url.pop_back();
    return url;
}

// The game directory entered as the game enters it, and the server to talk to.
// files: the command's argument is a file.
bool EnterGame(ToolArgs& args, bool files, std::string& server, std::string& problem)
{
    std::string gameDir, dataDir;
    const bool haveServer = TakeOption(args, "--server", server);
    TakeOption(args, "--game-dir", gameDir);
    TakeOption(args, "--data-dir", dataDir);
    // Files named on the command line count from where the tool was started.
    for (size_t i = 0; i < args.size(); ++i) {
        // A word after a dash word is that option's value. The shared options are already gone,
        // values included, so this matters for ghost's -o.
        const bool value = i > 0 && args[i - 1].starts_with("-");
        std::string course;
        int entry = 0;
        // Made absolute are the value of -o and, for commands that take files, each plain argument
        // that is not a COURSE:N entry. An entry must stay as it is, for Submit and Publish still
        // have to recognise it. This has to happen before the game directory is entered, after
        // which relative names would count from there.
        if ((value && args[i - 1] == "-o") || (files && !value && !args[i].starts_with("-") &&
                                               !NamesEntry(args[i], course, entry)))
            args[i] = AbsolutePath(args[i]);
    }
    CGamePlace place;
    if (!ChooseGamePlace(AbsolutePath(gameDir), AbsolutePath(dataDir), InstalledDataDirectory(KALVEN_DATA_RELATIVE),
                         place, problem))
        return false;
    COptions settings;
    // The settings are read before the directory is entered, hence the path in front of the file
    // name; an empty place.game stands for the current directory.
    ReadSettings((place.game.empty() ? std::string(SETTINGS_FILE) : place.game + "/" + SETTINGS_FILE).c_str(), settings);
    if (!EnterGameDirectory(place, problem))
        return false;
    // A server given on the command line wins over the one in the settings.
    if (!haveServer)
        server = settings.server;
    if (server.empty()) {
        // RunOnline recognises this case by the words "no server" at the start of the message;
        // keep them when rewording.
        problem = "no server: give --server URL, or set \"server = URL\" in the game directory's kalven.cfg";
        return false;
    }
    // Trimmed here once, so the commands can append their paths directly and Register stores the
    // address in this form.
    server = Trimmed(server);
    return CheckServerUrl(server, problem);
}

bool Token(const std::string& server, std::string& token, std::string& problem)
{
    COnlineAccount a;
    if (!ReadAccount(ACCOUNT_FILE, a)) {
        problem = "no player registered in this game directory: run \"kalven-tool online register NAME\" first";
        return false;
    }
    // A token belongs to the server that gave it out and is not sent to another. The addresses are
    // compared as text, apart from slashes at the end, so a different spelling of the same host
    // counts as another server.
    if (Trimmed(a.server) != server) {
        problem = "the player " + a.name + " was registered on " + a.server + ", not on " + server;
        return false;
    }
    token = a.token;
    return true;
}

json Body(const COnlineReply& r)
{
    // The false turns exceptions off: a body that is not JSON gives a discarded value, for which
    // is_object and is_array are both false. The callers' type tests thus cover broken replies as
    // well.
    return json::parse(r.body, nullptr, false);
}

// The course's version on the server: the one of the files here when the course is in
// this directory's list, else the server's first of that name.
bool FindCourse(const std::string& server, const std::string& course, json& found, std::string& problem)
{
    ReadCourseLists();
    for (int i = 0; i < levels; ++i) {
        CCourseVersion v;
        // A listed course whose version cannot be worked out is passed over, and the search by
        // name below takes its place.
        if (course != levfnames[i] || !LocalVersion(i, v))
            continue;
        const COnlineReply r = OnlineRequest(server, "GET", "/api/v1/courses/" + v.id);
        if (r.status == 200) {
            found = Body(r);
            return true;
        }
        // Once the local version is known there is no falling back to the search by name: that
        // could show the times of a course with the same name but other files.
        problem = r.status == 404 ? "the server has no table for " + course + " as its files are here (version " +
                                        v.id + ")"
                                  : r.Reason();
        return false;
    }
    // The answer is a list of versions with this name. Only the id of its first element is used;
    // the course itself, with its table, takes the second request.
    const COnlineReply list = OnlineRequest(server, "GET", "/api/v1/courses?name=" + course);
    const json j = Body(list);
    if (list.status != 200 || !j.is_array() || j.empty()) {
        problem = list.status == 200 ? "the server has no course " + course : list.Reason();
        return false;
    }
    const COnlineReply one = OnlineRequest(server, "GET", "/api/v1/courses/" + j[0]["id"].get<std::string>());
    found = Body(one);
    if (one.status != 200 || !found.is_object()) {
        problem = one.Reason();
        return false;
    }
    return true;
}

int Register(const std::string& server, const ToolArgs& rest)
{
    if (rest.size() != 1)
        return UsageError(NAME, "register takes one NAME");
    // The name is taken on the server before the token is stored here, so a failed WriteAccount
    // cannot be undone by running the command again with the same name.
    const COnlineReply r = OnlineRequest(server, "POST", "/api/v1/players", json{{"name", rest[0]}}.dump(),
                                         "application/json");
    const json j = Body(r);
    if (r.status != 201 || !j.is_object())
        return Fail("refused: " + r.Reason());
    COnlineAccount a{server, j["name"], j["token"]};
    std::string problem;
    if (!WriteAccount(ACCOUNT_FILE, a, problem))
        return Fail(problem + " (the name is registered, but its token is lost: register another)");
    printf("registered %s on %s\n", a.name.c_str(), server.c_str());
    printf("token (shown only now; kept in %s/%s, readable by you alone): %s\n", gameDirectory.c_str(), ACCOUNT_FILE,
           a.token.c_str());
    return 0;
}

int Submit(const std::string& server, const ToolArgs& rest)
{
    if (rest.size() != 1)
        return UsageError(NAME, "submit takes one FILE or COURSE:N");
    std::string course, token, problem, bytes;
    int entry = 0;
    // COURSE:N is turned into the path of that entry's recording; anything else is a file path,
    // already made absolute by EnterGame.
    const std::string path = NamesEntry(rest[0], course, entry) ? ReplayPath(course, entry) : rest[0];
    if (!Token(server, token, problem))
        return Fail(problem);
    // At most 2 MiB (2 << 20 = 2097152 bytes). The token was looked up first, so an unregistered
    // player hears of that before any trouble with the file.
    if (!ReadFileBytes(path, 2 << 20, bytes, problem))
        return Fail(problem);
    COnlineReply r = OnlineRequest(server, "POST", "/api/v1/submissions", bytes, "application/octet-stream", token);
    json j = Body(r);
    // A service with verification workers queues the flight: its verdict is asked for
    // until it comes (a worker flies a one-minute flight in a fraction of a second).
    if (r.status == 202 && j.is_object() && j.value("poll", "").starts_with("/api/v1/submissions/")) {
        printf("verifying ...\n");
        // Without the flush, output going into a pipe would show this line only after the wait.
        fflush(stdout);
        const std::string poll = j["poll"];
        // Status 0 and those from 500 up are tried again like 202, so a passing fault does not
        // lose the verdict; any other status ends the loop.
        for (int i = 0; i < 500 && (r.status == 202 || r.status == 0 || r.status >= 500); ++i) {
            // Quick at first, then slower: 20 waits of 50 ms make 1 s and 480 of 250 ms make 120
            // s, so about two minutes in all, plus the time of the requests.
            std::this_thread::sleep_for(std::chrono::milliseconds(i < 20 ? 50 : 250));
            r = OnlineRequest(server, "GET", poll);
        }
        j = Body(r);
        // The tries ran out without a verdict. This is not a refusal, but the exit status is 1
        // because the flight is not known to be listed.
        if (r.status == 202 || r.status == 0 || r.status >= 500) {
            printf("still verifying: the server has not judged it yet; ask again with the same submit\n");
            return 1;
        }
    }
    // A 200 alone is not enough: the verdict is in the body, and any status text but "listed"
    // counts as refused.
    if (r.status != 200 || !j.is_object() || j["status"] != "listed") {
        printf("refused: %s\n", r.Reason().c_str());
        return 1;
    }
    printf("listed: rank %d on %s, %s s", j["rank"].get<int>(), j["course"].get<std::string>().c_str(),
           j["time_text"].get<std::string>().c_str());
    // The flight can be listed without beating the player's earlier time; the better one is then
    // shown as well.
    if (!j["improved"].get<bool>())
        printf(" (your best there stays %s s)", j["best_text"].get<std::string>().c_str());
    printf("\n");
    return 0;
}

int Publish(const std::string& server, const ToolArgs& rest)
{
    if (rest.size() != 2)
        return UsageError(NAME, "publish takes PACK.zip and FILE or COURSE:N");
    std::string course, token, problem, pack, flight;
    int entry = 0;
    const std::string path = NamesEntry(rest[1], course, entry) ? ReplayPath(course, entry) : rest[1];
    if (!Token(server, token, problem))
        return Fail(problem);
    // Both files are read before anything is sent, the pack up to 4 MiB and the flight up to 2
    // MiB.
    if (!ReadFileBytes(rest[0], 4 << 20, pack, problem) || !ReadFileBytes(path, 2 << 20, flight, problem))
        return Fail(problem);
    const COnlineReply r = OnlinePublish(server, pack, flight, token);
    const json j = Body(r);
    // Success is 201 here, as for a new player, and not the 200 of a listed flight.
    if (r.status != 201 || !j.is_object()) {
        printf("refused: %s\n", r.Reason().c_str());
        return 1;
    }
    printf("published %s (\"%s\") as version %s, author's time %s s: %s/courses/%s\n",
           j["course"].get<std::string>().c_str(), j["title"].get<std::string>().c_str(),
           j["course_id"].get<std::string>().c_str(), j["time_text"].get<std::string>().c_str(), server.c_str(),
           j["course_id"].get<std::string>().c_str());
    return 0;
}

int Table(const std::string& server, const ToolArgs& rest)
{
    if (rest.size() != 1)
        return UsageError(NAME, "table takes one COURSE");
    json c;
    std::string problem;
    if (!FindCourse(server, rest[0], c, problem))
        return Fail(problem);
    for (const json& e : c["table"])
        printf("%3d  %-25s %6.2f\n", e["rank"].get<int>(), e["name"].get<std::string>().c_str(), e["time"].get<double>());
    // The notice goes to stderr, so a script reading the table gets empty output; an empty table
    // is still a success.
    if (c["table"].empty())
        fprintf(stderr, "no time listed on %s yet\n", rest[0].c_str());
    return 0;
}

int Ghost(const std::string& server, ToolArgs& rest)
{
    std::string out, problem;
    // Taken here and not in EnterGame, since no other command has -o; that is why rest is not
    // const. The path was already made absolute there.
    if (!TakeOption(rest, "-o", out))
        return UsageError(NAME, "ghost needs -o FILE");
    if (rest.size() != 1)
        return UsageError(NAME, "ghost takes one COURSE");
    json c;
    if (!FindCourse(server, rest[0], c, problem))
        return Fail(problem);
    // Tested before the record is asked for, and it also makes sure that the first table entry
    // used below exists.
    if (c["table"].empty())
        return Fail("no time listed on " + rest[0] + " yet");
    const COnlineReply r = OnlineRequest(server, "GET", "/api/v1/courses/" + c["id"].get<std::string>() + "/record.flight");
    if (r.status != 200)
        return Fail(r.Reason());
    CReplaceFile file(out);
    // Commit is reached only after the whole body was written, so a failed write does not replace
    // an existing file with half a recording.
    if (!file.Ok() || fwrite(r.body.data(), 1, r.body.size(), file.File()) != r.body.size() || !file.Commit())
        return Fail("cannot write " + out);
    // The name and time come from the table fetched earlier, where the first entry is taken as the
    // record.
    const json& best = c["table"][0];
    printf("wrote %s: %s's %.2f s on %s\n", out.c_str(), best["name"].get<std::string>().c_str(),
           best["time"].get<double>(), rest[0].c_str());
    return 0;
}

int RunOnline(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    if (args.empty())
        return UsageError(NAME, "give register, submit, table or ghost");
    const std::string what = args[0];
    // With the command word gone, index 0 is the command's first argument, as EnterGame and the
    // command functions expect.
    args.erase(args.begin());
    // Checked before EnterGame, so a mistyped command is reported without reading settings or
    // entering a directory.
    if (what != "register" && what != "submit" && what != "table" && what != "ghost" && what != "publish")
        return UsageError(NAME, "unknown online command '" + what + "'");
    std::string server, problem;
    if (!EnterGame(args, what == "submit" || what == "publish", server, problem)) {
        const bool usage = problem.starts_with("no server");
        return usage ? UsageError(NAME, problem) : Fail(problem);
    }
    // Runs after EnterGame has taken the shared options, so any dash word left is unknown, apart
    // from ghost's -o, which Ghost takes itself.
    for (const std::string& a : args)
        if (a.starts_with("-") && !(what == "ghost" && a == "-o"))
            return UsageError(NAME, "unknown option '" + a + "'");
    if (what == "register")
        return Register(server, args);
    if (what == "submit")
        return Submit(server, args);
    if (what == "table")
        return Table(server, args);
    if (what == "publish")
        return Publish(server, args);
    // Ghost is what remains, because the word was checked against the list above; a new command
    // has to be added both there and here.
    return Ghost(server, args);
}

const ToolCommand onlineCommand(
    "online",
    "online register NAME | submit FILE|COURSE:N | table COURSE | ghost COURSE -o FILE | publish PACK.zip FILE|COURSE:N"
    " [--server URL] [--game-dir DIR]",
    "The online hall of fame at URL (without --server: \"server = URL\" of the game\n"
    "directory's kalven.cfg), in the game directory the game plays in (or --game-dir DIR):\n"
    "  register NAME    makes a player; the token is kept in the game directory's\n"
    "                   online.token, readable by you alone.\n"
    "  submit FILE|COURSE:N  sends a flight recording (or the one of entry N of COURSE's\n"
    "                   hall of fame); the server flies it again and lists its time.\n"
    "                   Exit status 0 only when it was listed; prints the rank, or why not.\n"
    "  table COURSE     one line per entry: rank, name, time.\n"
    "  ghost COURSE -o FILE  the online record's recording, for kalven --ghost FILE.\n"
    "  publish PACK.zip FILE|COURSE:N  a course pack (kalven-tool pack) with a recording\n"
    "                   that finishes it: a new course, its time the author's.\n"
    "COURSE is the version of the course as its files here are, else the server's first of\n"
    "that name.",
    RunOnline);

}  // namespace
