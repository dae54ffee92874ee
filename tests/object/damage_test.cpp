// Damaged world files: every cut of a good file, random edits of one, and the program's
// own end when a file stops before its "EOF" line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/object/object_util.h"

namespace {

using objtest::CountObjects;
using objtest::ExpectSaneShapes;
using objtest::ExpectSaneWorld;
using objtest::WorldFileTest;

// Every cut of a good file: what was whole before the cut is kept, nothing half read.
TEST_F(WorldFileTest, EveryTruncationEndsUnexpectedlyAndKeepsWholeBlocks)
{
    const std::string library = objtest::Slurp(objtest::DataFile("library.txt"));
    const std::string course = "OBJECT\nUSE:glider1\n1,2,3\n1,0,0\n0,1,0\n0,0,1\nEOF\n";
    ASSERT_EQ(Read(library, "LIB"), WorldRead::Ok);
    int previous = 0;
    for (size_t cut = 0; cut < course.size(); ++cut) {
        RemoveAllObject();
        const CBRep* before = pBRepList;
        const bool has_eof = course.substr(0, cut).find("\nEOF") != std::string::npos;
        std::string printed;
        EXPECT_EQ(ReadCapturing(course.substr(0, cut), printed),
                  has_eof ? WorldRead::Ok : WorldRead::UnexpectedEnd)
            << cut;
        ExpectSaneShapes(before);
        ExpectSaneWorld();
        EXPECT_GE(CountObjects(), previous);
        previous = CountObjects();
    }
    EXPECT_EQ(previous, 1);
    // Cuts of the library: partly read shapes never join the list. Cut between lines, the
    // gate shape's block is whole only once its last point line "3" is. (A cut inside a
    // line may leave a shorter shape that is whole: "GO" is no GOAL line, and no LOOKS.)
    const size_t gate_end = library.find("\n\nOBJECT");
    for (size_t cut = 0; cut + 4 < library.size(); ++cut) {
        RemoveAllObject();
        const CBRep* before = pBRepList;
        std::string printed;
        EXPECT_EQ(ReadCapturing(library.substr(0, cut), printed, "LIB"),
                  WorldRead::UnexpectedEnd)
            << cut;
        ExpectSaneShapes(before);
        ExpectSaneWorld();
        bool listed = false;
        for (const CBRep* b = pBRepList; b != before; b = b->m_pLink)
            listed = listed || std::string(b->m_sName) == "libgate";
        if (cut > 0 && library[cut - 1] == '\n') {
            EXPECT_EQ(listed, cut >= gate_end) << cut;
        }
    }
}

TEST_F(WorldFileTest, MutatedFilesAreReadSafely)
{
    const std::string base = objtest::Slurp(objtest::DataFile("library.txt"));
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = base.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(base.substr(at, nl - at));
    const std::vector<std::string> hostile = {
        "BREP", "OBJECT", "EOF", "GOAL", "LOOKS:100", "LOOKS:64", "VERTICES:-1",
        "VERTICES:10000", "POLYS:99999", "DEPTH:9", "DEPTH:-7", "POLYPOINTS:2",
        "POLYPOINTS:0", "7", "-3", "2147483647", "1e39,0,0", "", "%", "USE:glider1",
        "USE:libgate", "NAME:" + std::string(120, 'q'), std::string(400, '9'),
        std::string("\0\xff\x80", 3)};
    uint32_t rng = 12345;
    auto next = [&rng](uint32_t n) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % n;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> m = lines;
        for (uint32_t k = 1 + next(4); k > 0 && !m.empty(); --k) {
            const uint32_t at = next(static_cast<uint32_t>(m.size()));
            switch (next(4)) {
            case 0: m.erase(m.begin() + at); break;
            case 1: m.insert(m.begin() + at, m[at]); break;
            case 2: m[at] = hostile[next(static_cast<uint32_t>(hostile.size()))]; break;
            default: m.insert(m.begin() + at, hostile[next(static_cast<uint32_t>(hostile.size()))]);
            }
        }
        std::string text;
        for (const std::string& l : m)
            text += l + "\n";
        RemoveAllObject();
        const CBRep* before = pBRepList;
        std::string printed;
        ReadCapturing(text, printed);
        ExpectSaneShapes(before);
        ExpectSaneWorld();
        if (HasFatalFailure() || HasNonfatalFailure()) {
            ADD_FAILURE() << "round " << round << ":\n" << text;
            return;
        }
    }
}

TEST(WorldFileExit, EndBeforeEofEndsTheProgram)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kalven-trunc-" + std::to_string(getpid())))
            .string();
    objtest::Spill(path, "BREP\nNAME:cut\nLOOKS:1\nVERTICES:3\n0,0,0\n");
    // What the program prints goes to stdout; the death test looks at stderr.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            ReadWholeFileOrExit(path.c_str());
        },
        testing::ExitedWithCode(1), "^Unexpected end of file!\n$");
    objtest::Spill(path, "EOF");
    ReadWholeFileOrExit(path.c_str());  // a whole file, even without a line feed, returns
    std::filesystem::remove(path);
}

}  // namespace
