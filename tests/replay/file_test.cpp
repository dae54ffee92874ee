// The flight recording file: what is written reads back the same, and whatever else a
// file may hold is refused with its file and line named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "replay/flight_file.h"

namespace {

namespace fs = std::filesystem;

// Builds a two-player recording. The spoiling cases below search for its header text, such as
// "frames 3" or "entry 2", so changing a value here means changing the matching pattern, and
// adding or removing an item shifts the line numbers they expect.
CFlightRecording Sample()
{
    CFlightRecording r;
    r.course = "FLAT";
    r.seed = 4294967295u;
    r.files = {{"FLAT.TRN", 10, 0x0123456789abcdefull}, {"FLAT.COL", 20, 2}, {"FLAT.OBJ", 30, 3}, {"OBJECTS", 40, 4}};
    r.controls[0].kind = CSlotControl::KEYBOARD2;
    // 0.1f and 1e-7f are not exact in binary, so the text header must carry enough digits to give
    // the same float again.
    r.controls[1] = {CSlotControl::JOYSTICK, true, 32768, 30000, 1000.5f, 0.1f, 1e-7f, 32767};
    // Slots count from 0 here and from 1 in the file: slot 1 is written as "entry 2", and the
    // finish below as "finish 2".
    r.entrySlot = 1;
    // Each check is a frame, a page hash, a state and whether there is a page hash; the second has
    // none, so only its state counts.
    r.checks = {{1, 0xdeadbeef, 7, true}, {2, 0, 5, false}, {3, 1, 0xffffffff, true}};
    r.finishes = {{1, 2.51299286f}};
    // The last check and the last key byte fall exactly on frame 3, so they are still inside the
    // flight.
    r.frames = 3;
    // A wrap of the clock, a long pause and ordinary frames.
    r.stamps = {4294967000u, 100, 354, 355, 100000};
    r.keyBytes = {{1, 0x35}, {1, 0xE0}, {3, 0x81}};
    r.joystick = {{true, 1, 2, false}, {true, 1, 2, false}, {false, 0, 0, true}, {true, 65535, 0, true}};
    return r;
}

class RecordingFile : public ::testing::Test {
protected:
    fs::path dir;
    std::string path;

    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a string literal.
        char tmpl[] = "/tmp/kalven-flight-XXXXXX";
        dir = mkdtemp(tmpl);
        path = (dir / "a.flight").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Bytes()
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void Put(const std::string& s)
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(path, std::ios::binary) << s;
    }
};

TEST_F(RecordingFile, ReadsBackWhatWasWritten)
{
    const CFlightRecording w = Sample();
    ASSERT_TRUE(w.Write(path));
    CFlightRecording r;
    std::string error;
    ASSERT_TRUE(r.Read(path, error)) << error;
    EXPECT_EQ(r.course, w.course);
    EXPECT_EQ(r.seed, w.seed);
    ASSERT_EQ(r.files.size(), 4u);
    EXPECT_EQ(r.files[0].hash, w.files[0].hash);
    EXPECT_EQ(r.controls[0].kind, CSlotControl::KEYBOARD2);
    EXPECT_EQ(r.controls[1].kind, CSlotControl::JOYSTICK);
    EXPECT_EQ(r.controls[1].zeroY, 30000);
    // The floats are compared exactly, not within a tolerance: text and back must give the same
    // value.
    EXPECT_EQ(r.controls[1].posRangeX, 1000.5f);
    EXPECT_EQ(r.controls[1].posRangeY, 1e-7f);
    EXPECT_EQ(r.entrySlot, 1);
    ASSERT_EQ(r.checks.size(), 3u);
    EXPECT_EQ(r.checks[0].page, 0xdeadbeefu);
    EXPECT_FALSE(r.checks[1].hasPage);
    EXPECT_EQ(r.checks[1].state, 5u);
    EXPECT_TRUE(r.checks[2].hasPage);
    EXPECT_EQ(r.checks[2].state, 0xffffffffu);
    ASSERT_EQ(r.finishes.size(), 1u);
    EXPECT_EQ(r.finishes[0].time, 2.51299286f);
    EXPECT_EQ(r.frames, 3u);
    EXPECT_EQ(r.stamps, w.stamps);
    ASSERT_EQ(r.keyBytes.size(), 3u);
    EXPECT_EQ(r.keyBytes[2].frame, 3u);
    EXPECT_EQ(r.keyBytes[2].byte, 0x81);
    ASSERT_EQ(r.joystick.size(), 4u);
    EXPECT_EQ(r.joystick[3].x, 65535);
    EXPECT_TRUE(r.joystick[2].button);
    EXPECT_FALSE(r.joystick[2].ok);
}

TEST_F(RecordingFile, AFailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(Sample().Write(path));
    const std::string before = Bytes();
    EXPECT_FALSE(Sample().Write((dir / "missing" / "a.flight").string()));
    EXPECT_EQ(Bytes(), before);
}

// A file that cannot be read at all is refused with its name and why: (how the path is
// made, the message).
TEST_F(RecordingFile, AnUnreadableFileIsRefusedSayingWhy)
{
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* message;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "no such file"},
        {"a directory", [](const std::string& p) { fs::create_directory(p); }, "not a regular file"},
        {"above 64 MB", [](const std::string& p) {
             // The file starts with a valid format line and is then stretched to (64 << 20) + 1 =
             // 67108865 bytes, so it is the size that must be named.
             std::ofstream(p, std::ios::binary) << "kalven-flight 1\n";
             fs::resize_file(p, (64u << 20) + 1);
         }, "larger than 64 MB, not a recording"},
    };
    for (const Case& c : cases) {
        const std::string p = (dir / c.name).string();
        c.make(p);
        CFlightRecording r;
        std::string error;
        EXPECT_FALSE(r.Read(p, error)) << c.name;
        // The whole text is compared; these errors carry the path but no line number, unlike those
        // of the spoiled recordings below.
        EXPECT_EQ(error, p + ": " + c.message) << c.name;
    }
}

// A recording spoiled one way or another: (what is done to its bytes, the line named, the message).
struct Spoiled {
    // Also becomes part of the test's name, so it must be unique and without spaces or
    // punctuation.
    const char* name;
    std::string (*spoil)(std::string bytes);
    // Counted from 1; faults in the binary part are reported at the data line, the header's last.
    int line;
    const char* message;
};

// Replaces the first match only, which is in the header when the text occurs there, as the header
// comes first. Text that is not found leaves the bytes as they were; a recording left whole this
// way reads without error, and the test expecting a refusal fails.
std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const size_t at = s.find(from);
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

class SpoiledRecording : public RecordingFile, public ::testing::WithParamInterface<Spoiled> {};

TEST_P(SpoiledRecording, IsRefusedNamingFileAndLine)
{
    ASSERT_TRUE(Sample().Write(path));
    Put(GetParam().spoil(Bytes()));
    CFlightRecording r;
    std::string error;
    EXPECT_FALSE(r.Read(path, error));
    const std::string where = path + ":" + std::to_string(GetParam().line) + ": ";
    // A search backwards from position 0 can only match there, so this asks whether the error
    // begins with the path and line.
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The sample's header: line 1 the format, 2 course, 3-6 files, 7-8 players, 9 entry,
// 10-12 checks, 13 finish, 14 frames, 15 stamps, 16 keys, 17 joystick, 18 pages, 19 data.
INSTANTIATE_TEST_SUITE_P(Cases, SpoiledRecording, ::testing::Values(
    Spoiled{"Empty", [](std::string) { return std::string(); }, 1, "empty, not a recording"},
    Spoiled{"NoRecording", [](std::string) { return std::string("T 1\nK 1 2\n"); }, 1, "not a recording"},
    Spoiled{"SessionRecording", [](std::string) { return std::string("kalven-recording 1\nT 1\n"); }, 1,
            "a session recording (kalven --record), which only the tests play back"},
    Spoiled{"Binary", [](std::string s) { return s.substr(s.size() - 60); }, 1, "not a recording"},
    Spoiled{"NewerVersion", [](std::string s) { return Replace(s, "kalven-flight 1", "kalven-flight 2"); }, 1,
            "recording format version 2, this game reads version 1"},
    Spoiled{"HeaderCut", [](std::string s) { return s.substr(0, s.find("frames")); }, 14,
            "truncated: the header ends without its data line"},
    Spoiled{"DataCut", [](std::string s) { return s.substr(0, s.size() - 5); }, 19, "truncated"},
    Spoiled{"BytesAfter", [](std::string s) { return s + "x"; }, 19, "bytes after the data"},
    Spoiled{"DataDamaged", [](std::string s) {
                const size_t at = s.find("data ");
                // Index 30 from the newline is the 30th byte of the data, and the xor flips four
                // of its bits. The length stays the same, so only a check of the contents can
                // notice.
                s[s.find('\n', at) + 30] ^= 0x55;
                return s;
            }, 19, "damaged"},
    Spoiled{"AbsurdFrames", [](std::string s) { return Replace(s, "frames 3", "frames 99999999999"); }, 14,
            "bad frame count"},
    Spoiled{"NegativeFrames", [](std::string s) { return Replace(s, "frames 3", "frames -3"); }, 14, "bad frame count"},
    Spoiled{"AbsurdStamps", [](std::string s) { return Replace(s, "stamps 5", "stamps 4294967296"); }, 15,
            "bad clock reading count"},
    Spoiled{"MoreStampsThanData", [](std::string s) { return Replace(s, "stamps 5", "stamps 500"); }, 19,
            "ends before the readings"},
    Spoiled{"FewerStampsThanData", [](std::string s) { return Replace(s, "stamps 5", "stamps 4"); }, 19,
            "data: "},
    Spoiled{"KeyAfterLastFrame", [](std::string s) {
                // The check at frame 3 is removed first, since it too would lie beyond a flight of
                // 2 frames; what remains at fault is the key byte at frame 3. The header shrinks
                // from 19 lines to 18.
                return Replace(Replace(s, "check 3 0x00000001 0xffffffff\n", ""), "frames 3", "frames 2");
            }, 18,  // one line fewer
            "a key byte after the flight's last frame"},
    Spoiled{"GarbageSeed", [](std::string s) { return Replace(s, "course FLAT 4294967295", "course FLAT 12x"); }, 2,
            "bad course line"},
    Spoiled{"CourseOutside", [](std::string s) { return Replace(s, "course FLAT", "course ../FLAT"); }, 2,
            "bad course line"},
    Spoiled{"FileOutside", [](std::string s) { return Replace(s, "file OBJECTS", "file /etc/OBJECTS"); }, 6,
            "bad file line"},
    Spoiled{"FileMissing", [](std::string s) { return Replace(s, "file OBJECTS", "file OBJECTZ"); }, 19,
            "names no hash of OBJECTS"},
    Spoiled{"UnknownControl", [](std::string s) { return Replace(s, "keyboard2", "mouse"); }, 7,
            "unknown control \"mouse\""},
    Spoiled{"CalibrationNotANumber", [](std::string s) { return Replace(s, "1000.5", "nan"); }, 8,
            "bad joystick calibration"},
    Spoiled{"ChecksBackwards", [](std::string s) { return Replace(s, "check 3", "check 1"); }, 12,
            "frames must grow"},
    Spoiled{"PageNotAHash", [](std::string s) { return Replace(s, "check 1 0xdeadbeef", "check 1 zz"); }, 10,
            "bad check line"},
    Spoiled{"CheckBeyondTheEnd", [](std::string s) { return Replace(s, "check 3", "check 4"); }, 19,
            "names frame 4 of 3"},
    Spoiled{"FinishTimeInfinite", [](std::string s) { return Replace(s, "finish 2 2.51299286", "finish 2 inf"); }, 13,
            "bad finish line"},
    Spoiled{"UnknownLine", [](std::string s) { return Replace(s, "entry 2", "ghost 2"); }, 9, "unknown"},
    Spoiled{"OverlongLine", [](std::string s) { return Replace(s, "entry 2", "entry " + std::string(300, '2')); }, 9,
            "line too long"}),
    [](const ::testing::TestParamInfo<Spoiled>& info) { return std::string(info.param.name); });

// The frame rate class: the median step between the last readings of consecutive frames,
// whatever the number of gliders and a wrap of the clock.
TEST(RecordingRate, MedianClockStepOfTheFrames)
{
    struct Case {
        const char* what;
        int gliders;
        uint32_t frames;
        // One reading per glider at the start, then one per glider for each frame: two gliders
        // over 3 frames give 2 + 3 x 2 = 8.
        std::vector<uint32_t> stamps;
        // The expected median. The start readings take no part, and an even count takes the upper
        // middle: 0, 9000, 9010, 14010, 23010, 23020 give the steps 10, 5000, 9000, 10, sorted 10,
        // 10, 5000, 9000, hence 5000.
        uint32_t step;
    };
    // Steps are differences modulo 2^32, so a wrap does no harm: 4294967295 to 4 is 5, 4 to 13 is
    // 9, and the upper of the two is 9. A single frame has no step and gives 0.
    const Case cases[] = {
        {"one glider", 1, 4, {0, 10, 20, 35, 45}, 10},
        {"one glider, a long pause", 1, 4, {0, 10, 20, 30, 100000}, 10},
        {"the middle among long steps", 1, 4, {0, 5000, 10000, 15010, 15020}, 5000},
        {"the middle among long steps, an even count", 1, 5, {0, 9000, 9010, 14010, 23010, 23020}, 5000},
        {"two gliders, the step from each frame's last", 2, 3, {0, 1, 100, 102, 240, 242, 380, 382}, 140},
        {"across a wrap of the clock", 1, 3, {4294967290u, 4294967295u, 4, 13}, 9},
        {"a single frame", 1, 1, {0, 10}, 0},
        {"fewer readings than the frames need", 1, 5, {0, 10, 30}, 20},
    };
    for (const Case& c : cases) {
        CFlightRecording r;
        r.controls[0].kind = CSlotControl::KEYBOARD1;
        // MedianClockStep takes no arguments and has the number of gliders from the controls, so
        // the second slot is set only for two.
        if (c.gliders == 2)
            r.controls[1].kind = CSlotControl::JOYSTICK;
        r.frames = c.frames;
        r.stamps = c.stamps;
        EXPECT_EQ(r.MedianClockStep(), c.step) << c.what;
    }
}

}  // namespace
