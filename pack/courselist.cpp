#include "pack/courselist.h"

#include "pack/textfile.h"

namespace {

constexpr size_t MAX_LIST_BYTES = 1 << 20;
constexpr size_t LIMITS[3] = {18, 48, 18};  // name, title, seed: the game's buffers less the line end

// Lines at the end that hold nothing: the game's reader drops them as an unfinished record.
size_t WholeLines(const CourseList& list)
{
    // Only counts: the empty lines stay in the list, so its text still has them.
    size_t n = list.lines.size();
    while (n > 0 && list.lines[n - 1].empty())
        --n;
    return n;
}

}  // namespace

bool ReadCourseList(const std::string& path, CourseList& list, std::string& problem)
{
    list = CourseList{};
    std::string text;
    if (!ReadFileBytes(path, MAX_LIST_BYTES, text, problem))
        return false;
    if (text.find('\0') != std::string::npos) {
        problem = path + " holds a NUL byte: no course list";
        return false;
    }
    // "A\r\nB" gives the lines "A" and "B" with the ends "\r\n" and "". A '\r' not directly before
    // the line's end stays in the line.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        size_t stop = end;
        if (stop > at && text[stop - 1] == '\r')
            --stop;
        list.lines.push_back(text.substr(at, stop - at));
        list.ends.push_back(last ? text.substr(stop, end - stop) : text.substr(stop, end + 1 - stop));
        at = end + 1;
    }
    const size_t whole = WholeLines(list);
    for (size_t i = 0; i < whole; ++i) {
        if (list.lines[i].size() > LIMITS[i % 3]) {
            problem = path + ":" + std::to_string(i + 1) + ": line longer than " + std::to_string(LIMITS[i % 3]) +
                      " characters: the game reads the records after it out of step; mend the list first";
            return false;
        }
    }
    if (whole % 3 != 0) {
        // Names the first line of the unfinished record: with 8 lines, 8 - 2 + 1 = 7.
        problem = path + ":" + std::to_string(whole - whole % 3 + 1) +
                  ": the list ends inside a record (a record is three lines: file name, title, seed)";
        return false;
    }
    return true;
}

int FindRecord(const CourseList& list, const std::string& name)
{
    // Steps over whole records, so a title or seed equal to the name is not taken for it.
    for (size_t i = 0; i < WholeLines(list); i += 3)
        if (list.lines[i] == name)
            return static_cast<int>(i / 3);
    return -1;
}

int RecordCount(const CourseList& list)
{
    return static_cast<int>(WholeLines(list) / 3);
}

// The lengths are not checked here; the caller must pass values within the limits.
void SetRecord(CourseList& list, const std::string& name, const std::string& title, const std::string& seed)
{
    const int at = FindRecord(list, name);
    if (at >= 0) {
        list.lines[3 * at + 1] = title;
        list.lines[3 * at + 2] = seed;
        return;
    }
    const size_t whole = WholeLines(list);
    // Empty last lines are dropped, or the new record would start after them and be out of step.
    list.lines.resize(whole);
    list.ends.resize(whole);
    const std::string eol = whole > 0 && list.ends[0] == "\r\n" ? "\r\n" : "\n";
    // Without an end on the old last line, the new name would be joined to the seed before it.
    if (whole > 0 && list.ends.back().empty())
        list.ends.back() = eol;
    for (const std::string& l : {name, title, seed}) {
        list.lines.push_back(l);
        list.ends.push_back(eol);
    }
}

std::string CourseListText(const CourseList& list)
{
    std::string text;
    for (size_t i = 0; i < list.lines.size(); ++i)
        text += list.lines[i] + list.ends[i];
    return text;
}
