// The real server on a port of its own: registering, submitting flights of the real game,
// and what it refuses (with the reason and nothing stored).
#include <sys/stat.h>

#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

using nlohmann::json;

// Adds nothing to the fixture but a suite name. Each case has a server and a database of its own.
class Submissions : public ServerRun {};

TEST_F(Submissions, AFlightIsListedAndAFasterOneReplacesIt)
{
    const std::string ann = Register("Ann"), bob = Register("Bob");
    const std::string& slow = FlatFlight(20);
    const std::string& fast = FlatFlight(60);
    const std::string& middle = FlatFlight(30);
    // The times come from the recordings themselves. The two asserts make sure that more thrust
    // was faster here, as the ranks expected below rest on that order.
    const double slowTime = Parse(slow).finishes.at(0).time, fastTime = Parse(fast).finishes.at(0).time,
                 middleTime = Parse(middle).finishes.at(0).time;
    ASSERT_LT(fastTime, middleTime);
    ASSERT_LT(middleTime, slowTime);

    // Ann is alone and first with the slow flight, stays first with the fast one, and Bob's middle
    // time puts him second.
    json r = Submit(ann, slow);
    EXPECT_EQ(r["status"], "listed") << r;
    EXPECT_EQ(r["rank"], 1);
    // Compared exactly: the time must come through storing and JSON without losing a digit.
    EXPECT_EQ(r["time"].get<double>(), slowTime);
    EXPECT_NEAR(r["frame_rate"].get<double>(), 60, 0.5);
    r = Submit(ann, fast);
    EXPECT_EQ(r["rank"], 1) << r;
    EXPECT_TRUE(r["improved"].get<bool>());
    r = Submit(bob, middle);
    EXPECT_EQ(r["rank"], 2) << r;
    // Ann's slower flight again: listed, her best stays.
    r = Submit(ann, slow);
    EXPECT_EQ(r["status"], "listed");
    EXPECT_FALSE(r["improved"].get<bool>());

    const json table = FlatTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0]["name"], "Ann");
    EXPECT_EQ(table[0]["time"].get<double>(), fastTime);
    EXPECT_EQ(table[1]["name"], "Bob");
    // The record's recording is the fast flight, byte for byte.
    const std::string id = json::parse(Get("/api/v1/courses?name=FLAT").body)[0]["id"];
    EXPECT_EQ(Get("/api/v1/courses/" + id + "/record.flight").body, fast);
    // Another player's flight is theirs.
    int status = 0;
    // Bob sends the very bytes of Ann's record. The answer is a conflict, and its reason names the
    // player the flight belongs to.
    r = Submit(bob, fast, &status);
    EXPECT_EQ(status, 409);
    EXPECT_NE(r["reason"].get<std::string>().find("Ann"), std::string::npos) << r;
}

TEST_F(Submissions, AFlightOfTheDesktopGameIsListed)
{
    // A recording kept with the test data, made at over 1000 frames a second where the flights
    // flown here run at about 60. The server must cope with both.
    const json r = Submit(Register("Ann"), Slurp(KALVEN_TEST_DATA "/recordings/flat_finish.flight"));
    EXPECT_EQ(r["status"], "listed") << r;
    EXPECT_EQ(r["time_text"], "5.46");
    EXPECT_GT(r["frame_rate"].get<double>(), 1000);
}

// What a changed recording is refused with; nothing of it is listed.
struct Changed {
    // Becomes part of the test's name, so only letters and digits will do.
    const char* name;
    // A plain function pointer; the lambdas in the table fit because they capture nothing.
    void (*change)(CFlightRecording&);
    const char* reason;
    // Whether the reply also has a "frame", which it has when the flight itself departs from the
    // recording at some point.
    bool namesFrame;
};

// The first two change what the game was fed, so the flight departs at a frame that can be named.
// The third changes only the claimed time. The last two change what the course version is known
// by, so no frame is named. Flipping a bit of the hash always gives a different one, and `at`
// throws if a recording lacks the part to be changed.
const Changed CHANGES[] = {
    {"AKeyPressedEarlier", [](CFlightRecording& r) { r.keyBytes.at(0).frame += 3; }, "differ: the first at frame", true},
    {"AClockStepLonger", [](CFlightRecording& r) { r.stamps.at(10) += 3000; }, "differ: the first at frame", true},
    {"AFasterTimeClaimed", [](CFlightRecording& r) { r.finishes.at(0).time -= 1; }, "recorded", false},
    {"OtherCourseFiles", [](CFlightRecording& r) { r.files.at(2).hash ^= 1; }, "course version is unknown", false},
    {"AnotherSeed", [](CFlightRecording& r) { r.seed += 1; }, "course version is unknown", false},
};

// ServerRun is a gtest Test already, so only the parameter interface is added; TestWithParam would
// bring in Test a second time.
class ChangedFlight : public ServerRun, public ::testing::WithParamInterface<Changed> {};

TEST_P(ChangedFlight, IsRefusedWithTheReason)
{
    const std::string token = Register("Ann");
    CFlightRecording r = Parse(FlatFlight(60));
    GetParam().change(r);
    int status = 0;
    // The changed recording is written out afresh, so the file is well formed and is refused for
    // what it holds. HostileBytesAreRefusedAndChangeNothing covers files damaged as such.
    const json reply = Submit(token, Bytes(r), &status);
    EXPECT_EQ(status, 422);
    EXPECT_EQ(reply["status"], "refused");
    EXPECT_NE(reply["reason"].get<std::string>().find(GetParam().reason), std::string::npos) << reply;
    EXPECT_EQ(reply.contains("frame"), GetParam().namesFrame) << reply;
    EXPECT_TRUE(FlatTable().empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedFlight, ::testing::ValuesIn(CHANGES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Submissions, HostileBytesAreRefusedAndChangeNothing)
{
    const std::string token = Register("Ann");
    const std::string flight = FlatFlight(60);
    std::string damaged = flight;
    damaged[damaged.size() - 10] ^= 0x55;  // in the packed data: its check fails
    // Everything before the data line. `find` gives the place of the line break in front of
    // "data", and adding 1 keeps that break, so another data line can follow.
    const std::string header = flight.substr(0, flight.find("\ndata ") + 1);
    struct Case {
        std::string bytes;
        int status;
        const char* reason;
    };
    // From no bytes at all to a good flight with 2 MiB (2 << 20 bytes) added, which is turned away
    // for its size with 413 and not for its contents.
    const Case cases[] = {
        {"", 422, "no flight recording"},
        {"GIF89a garbage\n", 422, "no flight recording"},
        {damaged, 422, "recording"},
        {header + "data 5 99999999 0x1\nabcde", 422, "recording"},
        {flight + std::string(2 << 20, 'x'), 413, "too large"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const json r = Submit(token, c.bytes, &status);
        EXPECT_EQ(status, c.status) << r;
        EXPECT_NE(r.value("reason", "").find(c.reason), std::string::npos) << r;
    }
    EXPECT_TRUE(FlatTable().empty());
    // The undamaged flight is accepted by the same server afterwards and is first, so the refused
    // ones left nothing behind.
    EXPECT_EQ(Submit(token, flight)["rank"], 1);
}

TEST_F(Submissions, OnlyAValidTokenSubmits)
{
    const std::string token = Register("Ann");
    std::string forged = token;
    // Picks a character that surely differs: a final 0 becomes 1, anything else becomes 0.
    forged.back() = forged.back() == '0' ? '1' : '0';
    // No token, one made up, one with its last character changed and one with its first replaced
    // by 2. Each comes with a good flight, so only the token can be the reason for the 401.
    for (const std::string& t : {std::string(), std::string("1.abc"), forged, std::string("2") + token.substr(1)}) {
        int status = 0;
        Submit(t, FlatFlight(60), &status);
        EXPECT_EQ(status, 401) << t;
    }
    EXPECT_TRUE(FlatTable().empty());
}

TEST_F(Submissions, NamesAreCheckedAndUnique)
{
    Register("Ann");
    // "ann" clashes with Ann, since case is ignored. 25 characters is the longest name taken and
    // 26 is refused, as are an empty name, a leading space and a control character.
    const std::pair<std::string, int> cases[] = {
        {"ann", 409}, {"", 400}, {std::string(26, 'x'), 400}, {" Ann2", 400}, {"Bell\x07", 400}, {std::string(25, 'x'), 201},
    };
    for (const auto& [name, status] : cases) {
        const COnlineReply r =
            OnlineRequest(url, "POST", "/api/v1/players", json{{"name", name}}.dump(), "application/json");
        EXPECT_EQ(r.status, status) << name << ": " << r.body;
    }
    EXPECT_EQ(Post("/api/v1/players", "not json").status, 400);
}

TEST_F(Submissions, ListedTimesSurviveARestart)
{
    const std::string token = Register("Ann");
    EXPECT_EQ(Submit(token, FlatFlight(60))["status"], "listed");
    Stop();
    // The new server listens on another port but opens the same database file. The token given out
    // before must still be valid, and Ann keeps rank 1, as her slower flight does not replace her
    // best.
    Start();
    ASSERT_EQ(FlatTable().size(), 1u);
    EXPECT_EQ(Submit(token, FlatFlight(30))["rank"], 1);
}

TEST_F(Submissions, WritesHaveARateLimit)
{
    Stop();
    // Twelve registrations against a limit of six a minute. The names all differ, so none is
    // refused as taken, and just how many get 429 is left open.
    Start({"--writes-per-minute", "6"});
    int refused = 0;
    for (int i = 0; i < 12; ++i)
        refused += OnlineRequest(url, "POST", "/api/v1/players", json{{"name", "P" + std::to_string(i)}}.dump(),
                                 "application/json")
                       .status == 429;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(Get("/api/v1/courses").status, 200);  // reads go on
}

TEST_F(Submissions, TheAdminRemovesEntriesAndPlayers)
{
    const std::string ann = Register("Ann"), bob = Register("Bob");
    Submit(ann, FlatFlight(60));
    Submit(bob, FlatFlight(30));
    const std::string id = json::parse(Get("/api/v1/courses?name=FLAT").body)[0]["id"];
    std::string out;
    // Run while the server is up, on the same database file. The player is found although the name
    // is given in lower case, and the output names the rank held before the removal.
    EXPECT_EQ(Admin("remove-entry " + id + " bob", out), 0) << out;
    EXPECT_NE(out.find("removed: FLAT " + id + " rank 2 Bob"), std::string::npos) << out;
    EXPECT_NE(out.find("1 entry removed"), std::string::npos) << out;
    EXPECT_EQ(Admin("remove-player Ann", out), 0) << out;
    EXPECT_NE(out.find("removed player: Ann"), std::string::npos) << out;
    // A name that is not there ends with exit status 1, so a script can tell it from a removal.
    EXPECT_EQ(Admin("remove-player Nobody", out), 1);
    EXPECT_TRUE(FlatTable().empty());
    int status = 0;
    Submit(ann, FlatFlight(20), &status);
    EXPECT_EQ(status, 401);  // the removed player's token is gone with them
}

}  // namespace
}  // namespace server_test
