/*
 * Gives a course version an id derived from a text of the course name, its seed and each file's
 * name, size and hash. PeekVersion takes these from the head of a recording, LocalVersion from the
 * installed course; both end in VersionOf, so the same values in the same file order give the same
 * id.
 */
#include "online/course_version.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "replay/flight_recorder.h"
#include "main/levels.h"
#include "online/sha256.h"

CCourseVersion VersionOf(const std::string& course, uint32_t seed,
                         const std::vector<CFlightRecording::CourseFile>& files)
{
    CCourseVersion v;
    v.course = course;
    char line[200];
    snprintf(line, sizeof line, "course %s %" PRIu32 "\n", course.c_str(), seed);
    v.text = line;
    for (const auto& f : files) {
        // The text is what gets hashed, so any change to its format or to the file order changes
        // the ids. The hash is padded to 16 digits: 0x1f is written as 0x000000000000001f.
        snprintf(line, sizeof line, "file %s %" PRIu64 " 0x%016" PRIx64 "\n", f.name.c_str(), f.size, f.hash);
        v.text += line;
    }
    v.id = Sha256Hex(v.text).substr(0, 16);
    return v;
}

bool PeekVersion(std::string_view rec, CCourseVersion& v, std::string& problem)
{
    std::string course;
    uint32_t seed = 0;
    bool haveCourse = false;
    std::vector<CFlightRecording::CourseFile> files;
    size_t at = 0;
    for (;;) {
        const size_t end = rec.find('\n', at);
        if (end == std::string_view::npos)
            break;
        const std::string line(rec.substr(at, end - at));
        at = end + 1;
        // Parsing stops at the data line, so nothing behind it can be taken for a course or file
        // line.
        if (line.starts_with("data "))
            break;
        char name[64];
        unsigned long long a = 0, b = 0;
        // The width 63 leaves room in name for the terminator.
        if (line.starts_with("course ") && sscanf(line.c_str(), "course %63s %llu", name, &a) == 2) {
            course = name;
            seed = static_cast<uint32_t>(a);
            haveCourse = true;
        } else if (line.starts_with("file ") && sscanf(line.c_str(), "file %63s %llu %llx", name, &a, &b) == 3) {
            files.push_back({name, a, b});
        }
    }
    // On failure v is left as the caller passed it.
    if (!haveCourse || files.empty()) {
        problem = "no flight recording (no course named before its data)";
        return false;
    }
    v = VersionOf(course, seed, files);
    return true;
}

bool LocalVersion(int index, CCourseVersion& v)
{
    CFlightRecording r;
    // The index is checked first because it then selects from the level arrays.
    if (index < 0 || index >= levels || !NoteCourseFiles(r, levfnames[index]))
        return false;
    v = VersionOf(levfnames[index], levrandom[index], r.files);
    return true;
}
