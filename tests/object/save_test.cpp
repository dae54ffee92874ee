// Writing the world back: exact format, players left out, order reversed by every save
// and read, and a failed save that leaves the old file as it was.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/object/object_util.h"

namespace {

using objtest::Blocks;
using objtest::CountObjects;
using objtest::Slurp;
using objtest::Spill;
using objtest::WorldFileTest;

// A shape of one look whose first and last vertices make a gate opening.
CBRep* ShapeFor(const std::string& name, int goal = -1)
{
    // The shape takes the same road as a real one: its text goes to a temporary file,
    // ReadWholeFile adds it to the shape list and GetBRep finds it by name. With goal left at -1
    // the GOAL block is missing and the shape makes no gate.
    std::string text = "BREP\nNAME:" + name + "\n";
    if (goal >= 0)
        text += "GOAL\n" + std::to_string(goal) + ",0\n";
    text += "LOOKS:1\nVERTICES:2\n-1,0,2\n1,0,0\nPOLYS:0\nEOF\n";
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kalven-shape-" + std::to_string(getpid())))
            .string();
    Spill(path, text);
    EXPECT_EQ(ReadWholeFile(path.c_str()), WorldRead::Ok);
    std::filesystem::remove(path);
    return GetBRep(name.c_str());
}

CObject* Place(CBRep* shape, const CVector& at, int player = 0)
{
    // Sets by hand what reading an OBJECT block would set, so a test can also place players and
    // objects without a shape. AddObject puts the object at the head, so the one placed last is
    // first in the list; from then on RemoveAllObject destroys it.
    CObject* o = new CObject;
    o->brep = shape;
    o->m_pCurLook = shape ? shape->m_pLookList : nullptr;
    o->m_vPosition = at;
    o->m_bIsPlayer = player;
    AddObject(o);
    return o;
}

std::vector<std::string> Files(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(WorldFileTest, SaveWritesNonPlayersHeadFirstInTheExactFormat)
{
    CBRep* a = ShapeFor("saveA");
    CBRep* b = ShapeFor("saveB");
    CObject* oa = Place(a, CVector(1.5f, -2, 0.25f));
    // The columns are written as lines in the order c1, c2, c3, so this c2 must appear as -1,0,0
    // on the last line but one of A's block.
    oa->m_mSystem = CMatrix(CVector(0, 1, 0), CVector(-1, 0, 0), CVector(0, 0, 1));
    // Six decimals are written: 0.1f comes out as 0.100000, and -0.0000004 rounds to zero but
    // keeps its sign.
    Place(b, CVector(100000, 0.1f, -0.0000004f));
    Place(a, CVector(7, 7, 7), 1);  // two players at the head, as the flight loop puts them
    Place(b, CVector(8, 8, 8), 1);
    Place(nullptr, CVector(9, 9, 9));  // no shape, no name to write
    ASSERT_TRUE(SaveWholeFile(Path("S.OBJ").c_str()));
    EXPECT_EQ(Slurp(Path("S.OBJ")),
              "OBJECT\nUSE:saveB\n100000.000000,0.100000,-0.000000\n"
              "1.000000,0.000000,0.000000\n0.000000,1.000000,0.000000\n"
              "0.000000,0.000000,1.000000\n"
              "OBJECT\nUSE:saveA\n1.500000,-2.000000,0.250000\n"
              "0.000000,1.000000,0.000000\n-1.000000,0.000000,0.000000\n"
              "0.000000,0.000000,1.000000\n"
              "EOF\n");
    // Read back into an emptied world: A, written last, is now the head.
    RemoveAllObject();
    ASSERT_EQ(ReadWholeFile(Path("S.OBJ").c_str()), WorldRead::Ok);
    ASSERT_EQ(CountObjects(), 2);
    EXPECT_EQ(pGameWorld->brep, a);
    EXPECT_EQ(pGameWorld->m_mSystem.c2.X, -1.0f);
    EXPECT_EQ(pGameWorld->m_pLink->brep, b);
    // Negative zero equals zero in a comparison, so the sign read back has to be tested on its
    // own.
    EXPECT_EQ(std::signbit(pGameWorld->m_pLink->m_vPosition.Z), true);
    EXPECT_EQ(Files(dir), std::vector<std::string>{"S.OBJ"});  // no temporary file left
}

TEST_F(WorldFileTest, EmptyWorldSavesOnlyEof)
{
    Spill(Path("E.OBJ"), "old contents\n");
    ASSERT_TRUE(SaveWholeFile(Path("E.OBJ").c_str()));
    EXPECT_EQ(Slurp(Path("E.OBJ")), "EOF\n");
}

TEST_F(WorldFileTest, EverySaveAndReadReversesTheObjectsByteForByte)
{
    CBRep* shapes[] = {ShapeFor("rtA"), ShapeFor("rtB"), ShapeFor("rtGate", 5)};
    uint32_t rng = 777;
    // A fixed seed gives the same numbers in every run. The top 24 bits fit a float exactly, and
    // the scales spread the results from values that print as zero up to about 15 million, where a
    // float has no decimals left.
    auto value = [&rng] {
        rng = rng * 1664525u + 1013904223u;
        const float unit = static_cast<float>(rng >> 8) / 16777216.0f - 0.5f;  // -0.5 to 0.5
        const float scales[] = {1e-7f, 0.001f, 1, 3.3f, 511, 1e5f, 3e7f};
        return unit * scales[(rng >> 4) % 7];
    };
    for (int i = 0; i < 40; ++i) {
        CObject* o = Place(shapes[i % 3], CVector(value(), value(), value()));
        o->m_mSystem = CMatrix(CVector(value(), value(), value()),
                               CVector(value(), value(), value()), CVector(0.1f, -0.0f, 1));
    }
    ASSERT_TRUE(SaveWholeFile(Path("R1.OBJ").c_str()));
    const std::string first = Slurp(Path("R1.OBJ"));
    RemoveAllObject();
    ASSERT_EQ(ReadWholeFile(Path("R1.OBJ").c_str()), WorldRead::Ok);
    // i % 3 is 2 for i = 2, 5 and so on up to 38, which makes 13 objects of the gate shape.
    EXPECT_EQ(objtest::Gates().size(), 13u);  // gates are rebuilt from the shapes
    ASSERT_TRUE(SaveWholeFile(Path("R2.OBJ").c_str()));
    const std::string second = Slurp(Path("R2.OBJ"));

    // The first file lists objects 39 down to 0; reading adds each at the head, so the second
    // lists 0 up to 39. Texts are compared, not floats: the first save may round a value, but what
    // it wrote must print the same again after being read.
    std::vector<std::string> reversed = Blocks(first);
    ASSERT_EQ(reversed.size(), 40u);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Blocks(second), reversed);
    EXPECT_EQ(second.substr(second.size() - 4), "EOF\n");

    RemoveAllObject();  // and once more: back to the first order
    ASSERT_EQ(ReadWholeFile(Path("R2.OBJ").c_str()), WorldRead::Ok);
    ASSERT_TRUE(SaveWholeFile(Path("R3.OBJ").c_str()));
    EXPECT_EQ(Slurp(Path("R3.OBJ")), first);
}

TEST_F(WorldFileTest, FailedSaveLeavesTheOldFile)
{
    // One way to make a save fail. undo is also run when arrange returns false, since arrange may
    // have changed something before it found out.
    struct Failure {
        const char* what;
        std::function<bool()> arrange;  // false: this machine cannot make it fail
        std::function<void()> undo;
    };
    const std::string target = Path("K.OBJ");
    // Below, the soft limits are lowered and the hard ones kept, so that an ordinary process may
    // raise them again in undo.
    rlimit saved_files{}, saved_size{};
    getrlimit(RLIMIT_NOFILE, &saved_files);
    getrlimit(RLIMIT_FSIZE, &saved_size);
    const Failure failures[] = {
        {"neither directory nor file writable",
         [this, &target] {
             // With both locked, neither writing the target in place nor making a new file beside
             // it can work.
             chmod(target.c_str(), 0444);
             chmod(dir.c_str(), 0555);
             const std::string probe = Path("probe");
             FILE* f = fopen(probe.c_str(), "w");  // root writes anyway
             if (f) {
                 fclose(f);
                 unlink(probe.c_str());
             }
             return f == nullptr;
         },
         [this, &target] {
             chmod(dir.c_str(), 0755);
             chmod(target.c_str(), 0644);
         }},
        {"no file can be opened",
         [&saved_files] {
             rlimit none{3, saved_files.rlim_max};  // only standard input, output and error
             return setrlimit(RLIMIT_NOFILE, &none) == 0;
         },
         [&saved_files] { setrlimit(RLIMIT_NOFILE, &saved_files); }},
        {"the disk fills up while writing",
         [&saved_size] {
             signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
             rlimit tiny{40, saved_size.rlim_max};
             return setrlimit(RLIMIT_FSIZE, &tiny) == 0;
         },
         [&saved_size] {
             setrlimit(RLIMIT_FSIZE, &saved_size);
             signal(SIGXFSZ, SIG_DFL);
         }},
    };
    CBRep* shape = ShapeFor("keep");
    for (int i = 0; i < 5; ++i)
        Place(shape, CVector(static_cast<float>(i), 0, 0));
    // These numbers have no decimals, so a save of the present world could not produce this text.
    const std::string old = "OBJECT\nUSE:keep\n1,2,3\n1,0,0\n0,1,0\n0,0,1\nEOF\n";
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        Spill(target, old);
        if (!f.arrange()) {
            f.undo();
            std::printf("(skipped: %s cannot be arranged here)\n", f.what);
            continue;
        }
        const bool saved = SaveWholeFile(target.c_str());
        // Undone before the checks, because Slurp and Files must open things themselves and the
        // test's own output may go to a file under the same size limit.
        f.undo();
        EXPECT_FALSE(saved);
        EXPECT_EQ(Slurp(target), old);
        EXPECT_EQ(Files(dir), std::vector<std::string>{"K.OBJ"});
    }
    // A directory that does not exist: nothing written, nothing created.
    EXPECT_FALSE(SaveWholeFile(Path("none/K.OBJ").c_str()));
    EXPECT_EQ(Files(dir), std::vector<std::string>{"K.OBJ"});
}

}  // namespace
