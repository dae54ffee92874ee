// kalven-tool pack and install: the test course packed, installed into an empty game
// directory and into one that lists it already, and hostile packs that change nothing.
#include <sys/stat.h>
#include <zip.h>

#include <functional>
#include <map>

#include "pack/zip_read.h"
#include "tests/tools/course_fixture.h"
#include "tools/pack.h"

namespace {

namespace fs = std::filesystem;

// Every file of a directory with its contents (of anything else, its kind).
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    // A map sorts by name, so two snapshots compare equal whatever order the directory is read in.
    // Only regular files are opened: reading a FIFO could wait for a writer without end. A
    // subdirectory is noted by its kind, not entered.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] =
            e.is_regular_file() ? ToolCourse::Slurp(e.path()) : "<kind " + std::to_string(static_cast<int>(e.status().type())) + ">";
    return files;
}

struct Entry {
    std::string name, data;
    uint32_t unixMode = 0;  // 0: as libzip writes it
};

// An archive written with libzip itself, entries as given.
std::string Zip(const std::vector<Entry>& entries)
{
    // The archive is built in a memory buffer: libzip writes it there on zip_close, and its bytes
    // are read back from the same buffer.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close drops the archive's hold on the buffer; this second one keeps it alive until its
    // bytes are read, and zip_source_free below gives it up.
    zip_source_keep(buffer);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const Entry& e : entries) {
        // The last 0 leaves the bytes with the caller: libzip reads them at zip_close, so entries
        // has to live until then.
        zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        // Without the overwrite flag a name already present is an error, which is why the case of
        // an entry twice has to patch the finished bytes.
        const zip_int64_t i = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(i, 0) << e.name;
        // Unix mode bits sit in the upper half of the 32-bit external attributes, the file type
        // among them; S_IFLNK there marks a link.
        if (e.unixMode)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
    }
    EXPECT_EQ(zip_close(z), 0);
    zip_stat_t st;
    zip_source_open(buffer);
    zip_source_stat(buffer, &st);
    std::string bytes(st.size, '\0');
    zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

class ToolPack : public ToolCourse {
public:  // the case table's lambdas reach in
    fs::path game;  // a game directory of its own

    void SetUp() override
    {
        ToolCourse::SetUp();
        game = dir / "game";
        fs::create_directory(game);
    }
    // The pack of the test course, made by the tool.
    std::string Pack()
    {
        // Leaves course.zip in the test's folder, where Install() looks for it, and the command's
        // output in out for the caller to check.
        EXPECT_EQ(Run("pack COURSE -o course.zip"), 0) << err;
        return Read("course.zip");
    }
    // The entries of a pack as pack writes them, for a case to change.
    std::vector<Entry> Entries() const
    {
        // The order counts: cases change e[0] as the manifest, e[1] as the record and e[4] as
        // COURSE.OBJ. The course files are read anew at each call, so a case gets its own copies.
        return {{"MANIFEST", "kalven course pack 1\ncourse COURSE\nfile COURSE.TRN\nfile COURSE.COL\nfile COURSE.OBJ\n"},
                {"levels", "COURSE\nTest course\n12345\n"},
                {"COURSE.TRN", Read("COURSE.TRN")},
                {"COURSE.COL", Read("COURSE.COL")},
                {"COURSE.OBJ", Read("COURSE.OBJ")}};
    }
    // Needs course.zip from Pack(). more is appended as it stands, so it starts with a space.
    int Install(const std::string& more = "") { return Run("install course.zip --dir game" + more); }
};

TEST_F(ToolPack, PackThenInstallIntoAnEmptyDirectoryGivesACourseThatFlies)
{
    Pack();
    EXPECT_NE(out.find("wrote course.zip: course COURSE (\"Test course\", seed 12345) with COURSE.TRN COURSE.COL "
                       "COURSE.OBJ"),
              std::string::npos)
        << out;
    ASSERT_EQ(Install(), 0) << err;
    EXPECT_NE(out.find("installed COURSE (\"Test course\") in game: 3 files written, its record added to"),
              std::string::npos)
        << out;
    EXPECT_EQ(Read("game/levels"), "COURSE\nTest course\n12345\n");
    for (const char* f : {"COURSE.TRN", "COURSE.COL", "COURSE.OBJ"})
        EXPECT_EQ(Read(std::string("game/") + f), Read(f)) << f;
    EXPECT_EQ(Snapshot(game).size(), 4u) << "nothing but the course and the list";

    // Run inside game and without --dir, the tool takes the current directory, so the message says
    // ".".
    EXPECT_EQ(Run("install ../course.zip", "game"), 0) << err;
    EXPECT_NE(out.find("is installed in . already: nothing changed"), std::string::npos) << out;
    // The page's reader (no libzip) finds the same pack in it.
    CoursePack byLibzip, byPage;
    std::string problem;
    ASSERT_TRUE(ReadPack(Read("course.zip"), byLibzip, problem)) << problem;
    ASSERT_TRUE(ReadPackWith(ReadZipArchive, Read("course.zip"), byPage, problem)) << problem;
    EXPECT_EQ(std::tie(byPage.name, byPage.title, byPage.seed),
              std::tie(byLibzip.name, byLibzip.title, byLibzip.seed));
    ASSERT_EQ(byPage.files.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::tie(byPage.files[i].name, byPage.files[i].data),
                  std::tie(byLibzip.files[i].name, byLibzip.files[i].data));
    // With the shapes and colours beside it, the course is whole.
    fs::copy_file(dir / "OBJECTS", game / "OBJECTS");
    fs::copy_file(dir / "COLORS", game / "COLORS");
    EXPECT_EQ(Run("check COURSE --strict", "game"), 0) << out;
    EXPECT_EQ(Run("fly COURSE", "game"), 0) << out;
}

TEST_F(ToolPack, InstallIntoADirectoryThatListsTheCourseUpdatesItInPlace)
{
    Pack();
    // CR LF line ends, another course on either side, an older COURSE.OBJ and a hall of fame.
    const std::string levels = "FIRST\r\nFirst course\r\n1\r\nCOURSE\r\nTest course\r\n12345\r\nLAST\r\nLast\r\n2\r\n";
    Write("game/levels", levels);
    Write("game/COURSE.OBJ", "EOF\n");
    Write("game/COURSE.HI", "12.5\nAce\n");
    Write("game/FIRST.OBJ", "EOF\n");
    // The listed course's own file differs: only --replace writes over it.
    EXPECT_EQ(Install(), 1) << err;
    EXPECT_NE(err.find("game/COURSE.OBJ belongs to the course listed as \"Test course\", seed 12345 and differs "
                       "from the pack's: --replace writes over it"), std::string::npos) << err;
    EXPECT_EQ(Read("game/COURSE.OBJ"), "EOF\n");
    ASSERT_EQ(Install(" --replace"), 0) << err;
    EXPECT_NE(out.find("3 files written, its record updated in game/levels"), std::string::npos) << out;
    // Title and seed already agree with the pack, so even the CR LF ends stay.
    EXPECT_EQ(Read("game/levels"), levels) << "the same record, every byte kept";
    EXPECT_EQ(Read("game/COURSE.OBJ"), Read("COURSE.OBJ"));
    // The hall of fame is no part of the pack, so a replace must leave it alone; the same goes for
    // another course's file.
    EXPECT_EQ(Read("game/COURSE.HI"), "12.5\nAce\n");
    EXPECT_EQ(Read("game/FIRST.OBJ"), "EOF\n");

    // A new title for the same course: the record changes in place, nothing else.
    Write("game/levels", "FIRST\nFirst course\n1\nCOURSE\nOld title\n12345\nLAST\nLast\n2\n");
    // COURSE.TRN and COURSE.COL are still there from the install above. With COURSE.OBJ also equal
    // to the pack's, the title is the one difference, and that needs no --replace.
    Write("game/COURSE.OBJ", Read("COURSE.OBJ"));
    ASSERT_EQ(Install(), 0) << err;
    EXPECT_EQ(Read("game/levels"), "FIRST\nFirst course\n1\nCOURSE\nTest course\n12345\nLAST\nLast\n2\n");
}

TEST_F(ToolPack, TheRecordIsAppendedAfterTheLastWholeOne)
{
    Pack();
    struct Case {
        const char* levels;
        const char* after;
    };
    // A last line without its line end is completed before the record is added, blank lines after
    // the last record are dropped, and an empty list starts with the record.
    const Case cases[] = {
        {"A\nFirst\n1", "A\nFirst\n1\nCOURSE\nTest course\n12345\n"},
        {"A\nFirst\n1\n\n\n", "A\nFirst\n1\nCOURSE\nTest course\n12345\n"},
        {"", "COURSE\nTest course\n12345\n"},
    };
    for (const Case& c : cases) {
        // Only the list is reset. From the second turn on the course files are there without being
        // listed, but they equal the pack's, so no --replace is needed.
        Write("game/levels", c.levels);
        ASSERT_EQ(Install(), 0) << c.levels << err;
        EXPECT_EQ(Read("game/levels"), c.after) << c.levels;
    }
}

TEST_F(ToolPack, InstallMakesAMissingGameDirectoryOnlyForAPackThatPasses)
{
    Pack();
    fs::create_directory(dir / "shipped");
    Write("shipped/levels", "SHIPPED\nShipped course\n7\n");
    struct Case {
        const char* pack;  // the archive installed
        int status;
    };
    // The refused packs come first: home must not appear for a missing file nor for one that
    // merely starts with PK.
    const Case cases[] = {
        {"nowhere.zip", 1},  // no pack
        {"junk.zip", 1},     // no zip archive
        {"course.zip", 0},
    };
    Write("junk.zip", "PK no archive");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        // Each turn starts with no part of the path there, so what exists afterwards was made by
        // this run.
        fs::remove_all(dir / "home");
        EXPECT_EQ(Run(std::string("install ") + c.pack + " --dir home/.local/share/kalven --data-dir shipped"),
                  c.status)
            << err;
        if (c.status != 0) {
            EXPECT_NE(err.find("nothing was changed"), std::string::npos) << err;
            EXPECT_FALSE(fs::exists(dir / "home")) << "a refused pack makes no directory";
            continue;
        }
        EXPECT_NE(out.find("made the game directory home/.local/share/kalven"), std::string::npos) << out;
        // With separate shipped data the record goes to levels.installed, and no levels is made
        // beside it.
        EXPECT_EQ(Read("home/.local/share/kalven/levels.installed"), "COURSE\nTest course\n12345\n");
        EXPECT_FALSE(fs::exists(dir / "home/.local/share/kalven/levels")) << "the shipped list was copied";
        EXPECT_EQ(Read("home/.local/share/kalven/COURSE.OBJ"), Read("COURSE.OBJ"));
        // Each new level private to the player, as the game makes its directory.
        for (const char* level : {"home", "home/.local", "home/.local/share", "home/.local/share/kalven"})
            EXPECT_EQ(fs::status(dir / level).permissions() & fs::perms::all, fs::perms::owner_all) << level;
    }
}

// Over shipped data the player's own list holds only the courses added: the shipped list
// is never copied, so a newer release's list still reaches the game.
TEST_F(ToolPack, InstallOverAnInstalledGameAddsToThePlayersOwnList)
{
    Pack();
    fs::create_directory(dir / "shipped");
    Write("shipped/levels", "SHIPPED\nShipped course\n7\n");
    ASSERT_EQ(Install(" --data-dir shipped"), 0) << err;
    EXPECT_EQ(Read("game/levels.installed"), "COURSE\nTest course\n12345\n");
    EXPECT_FALSE(fs::exists(dir / "game/levels"));
    EXPECT_EQ(Read("shipped/levels"), "SHIPPED\nShipped course\n7\n");
    // Again: nothing changes; a course both shipped and added keeps one record, the player's.
    ASSERT_EQ(Install(" --data-dir shipped"), 0) << err;
    EXPECT_NE(out.find("installed in game already"), std::string::npos) << out;
    // Now the shipped list has the very same record and the player's list is removed: the install
    // succeeds without making a new one.
    Write("shipped/levels", "SHIPPED\nShipped course\n7\nCOURSE\nTest course\n12345\n");
    fs::remove(dir / "game/levels.installed");
    ASSERT_EQ(Install(" --data-dir shipped"), 0) << err;
    EXPECT_FALSE(fs::exists(dir / "game/levels.installed")) << "a shipped course installed as shipped";
    // The same seed under another title counts as a difference: the player's list gets a record
    // with the pack's title.
    Write("shipped/levels", "COURSE\nAn older title\n12345\n");
    ASSERT_EQ(Install(" --data-dir shipped"), 0) << err;
    EXPECT_EQ(Read("game/levels.installed"), "COURSE\nTest course\n12345\n");
    Write("shipped/levels", "COURSE\nTest course\n999\n");
    // Removes the record of the last step, so the seed can be compared with the shipped list
    // alone.
    fs::remove(dir / "game/levels.installed");
    EXPECT_EQ(Install(" --data-dir shipped"), 1) << "another seed than the shipped course's";
    EXPECT_NE(err.find("listed in shipped/levels with seed 999"), std::string::npos) << err;
}

TEST_F(ToolPack, RefusalsChangeNothing)
{
    Pack();
    struct Case {
        const char* what;
        std::function<void(ToolPack&)> setUp;
        const char* says;
        // Whether the same install goes through with --replace. It helps against differing files
        // and seeds; where this is false the option is not tried.
        bool replaceHelps;
    };
    const Case cases[] = {
        {"another course's files, not listed", [](ToolPack& t) { t.Write("game/COURSE.OBJ", "EOF\n"); },
         "game/COURSE.OBJ belongs to a course not in the list", true},
        {"another course's files, listed with another seed",
         [](ToolPack& t) {
             t.Write("game/levels", "COURSE\nTest course\n999\n");
             t.Write("game/COURSE.TRN", "10 1\n");
         },
         "course COURSE is listed in game/levels with seed 999, the pack's has seed 12345: --replace changes it", true},
        {"the listed course with another seed, its files the same",
         [](ToolPack& t) {
             // The files are copies of the pack's, so the seed alone causes the refusal.
             t.Write("game/levels", "COURSE\nTest course\n999\n");
             for (const char* f : {"COURSE.TRN", "COURSE.COL", "COURSE.OBJ"})
                 t.Write(std::string("game/") + f, t.Read(f));
         },
         "course COURSE is listed in game/levels with seed 999, the pack's has seed 12345: --replace changes it", true},
        {"the listed course with an edited file, title and seed the same",
         [](ToolPack& t) {
             // Title, seed and COURSE.TRN agree and COURSE.COL is absent; the one thing in the way
             // is the line added to COURSE.OBJ.
             t.Write("game/levels", "COURSE\nTest course\n12345\n");
             t.Write("game/COURSE.TRN", t.Read("COURSE.TRN"));
             t.Write("game/COURSE.OBJ", t.Read("COURSE.OBJ") + "% the player's edit\n");
         },
         "game/COURSE.OBJ belongs to the course listed as \"Test course\", seed 12345 and differs from the pack's", true},
        {"a full list",
         [](ToolPack& t) {
             // C0 to C19, twenty whole records: the list is at its limit and COURSE would be the
             // twenty-first.
             std::ostringstream levels;
             for (int i = 0; i < 20; ++i)
                 levels << 'C' << i << "\nCourse\n1\n";
             t.Write("game/levels", levels.str());
         },
         "holds 20 courses already", false},
        {"a list the game reads out of step",
         [](ToolPack& t) { t.Write("game/levels", "A_NAME_OF_TWENTY_CHARS\nT\n1\n"); },
         "game/levels:1: line longer than 18 characters", false},
        {"a list ending inside a record", [](ToolPack& t) { t.Write("game/levels", "A\nT\n1\nB\n"); },
         "game/levels:4: the list ends inside a record", false},
        {"a directory in the way", [](ToolPack& t) { fs::create_directory(t.game / "COURSE.TRN"); },
         "game/COURSE.TRN is no regular file", false},
        {"a FIFO for the list", [](ToolPack& t) { ASSERT_EQ(mkfifo((t.game / "levels").c_str(), 0600), 0); },
         "game/levels is no regular file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case: the --replace run of the case before may have installed
        // the course.
        fs::remove_all(game);
        fs::create_directory(game);
        c.setUp(*this);
        // Taken after setUp, so it holds the state the refused install has to leave.
        const auto before = Snapshot(game);
        EXPECT_EQ(Install(), 1) << out;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("nothing was changed"), std::string::npos) << err;
        EXPECT_EQ(Snapshot(game), before);
        if (c.replaceHelps) {
            EXPECT_EQ(Install(" --replace"), 0) << err;
        }
    }
}

// A write that fails part of the way (files may not grow past 1 KB: the larger course
// file fails after the smaller ones were written) changes nothing and says why.
TEST_F(ToolPack, AFailedWriteChangesNothingAndSaysWhy)
{
    // Each insert goes to the front, so the result reads in the opposite order: a comment line, a
    // % line with 2000 spaces, then 40 more % signs joined to the file's own first line. The
    // additions are comments, but they add 2059 bytes, enough to pass the size limit below.
    std::string padded = Read("COURSE.OBJ");
    padded.insert(0, 40, '%');
    padded.insert(0, std::string(2000, ' ') + "\n");
    padded.insert(0, "% a long comment\n%");
    Write("COURSE.OBJ", padded);
    Pack();
    // Another seed and two older files: --replace permits changing them, so the size limit is what
    // has to stop this install.
    Write("game/levels", "COURSE\nTest course\n999\n");
    Write("game/COURSE.TRN", "10 1\n");
    Write("game/COURSE.OBJ", "EOF\n");
    const auto before = Snapshot(game);
    // Goes through the shell and not through Run() so that the limit holds for that shell and the
    // tool it starts; the test process keeps writing freely.
    const std::string cmd = "cd '" + dir.string() + "' && ulimit -f 1 && '" KALVEN_TOOL
                            "' install course.zip --dir game --replace >stdout.txt 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    err = Read("stderr.txt");
    // Passing the limit raises SIGXFSZ, which ends a process by default. WIFEXITED shows that the
    // tool exited by itself, with its message, and was not killed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err;
    EXPECT_NE(err.find("cannot write game/COURSE.OBJ: File too large; nothing was changed"), std::string::npos)
        << err;
    EXPECT_EQ(Snapshot(game), before);
    EXPECT_EQ(Install(" --replace"), 0) << err;  // with room, the same install goes through
    EXPECT_EQ(Read("game/COURSE.OBJ"), padded);
}

TEST_F(ToolPack, HostilePacksAreRefusedWithAClearMessageAndChangeNothing)
{
    struct Case {
        const char* what;
        // Returns the bytes of the archive; called inside the loop, after Pack(), because several
        // cases start from course.zip.
        std::function<std::string(ToolPack&)> make;
        const char* says;
    };
    // entries comes by value: a case changes its own copy, and the rest of the pack stays valid so
    // that the change made is what gets refused.
    const auto with = [](std::vector<Entry> entries, const std::function<void(std::vector<Entry>&)>& change) {
        change(entries);
        return Zip(entries);
    };
    // The oversized entry is 9 << 20 = 9437184 spaces, past the 8388608 an entry may unpack to,
    // but it deflates to far less than the archive's own bound of 16777216. The oversized archive
    // is one byte past that bound and is refused for its size, though it is no zip at all.
    const Case cases[] = {
        {"no zip", [](ToolPack&) { return std::string("COURSE\nTest course\n12345\n"); },
         "not a readable zip archive (Not a zip archive)"},
        {"cut short", [](ToolPack& t) { const std::string z = t.Read("course.zip"); return z.substr(0, z.size() / 2); },
         "not a readable zip archive (Not a zip archive)"},
        {"nothing", [](ToolPack&) { return std::string(); }, "the archive has no MANIFEST: no course pack"},
        {"a local header spoiled",
         [](ToolPack& t) {
             // Spoils the signature of the first local header; the directory at the archive's end
             // is untouched, and the pack must be refused all the same.
             std::string z = t.Read("course.zip");
             z[0] = 'X';
             return z;
         },
         "not a readable zip archive (Not a zip archive)"},
        {"a damaged entry",
         [](ToolPack& t) {
             std::string z = t.Read("course.zip");
             const size_t at = z.find("COURSE.OBJ") + 40;  // inside its deflated data
             // XOR with a value other than zero changes the byte whatever it was, so the entry no
             // longer unpacks or no longer matches its checksum.
             z[at] = static_cast<char>(z[at] ^ 0x5A);
             return z;
         },
         "is damaged or cut short"},
        {"a path outside", [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e[4].name = "../COURSE.OBJ"; }); },
         "entry '../COURSE.OBJ' is no plain file name"},
        {"an absolute path", [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e[4].name = "/tmp/COURSE.OBJ"; }); },
         "entry '/tmp/COURSE.OBJ' is no plain file name"},
        {"a directory entry", [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e.push_back({"COURSE.OBJ/", ""}); }); },
         "entry 'COURSE.OBJ/' is no plain file name"},
        {"a link", [&](ToolPack& t) {
             // In a Unix zip a link is an entry whose data is the target's path and whose mode has
             // S_IFLNK.
             return with(t.Entries(), [](auto& e) { e[4] = {"COURSE.OBJ", "/etc/passwd", S_IFLNK | 0777}; });
         },
         "entry 'COURSE.OBJ' is a link"},
        {"an entry twice",
         [&](ToolPack& t) {
             // libzip adds no name twice: "COURSE.OBX" is renamed in every header after.
             std::string z = with(t.Entries(), [](auto& e) { e.push_back({"COURSE.OBX", "EOF\n"}); });
             // The new name has the same length, so the offsets in the archive stay right. The
             // search begins from the start each time and ends when no old name is left.
             for (size_t at; (at = z.find("COURSE.OBX")) != std::string::npos;)
                 z.replace(at, 10, "COURSE.OBJ");
             return z;
         },
         "an entry is in the archive twice"},
        {"an oversized entry",
         [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e[4].data = std::string(9 << 20, ' '); }); },
         "unpacks to 9437184 bytes, more than 8388608"},
        {"too many entries",
         [&](ToolPack& t) {
             // Five more on top of the five of a pack make the 10 in the message.
             return with(t.Entries(), [](auto& e) {
                 for (const char* name : {"X1", "X2", "X3", "X4", "X5"})
                     e.push_back({name, ""});
             });
         },
         "the archive holds 10 entries"},
        {"an oversized archive", [](ToolPack&) { return std::string((16 << 20) + 1, 'x'); }, "larger than 16777216"},
        {"no manifest", [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e.erase(e.begin()); }); },
         "the archive has no MANIFEST"},
        {"another version",
         [&](ToolPack& t) {
             return with(t.Entries(), [](auto& e) { e[0].data = "kalven course pack 2\ncourse COURSE\n"; });
         },
         "no course pack of this version"},
        {"a name the game refuses",
         [&](ToolPack& t) {
             // Manifest and record both say "..", and the file names follow from it (".." + ".TRN"
             // is "...TRN"), so the name itself is what fails.
             return with(t.Entries(), [](auto& e) {
                 e[0].data = "kalven course pack 1\ncourse ..\nfile ...TRN\nfile ...OBJ\n";
                 e[1].data = "..\nDots\n1\n";
             });
         },
         "course file name '..' is refused"},
        {"a record of two lines",
         [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e[1].data = "COURSE\nTest course\n"; }); },
         "the record holds 2 lines, not 3"},
        {"a seed that is no number",
         [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e[1].data = "COURSE\nTest course\nseven\n"; }); },
         "the seed of COURSE is no decimal number"},
        {"the manifest and the record apart",
         [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e[1].data = "OTHER\nTest course\n1\n"; }); },
         "the manifest names course 'COURSE', the record 'OTHER'"},
        {"another course's file",
         [&](ToolPack& t) {
             // In the manifest and in the archive alike, so the refusal is about the file's name
             // and not about a mismatch.
             return with(t.Entries(), [](auto& e) {
                 e[0].data += "file levels2\n";
                 e.push_back({"levels2", "x\n"});
             });
         },
         "the manifest names 'levels2', which is none of"},
        {"an entry the manifest leaves out",
         [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e.push_back({"OBJECTS", "EOF\n"}); }); },
         "entry 'OBJECTS' is not named in the manifest"},
        {"no object file",
         [&](ToolPack& t) {
             // Entry and manifest line go together; the next case drops the entry alone and gets
             // another message.
             return with(t.Entries(), [](auto& e) {
                 e.pop_back();
                 e[0].data = "kalven course pack 1\ncourse COURSE\nfile COURSE.TRN\nfile COURSE.COL\n";
             });
         },
         "the manifest does not name COURSE.OBJ"},
        {"a named file missing",
         [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e.pop_back(); }); },
         "the manifest names COURSE.OBJ, the archive lacks it"},
        {"a NUL byte", [&](ToolPack& t) { return with(t.Entries(), [](auto& e) { e[4].data += '\0'; }); },
         "COURSE.OBJ holds a NUL byte"},
    };
    Pack();
    // Another course in the list, so that a changed or rewritten list would show in the snapshot.
    Write("game/levels", "A\nFirst\n1\n");
    const auto before = Snapshot(game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("hostile.zip", c.make(*this));
        EXPECT_EQ(Run("install hostile.zip --dir game"), 1) << out;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(Snapshot(game), before);
        // The page's reader refuses it in the same words.
        CoursePack pack;
        std::string problem;
        EXPECT_FALSE(ReadPackWith(ReadZipArchive, Read("hostile.zip"), pack, problem));
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
    // The untouched entries make a pack that installs.
    Write("hostile.zip", Zip(Entries()));
    // Shows that the cases fail by their changes and not by something in Entries().
    EXPECT_EQ(Run("install hostile.zip --dir game"), 0) << err;
}

TEST_F(ToolPack, BadArgumentsExitTwo)
{
    // COURSE.TRN is a file, so neither it nor a path below it can be a game directory. These are
    // wrong arguments and exit with 2; a course or an archive that is missing or of the wrong kind
    // exits with 1 below.
    for (const char* c : {"pack", "pack COURSE", "pack COURSE -o", "pack COURSE OTHER -o x.zip", "install",
                          "install a.zip b.zip", "install a.zip --dir", "install a.zip --dir COURSE.TRN",
                          "install a.zip --dir COURSE.TRN/sub", "install a.zip --data-dir nowhere",
                          "install a.zip --force"}) {
        EXPECT_EQ(Run(c), 2) << c;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c << ": " << err;
    }
    EXPECT_EQ(Run("pack NOWHERE -o x.zip"), 1);
    EXPECT_FALSE(fs::exists(dir / "x.zip"));
    EXPECT_EQ(Run("install nowhere.zip"), 1);
    // Nobody writes to this FIFO, and a plain open for reading would wait for a writer, so the
    // tool must refuse it by its type.
    ASSERT_EQ(mkfifo((dir / "fifo.zip").c_str(), 0600), 0);
    EXPECT_EQ(Run("install fifo.zip --dir game"), 1);
    EXPECT_NE(err.find("fifo.zip is no regular file"), std::string::npos) << err;
}

}  // namespace
