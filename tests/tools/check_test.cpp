// kalven-tool check: the test course passes, and each fault put into a copy is reported
// with its file and line.
#include <functional>

#include "tests/tools/course_fixture.h"

namespace {

class ToolCheck : public ToolCourse {
public:  // the fault table's lambdas reach in
    // The 1-based line of the first line of a course file that contains `text`.
    int LineOf(const std::string& name, const std::string& text) const
    {
        // Reads the file as it stands now, so a text put in by a fault is found only after that
        // fault has been applied.
        std::istringstream in(Read(name));
        std::string l;
        for (int n = 1; std::getline(in, l); ++n)
            if (l.find(text) != std::string::npos)
                return n;
        // Records the failure without leaving the function, which the fatal macros cannot do here
        // because it returns a value; the -1 then makes a place that no report line has.
        ADD_FAILURE() << text << " not in " << name;
        return -1;
    }
};

TEST_F(ToolCheck, TheTestCoursePasses)
{
    // The untouched course has to pass, or the faults below would prove nothing about the changes
    // that cause them.
    EXPECT_EQ(Run("check COURSE"), 0) << out;
    EXPECT_EQ(out, "COURSE: no problems\n");
}

TEST_F(ToolCheck, EachFaultIsReportedWithFileAndLine)
{
    struct Case {
        const char* what;
        std::function<void(ToolCheck&)> breakIt;
        // A function rather than a fixed string, because some line numbers are looked up in the
        // file after the fault is in it.
        std::function<std::string(ToolCheck&)> where;  // "FILE:LINE:" expected at a line start
    };
    const Case cases[] = {
        {"missing TRN", [](ToolCheck& t) { std::filesystem::remove(t.dir / "COURSE.TRN"); },
         [](ToolCheck&) { return std::string("COURSE.TRN:0:"); }},
        {"unsorted control points", [](ToolCheck& t) { t.Edit("COURSE.TRN", "0 60\n", "500 60\n200 100\n"); },
         [](ToolCheck&) { return std::string("COURSE.TRN:5:"); }},
        {"final height beyond 1023", [](ToolCheck& t) { t.Edit("COURSE.TRN", "1023 260", "1023 1100"); },
         [](ToolCheck&) { return std::string("COURSE.TRN:5:"); }},
        {"short header", [](ToolCheck& t) { t.Write("COURSE.TRN", "10 1\n0 100 100\n"); },
         [](ToolCheck&) { return std::string("COURSE.TRN:2:"); }},
        {"LIGHTREFLECTION 0", [](ToolCheck& t) { t.Edit("COURSE.TRN", "10 1", "0 1"); },
         [](ToolCheck&) { return std::string("COURSE.TRN:1:"); }},
        {"no control point", [](ToolCheck& t) { t.Edit("COURSE.TRN", "0 60\n1023 260\n", ""); },
         [](ToolCheck&) { return std::string("COURSE.TRN:"); }},
        {"unknown shape", [](ToolCheck& t) { t.Edit("COURSE.OBJ", "USE:tower", "USE:castle"); },
         [](ToolCheck& t) { return "COURSE.OBJ:" + std::to_string(t.LineOf("COURSE.OBJ", "USE:castle")) + ":"; }},
        {"duplicate gate number", [](ToolCheck& t) { t.Edit("COURSE.OBJ", "USE:gate2", "USE:gate1"); },
         [](ToolCheck&) { return std::string("COURSE.OBJ:9:"); }},
        {"gate under the ground",
         [](ToolCheck& t) { t.Edit("COURSE.OBJ", "0.000000,-40.000000,10.500000", "0.000000,-40.000000,7.000000"); },
         [](ToolCheck&) { return std::string("COURSE.OBJ:3:"); }},
        {"bad colour line", [](ToolCheck& t) { t.Write("COURSE.COL", t.Read("COURSE.COL") + ">80:1,2\n"); },
         [](ToolCheck&) { return std::string("COURSE.COL:3:"); }},
        {"colour index beyond 255", [](ToolCheck& t) { t.Edit("COURSE.COL", "72:25", "272:25"); },
         [](ToolCheck&) { return std::string("COURSE.COL:1:"); }},
        {"object file cut before EOF", [](ToolCheck& t) { t.Edit("COURSE.OBJ", "EOF\n", ""); },
         [](ToolCheck&) { return std::string("COURSE.OBJ:"); }},
        {"no gate", [](ToolCheck& t) { t.Write("COURSE.OBJ", "EOF\n"); },
         [](ToolCheck&) { return std::string("COURSE.OBJ:0:"); }},
        {"finish gate not the last", [](ToolCheck& t) { t.Edit("OBJECTS", "GOAL\n3,1", "GOAL\n0,1"); },
         [](ToolCheck&) { return std::string("COURSE.OBJ:15:"); }},
        {"no finish gate", [](ToolCheck& t) { t.Edit("OBJECTS", "GOAL\n3,1", "GOAL\n3,0"); },
         [](ToolCheck&) { return std::string("COURSE.OBJ:0:"); }},
        {"refused polygon in the shape library",
         [](ToolCheck& t) { t.Edit("OBJECTS", "POLYPOINTS:4\n0\n", "POLYPOINTS:4\n99\n"); },
         [](ToolCheck& t) { return "OBJECTS:" + std::to_string(t.LineOf("OBJECTS", "99")) + ":"; }},
        {"no glider2", [](ToolCheck& t) { t.Edit("OBJECTS", "NAME:glider2", "NAME:glider3"); },
         [](ToolCheck&) { return std::string("OBJECTS:0:"); }},
        {"course not listed", [](ToolCheck& t) { t.Write("levels", "OTHER\nOther course\n1\n"); },
         [](ToolCheck&) { return std::string("levels:0:"); }},
        {"seed not a number", [](ToolCheck& t) { t.Edit("levels", "12345", "twelve"); },
         [](ToolCheck&) { return std::string("levels:3:"); }},
        {"ground above a start height, one of the three",
         [](ToolCheck& t) {  // the origin (raw height 505) in a narrow valley
             // The walls rise from 60 to 400 within 30 raw steps on either side of 505, so a start
             // a little away from the origin is already under the slope, although the origin
             // itself lies low.
             t.Write("COURSE.TRN", "10 1\n0 100 100 80 70 50 70 100\n0 6 4 5 6 6 5 6\n475 400\n505 60\n535 400\n");
         },
         [](ToolCheck&) { return std::string("COURSE.TRN:0: the ground under player one's start in two-player flights"); }},
        {"file name line too long",
         [](ToolCheck& t) { t.Write("levels", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\nx\n1\nCOURSE\nTest course\n12345\n"); },
         [](ToolCheck&) { return std::string("levels:1:"); }},
        {"byte-order mark",
         [](ToolCheck& t) { t.Write("levels", "\xEF\xBB\xBFOTHER\nOther\n1\nCOURSE\nTest course\n12345\n"); },
         [](ToolCheck&) { return std::string("levels:1: file name starts with a byte-order mark"); }},
        {"carriage returns only",
         [](ToolCheck& t) { t.Write("levels", "OTHER\rOther\r1\rCOURSE\nTest course\n12345\n"); },
         [](ToolCheck&) { return std::string("levels:1: carriage return without a line feed"); }},
        {"directory for the TRN",
         [](ToolCheck& t) {
             // The file has to be removed before a directory can take its name. The path then
             // exists but cannot be read as a file, which is a different fault from the missing
             // TRN.
             std::filesystem::remove(t.dir / "COURSE.TRN");
             std::filesystem::create_directory(t.dir / "COURSE.TRN");
         },
         [](ToolCheck&) { return std::string("COURSE.TRN:0: is not a regular file"); }},
        {"refused records count toward the twenty",
         [](ToolCheck& t) {
             std::string list;
             for (int i = 0; i < 20; ++i)
                 list += "../x\nRefused\n1\n";
             t.Write("levels", list + "COURSE\nTest course\n12345\n");
         },
         [](ToolCheck&) { return std::string("levels:61: course 'COURSE' is record 21"); }},
    };
    for (const Case& c : cases) {
        // Starts from a fresh copy, so that the faults do not pile up from case to case; the copy
        // below would also fail on files that are still there.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(KALVEN_TEST_DATA "/course", dir, std::filesystem::copy_options::recursive);
        c.breakIt(*this);
        // Must follow breakIt: "USE:castle", for one, is not in the file before the edit.
        const std::string where = c.where(*this);
        // Status 1 means that problems were found; it differs from the 2 of a wrong command line.
        EXPECT_EQ(Run("check COURSE"), 1) << c.what << "\n" << out;
        // Accepts the place at the start of the output or right after a line break, so a mention
        // in the middle of a message does not count.
        EXPECT_TRUE(out.rfind(where, 0) == 0 || out.find("\n" + where) != std::string::npos)
            << c.what << ": no " << where << " in\n" << out;
        // The blank after the colon tells the closing summary from places such as "COURSE.TRN:0:".
        EXPECT_NE(out.find("COURSE: "), std::string::npos) << c.what;
    }
}

TEST_F(ToolCheck, ProblemsOfAFileStopAtTwoHundredWithACount)
{
    // One line of 40,000 characters: 2,000 pieces, every third record out of step.
    Write("levels", std::string(40000, 'A') + "\nCOURSE\nTest course\n12345\n");
    EXPECT_EQ(Run("check COURSE"), 1);
    // A little above two hundred, which leaves room for the line with the count, the summary and a
    // few problems of other files.
    EXPECT_LE(std::count(out.begin(), out.end(), '\n'), 210) << out.substr(0, 400);
    // A blank instead of a line number after the name: this is the line that counts the rest of
    // the file's problems.
    EXPECT_NE(out.find("\nlevels: "), std::string::npos) << out.substr(out.size() - 400);
    EXPECT_NE(out.find(" more problems not shown\n"), std::string::npos) << out.substr(out.size() - 400);
}

TEST_F(ToolCheck, GatesFarOutsideTheMapAreHandledSafely)
{
    // Under the sanitizer build a float-to-integer overflow ends the tool with a report.
    Edit("COURSE.OBJ", "0.000000,-40.000000,10.500000", "1000000000000000000000000000000.0,0,10");
    // Three subcommands that have to cope with the same far gate; one second of flight is enough
    // for that and keeps the test short.
    for (const char* args : {"check COURSE --strict", "preview COURSE -o p.png", "fly COURSE --max-seconds 1"}) {
        const int status = Run(args);
        // Whether the course passes is left open here. A program ended by a signal gives neither 0
        // nor 1.
        EXPECT_TRUE(status == 0 || status == 1) << args << ": " << status;
        // The sanitizer can print its report and let the program go on, so the status alone would
        // not show it.
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << args << ": " << err;
    }
}

TEST_F(ToolCheck, AHeaderOneNumberShortIsNamedFirst)
{
    Edit("COURSE.TRN", "0 6 4 5 6 6 5 6\n", "0 6 4 5 6 6 5\n");
    EXPECT_EQ(Run("check COURSE"), 1);
    // Position 0 means that this message opens the output, ahead of any problem that follows from
    // the short header.
    EXPECT_EQ(out.rfind("COURSE.TRN:3: 7 of the 8 numbers steepveg[0..7]: the header is one number short", 0), 0u)
        << out;
}

TEST_F(ToolCheck, OutsideADataDirectoryTheColoursStayBlack)
{
    // Nothing else in the copy is changed, so the missing colour file is what makes the check
    // fail.
    std::filesystem::remove(dir / "COLORS");
    EXPECT_EQ(Run("check COURSE"), 1);
    EXPECT_NE(out.find("COLORS:0: cannot be opened: every colour stays black"), std::string::npos) << out;
}

TEST_F(ToolCheck, BadArgumentsExitTwo)
{
    // The last one has a valid option but no course, so an option must not be taken for the course
    // name.
    for (const char* c : {"check", "check COURSE OTHER", "check --fast COURSE", "check --strict"}) {
        EXPECT_EQ(Run(c), 2) << c;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c << ": " << err;
    }
}

}  // namespace
