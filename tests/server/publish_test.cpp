// Designers publish courses with a flight that finishes them; the pages show them, escape
// what players typed, and offer each entry's recording and GIF.
#include "tests/server/server_fixture.h"
#include "online/sha256.h"
#include "server/sqlite_store.h"
#include "tools/pack.h"

namespace server_test {
namespace {

using nlohmann::json;

// Builds one course pack and two flights of it for the whole suite, then has each test send them,
// or altered copies, to a running server and read the answers back through the API and the pages.
// The pack and flights are made once, before the first test, and the tests alter only copies of
// them, so they do not depend on each other's order.
class Published : public ServerRun {
protected:
    // RIDGE: FLAT's files under another name, first in a course list of its own.
    static void SetUpTestSuite()
    {
        // The process number keeps test programs running at the same time out of each other's
        // directory.
        const fs::path course = fs::temp_directory_path() / ("kalven-ridge-" + std::to_string(getpid()));
        fs::create_directories(course);
        for (const auto& e : fs::directory_iterator(KALVEN_TEST_DATA "/game"))
            fs::copy(e.path(), course / e.path().filename(), fs::copy_options::overwrite_existing);
        CoursePack p{"RIDGE", "Ridge Run", "42", {}};
        for (const char* ext : {".TRN", ".COL", ".OBJ"}) {
            fs::copy(course / ("FLAT" + std::string(ext)), course / ("RIDGE" + std::string(ext)));
            // The pack takes FLAT's bytes under RIDGE's names, the same bytes as the files the
            // flights are flown on; the server refuses a flight flown on other files.
            p.files.push_back({"RIDGE" + std::string(ext), Slurp(course / ("FLAT" + std::string(ext)))});
        }
        // Replaces the list copied from the game's data, so that RIDGE is its first course.
        std::ofstream(course / "levels") << "RIDGE\nRidge Run\n42\n";
        std::string problem;
        // A failed assertion here leaves the function before the flights are made, so both stay
        // empty.
        ASSERT_TRUE(WritePack(p, pack, problem)) << problem;
        authorFlight = FlyCourse(course, "RIDGE", 60);
        otherFlight = FlyCourse(course, "RIDGE", 30);
        fs::remove_all(course);
    }

    json Publish(const std::string& token, const std::string& packBytes, const std::string& flight, int* status = nullptr)
    {
        const COnlineReply r = OnlinePublish(url, packBytes, flight, token);
        if (status)
            *status = r.status;
        // Parsed without exceptions: an answer that is not JSON becomes a discarded value, and the
        // test fails on its checks instead of on a throw.
        return json::parse(r.body, nullptr, false);
    }

    // Static because SetUpTestSuite runs before any test object exists.
    static inline std::string pack, authorFlight, otherFlight;
};

TEST_F(Published, ACourseIsPublishedWithItsFlightAndOthersFlyIt)
{
    const std::string ann = Register("Ann"), bob = Register("Bob");
    int status = 0;
    const json r = Publish(ann, pack, authorFlight, &status);
    ASSERT_EQ(status, 201) << r;
    const std::string id = r["course_id"];
    EXPECT_EQ(r["rank"], 1);

    // The publisher's flight counts as the first entry, so the course has a record before anyone
    // else flies it.
    const json courses = json::parse(Get("/api/v1/courses?name=RIDGE").body);
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(courses[0]["author"], "Ann");
    EXPECT_EQ(courses[0]["title"], "Ridge Run");
    EXPECT_EQ(courses[0]["record"]["name"], "Ann");
    const std::string page = Get("/courses").body;
    EXPECT_NE(page.find("<a href=\"/courses/" + id + "\">RIDGE</a></td><td>Ridge Run</td><td>Ann</td>"),
              std::string::npos)
        << page;
    const std::string coursePage = Get("/courses/" + id).body;
    EXPECT_NE(coursePage.find("author's time"), std::string::npos);
    EXPECT_NE(coursePage.find("/api/v1/courses/" + id + "/preview.png"), std::string::npos);
    // The pack must come back byte for byte.
    EXPECT_EQ(Get("/api/v1/courses/" + id + "/pack").body, pack);
    EXPECT_EQ(Get("/api/v1/courses/" + id + "/preview.png").body.substr(0, 4), "\x89PNG");

    // Bob flies the published course with an ordinary submission and comes second, behind the
    // flight it was published with.
    const json other = Submit(bob, otherFlight);
    EXPECT_EQ(other["rank"], 2) << other;
    // The same pack from another player is a conflict, 409, even with a flight that was just
    // listed for that course.
    EXPECT_EQ(Publish(bob, pack, otherFlight, &status)["status"], "refused");
    EXPECT_EQ(status, 409);
}

TEST_F(Published, WhatDoesNotProveTheCourseIsRefused)
{
    const std::string ann = Register("Ann");
    std::string damaged = pack;
    // Flips one bit in the middle, so the pack keeps its length and its beginning.
    damaged[damaged.size() / 2] ^= 0x20;
    CFlightRecording faked = Parse(authorFlight);
    // Claims a finish half a second earlier than the one flown, with the rest of the recording
    // left alone.
    faked.finishes.at(0).time -= 0.5f;
    struct Case {
        std::string pack, flight;
        const char* reason;
    };
    // The first and fourth rows send the good pack with a flight that does not prove it, the
    // second and third a broken pack with a good flight. The last is 5 << 20, or 5242880, bytes
    // long and is refused for its size.
    const Case cases[] = {
        {pack, FlatFlight(60), "not flown on the pack's files"},
        {"PK\x03\x04 no zip", authorFlight, "the pack:"},
        {damaged, authorFlight, "the pack:"},
        {pack, Bytes(faked), "recorded"},
        {std::string(5 << 20, 'z'), authorFlight, "too large"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const json r = Publish(ann, c.pack, c.flight, &status);
        EXPECT_GE(status, 400) << r;
        EXPECT_NE(r.value("reason", "").find(c.reason), std::string::npos) << c.reason << ": " << r;
    }
    EXPECT_TRUE(json::parse(Get("/api/v1/courses?name=RIDGE").body).empty());
    // Nothing of the refused packs was kept.
    Stop();
    // The server is stopped first, so the test reads the database file with no server using it.
    std::string problem;
    const auto store = CSqliteStore::Open((dir / "db" / "kalven.sqlite").string(), problem);
    ASSERT_TRUE(store) << problem;
    // Packs are looked up by the SHA-256 of their bytes. The good pack must be missing as well,
    // because it was sent only with flights that were refused.
    EXPECT_FALSE(store->GetBlob(Sha256Hex(pack)));
    EXPECT_FALSE(store->GetBlob(Sha256Hex(damaged)));
}

TEST_F(Published, PagesEscapeWhatPlayersTyped)
{
    const std::string name = "<script>alert(1)</script>";
    const json r = Submit(Register(name), FlatFlight(60));
    ASSERT_EQ(r["status"], "listed") << r;
    const std::string escaped = "&lt;script&gt;alert(1)&lt;/script&gt;";
    // The name is shown in three places: the course list as record holder, the course's own table
    // and the player's page, whose address needs it percent-encoded, slash included.
    for (const std::string& path : {std::string("/courses"), "/courses/" + r["course_id"].get<std::string>(),
                                    std::string("/players/%3Cscript%3Ealert(1)%3C%2Fscript%3E")}) {
        const COnlineReply page = Get(path);
        EXPECT_EQ(page.status, 200) << path;
        EXPECT_NE(page.body.find(escaped), std::string::npos) << path << page.body;
        // This also means that these pages can hold no bare script tag of their own.
        EXPECT_EQ(page.body.find("<script>"), std::string::npos) << path;
    }
}

TEST_F(Published, EachEntryLinksItsRecordingAndAGifMadeOnce)
{
    const json r = Submit(Register("Ann"), FlatFlight(60));
    const std::string hash = r["recording"];
    // FlatFlight(60) is called again for the comparison, so it must give the same bytes each time.
    EXPECT_EQ(Get("/api/v1/recordings/" + hash + ".flight").body, FlatFlight(60));
    const COnlineReply gif = Get("/api/v1/recordings/" + hash + ".gif");
    EXPECT_EQ(gif.status, 200);
    EXPECT_EQ(gif.body.substr(0, 4), "GIF8");
    // Asked for a second time, the GIF must be identical to the first.
    EXPECT_EQ(Get("/api/v1/recordings/" + hash + ".gif").body, gif.body);
    EXPECT_EQ(Get("/api/v1/recordings/" + std::string(64, '0') + ".gif").status, 404);
    const std::string page = Get("/courses/" + r["course_id"].get<std::string>()).body;
    EXPECT_NE(page.find("/api/v1/recordings/" + hash + ".gif"), std::string::npos);
}

}  // namespace
}  // namespace server_test
