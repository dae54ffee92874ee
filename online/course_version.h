// A course version: what a flight depends on, the course's name and seed and the size and
// hash of each of its files, exactly as a recording names them. Its id, a hash of that,
// names the version's table in the online hall of fame and its files on the server.
#pragma once

#include <string>
#include <string_view>

#include "replay/flight_file.h"

struct CCourseVersion {
    std::string text;  // "course NAME SEED\n" and a "file NAME SIZE 0xHASH\n" line for each file
    std::string id;    // the first 16 hex digits of the text's SHA-256
    std::string course;
};

// The version a recording was flown on.
CCourseVersion VersionOf(const std::string& course, uint32_t seed,
                         const std::vector<CFlightRecording::CourseFile>& files);
// Called by the server before a recording is flown: the version from the header lines of
// the recording's bytes alone, nothing unpacked. False with a reason when the header has
// no course line or no file lines before its data line.
bool PeekVersion(std::string_view recording, CCourseVersion& v, std::string& problem);
// Called by the tool in a game directory with the course list read: the version of course
// `index` of the list as the files here (over the data directory) hold it. False when a
// course file is missing.
bool LocalVersion(int index, CCourseVersion& v);
