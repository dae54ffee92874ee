// The page's import of a course pack ("kalven-tool pack" zips): read and checked as
// kalven-tool install reads a pack, through the same checks (with the zip reader of
// pack/, the page having no libzip), and installed into the game directory as install
// installs it over shipped data: its record into "levels.installed", after the shipped
// courses, which stay in the menu.
#include <emscripten.h>

#include <string>

#include "pack/course_pack.h"
#include "pack/install.h"
#include "pack/textfile.h"
#include "pack/zip_read.h"
#include "platform/files.h"

namespace {

std::string answer;  // read by the page before its next call

}  // namespace

extern "C" {

// The pack the page put at /tmp/kalven-pack.zip installed into the game directory (the
// working directory), replacing a listed course's files or seed only when `replace`.
// The answer's lines: "installed\tNAME\tTITLE", "refused\tPROBLEM" or, for a refusal
// that replacing lifts, "ask\tPROBLEM"; then "wrote\tFILE" for every file written.
EMSCRIPTEN_KEEPALIVE const char* KalvenInstallPack(int replace)
{
    std::string archive, problem;
    CoursePack pack;
    InstallOutcome outcome;
    if (!ReadFileBytes("/tmp/kalven-pack.zip", MAX_PACK_BYTES, archive, problem) ||
        !ReadPackWith(ReadZipArchive, archive, pack, problem)) {
        answer = "refused\t" + problem + "\n";
    } else if (!InstallPack(pack, {".", dataDirectory, false, false}, replace != 0, outcome)) {
        answer = (outcome.replaceHint.empty() ? "refused\t" : "ask\t") + outcome.problem + "\n";
    } else {
        answer = "installed\t" + pack.name + "\t" + pack.title + "\n";
        for (const std::string& f : outcome.written)
            answer += "wrote\t" + f + "\n";
        if (outcome.listWritten)
            answer += "wrote\t" + outcome.listFile + "\n";
    }
    return answer.c_str();
}

}  // extern "C"
