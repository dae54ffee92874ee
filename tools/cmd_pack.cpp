// kalven-tool pack: a course's files and its record of the course list as one archive.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/replace_file.h"
#include "tools/args.h"
#include "pack/courselist.h"
#include "pack/textfile.h"
#include "tools/pack.h"
#include "tools/place.h"
#include "tools/tool.h"

namespace {

// Builds an archive from one course of a data directory. RunPack takes its options out of a copy
// of the arguments, finds the course's record in the list, reads the files into a CoursePack and
// has the archive built whole in memory. The output file is opened only after that, so a missing
// record or file is reported before anything is written to it. Wrong arguments end in UsageError,
// later failures in Fail with status 1.
constexpr const char* NAME = "pack";

int Fail(const std::string& problem)
{
    fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
    return 1;
}

int RunPack(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string out, problem, course;
    CoursePlace place;
    if (!TakePlaceOptions(args, place, problem))
        return UsageError(NAME, problem);
    const bool haveOut = TakeOption(args, "-o", out);
    if (!TakeCourseName(args, {"-o"}, course, problem))
        return UsageError(NAME, problem);
    if (!haveOut)
        return UsageError(NAME, "missing -o FILE.zip");
    if (!EnterCoursePlace(place, {&out}, problem))
        return Fail(problem);

    CourseList list;
    if (!ReadCourseList(CourseListPath(course), list, problem))
        return Fail(problem);
    const int record = FindRecord(list, course);
    // A negative result must be caught before it is used as an index: -1 would ask for lines[-2]
    // below.
    if (record < 0)
        return Fail("course '" + Shown(course) + "' is not in " + CourseListsText());
    // The list is flat, three lines to a record: record 2 has its title in lines[7] and its seed
    // in lines[8]. lines[6] is not read, as the name comes from the argument.
    CoursePack pack{course, list.lines[3 * record + 1], list.lines[3 * record + 2], {}};
    for (const char* ext : {".TRN", ".COL", ".OBJ"}) {
        const std::string file = CourseFilePath(course + ext);
        ZipEntry e{course + ext, ""};
        std::error_code ec;
        // Only .COL is asked about first; .TRN and .OBJ go straight to ReadFileBytes. The
        // error_code form keeps exists from throwing.
        if (std::string(ext) == ".COL" && !std::filesystem::exists(file, ec))
            continue;  // a course may go without colours of its own
        if (!ReadFileBytes(file, MAX_PACK_ENTRY_BYTES, e.data, problem))
            return Fail(problem);
        if (e.data.find('\0') != std::string::npos)
            return Fail(file + " holds a NUL byte: no course file");
        pack.files.push_back(std::move(e));
    }
    std::string archive;
    if (!WritePack(pack, archive, problem))
        return Fail(problem);
    CReplaceFile file(out, true);
    // The order counts: File() is used only when the file is Ok, and Commit is reached only when
    // fwrite took every byte.
    if (!file.Ok() || fwrite(archive.data(), 1, archive.size(), file.File()) != archive.size() || !file.Commit())
        return Fail("cannot write " + out + (file.Error().empty() ? "" : ": " + file.Error()));
    printf("wrote %s: course %s (\"%s\", seed %s) with", out.c_str(), course.c_str(), pack.title.c_str(),
           pack.seed.c_str());
    for (const ZipEntry& e : pack.files)
        printf(" %s", e.name.c_str());
    printf("\n");
    return 0;
}

const ToolCommand packCommand(
    "pack", "pack COURSE -o FILE.zip [--game-dir DIR] [--data-dir DIR]",
    "In a data directory: writes COURSE's files (COURSE.TRN, COURSE.OBJ and COURSE.COL if\n"
    "there is one) and its record of the course list \"levels\" into the course pack\n"
    "FILE.zip, a zip archive with a small manifest, for \"kalven-tool install\" to add to\n"
    "another game directory. The hall of fame COURSE.HI stays behind. Run \"kalven-tool\n"
    "check COURSE --strict\" first: the pack takes the files as they are.",
    RunPack);

}  // namespace
