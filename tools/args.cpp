/*
 * Parses command lines by elimination: the Take functions erase what they recognise from the
 * argument list, so whatever remains at the end is either the course name or a mistake. Options
 * therefore have to be taken before TakeCourseName looks at the rest. The number parsers accept
 * only strings that convert completely, and the checks built on them return false with a message
 * that suits UsageError.
 */
#include "tools/args.h"

#include "platform/files.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Returns 2 so that a command can pass it straight on as its exit code for bad arguments.
int UsageError(const char* command, const std::string& message)
{
    fprintf(stderr, "kalven-tool %s: %s\n", command, message.c_str());
    return 2;
}

bool TakeOption(ToolArgs& args, const std::string& name, std::string& value)
{
    for (size_t i = 0; i < args.size(); ++i) {
        // An option in last place has no value and stays in args, where TakeCourseName can report
        // it. The value is not inspected, so negative numbers work, but a following option name
        // would be swallowed as well. A repeated option loses just its first pair.
        if (args[i] == name && i + 1 < args.size()) {
            value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return true;
        }
    }
    return false;
}

bool TakeFlag(ToolArgs& args, const std::string& name)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            args.erase(args.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

std::vector<std::string> SplitList(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t pos = s.find(sep, start);
        // At the last part pos is npos and the count becomes huge; substr clips it to the end of
        // the string. Empty parts are kept: "a,,b" gives three, and an empty string gives one.
        parts.push_back(s.substr(start, pos - start));
        if (pos == std::string::npos)
            return parts;
        start = pos + 1;
    }
}

bool ParseLong(const std::string& s, long& out)
{
    // Without this check an empty string would pass as 0, since end would already stand on the
    // terminator.
    if (s.empty())
        return false;
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so an old error would
    // otherwise fail a good number.
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    // Trailing characters fail here, but out has been written by then: "12x" leaves 12 in it.
    return errno == 0 && *end == '\0';
}

namespace {

// The whole string as one number of strtof or strtod.
template <typename T>
bool ParseWhole(const std::string& s, T (*convert)(const char*, char**), T& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = convert(s.c_str(), &end);
    // "1e999" fails through errno, whereas "inf" and "nan" convert without error; callers that
    // need finite values must check for themselves.
    return errno == 0 && *end == '\0';
}

}  // namespace

bool ParseFloat(const std::string& s, float& out)
{
    return ParseWhole<float>(s, std::strtof, out);
}

bool ParseDouble(const std::string& s, double& out)
{
    return ParseWhole<double>(s, std::strtod, out);
}

#include "voxel/detail_tables.h"

bool ParseFloatList(const std::string& s, size_t count, float* out)
{
    const auto parts = SplitList(s);
    if (parts.size() != count)
        return false;
    // Values are stored as they are parsed, so a failure at the third leaves the first two in out.
    for (size_t i = 0; i < count; ++i)
        if (!ParseFloat(parts[i], out[i]) || !std::isfinite(out[i]))
            return false;
    return true;
}

bool TakeCourseName(const ToolArgs& rest, std::initializer_list<const char*> valueOptions,
                    std::string& course, std::string& problem)
{
    for (const std::string& a : rest) {
        for (const char* o : valueOptions) {
            // Checked before the general dash test, which would call a known option without its
            // value unknown.
            if (a == o) {
                problem = "option " + a + " needs a value";
                return false;
            }
        }
        // A lone "-" is let through as a name; "-5" counts as an option.
        if (a.size() > 1 && a[0] == '-') {
            problem = "unknown option '" + a + "'";
            return false;
        }
    }
    if (rest.size() != 1) {
        // With the empty case handled first, at least two arguments remain here, so rest[1]
        // exists.
        problem = rest.empty() ? "missing COURSE" : "unexpected argument '" + rest[1] + "'";
        return false;
    }
    course = rest[0];
    return true;
}

bool ParsePlayers(ToolArgs& args, int& players, std::string& problem)
{
    std::string value;
    // Set before the lookup, so players is 1 even when a bad value makes this return false.
    players = 1;
    if (!TakeOption(args, "--players", value))
        return true;
    if (value == "1" || value == "2") {
        players = value[0] - '0';
        return true;
    }
    problem = "--players '" + value + "' is neither 1 nor 2";
    return false;
}

bool ParseDetail(ToolArgs& args, int& detail, int& viewDistance, std::string& problem)
{
    std::string value;
    if (TakeOption(args, "--detail", value)) {
        // Compared as text, so "04" and "+4" are refused and the first character is the whole
        // number.
        if (value != "1" && value != "2" && value != "4" && value != "8") {
            problem = "--detail '" + value + "' is not 1, 2, 4 or 8";
            return false;
        }
        detail = value[0] - '0';
    }
    if (TakeOption(args, "--view-distance", value)) {
        long cells = 0;
        // The range check also keeps the later cast to int lossless. A failure here comes after
        // detail may already have been changed.
        if (!ParseLong(value, cells) || cells < VIEW_DISTANCE || cells > MAX_VIEW_DISTANCE) {
            problem = "--view-distance '" + value + "' outside " + std::to_string(VIEW_DISTANCE) + " to " +
                      std::to_string(MAX_VIEW_DISTANCE);
            return false;
        }
        viewDistance = static_cast<int>(cells);
    }
    return true;
}

std::string OpenFailureText()
{
    // Describes the most recent failed open, so call it before opening another file.
    switch (lastOpenFailure) {
    case OpenFailure::NotRegular:
        return "is not a regular file (the game reads it as missing)";
    case OpenFailure::TooLarge:
        return "is larger than " + std::to_string(MAX_DATA_FILE_BYTES >> 20) + " MB (the game does not read it)";
    default:
        return "cannot be opened";
    }
}

std::string InputProblem(const std::string& path)
{
    // Tests the path by really opening it; an empty result means there is no problem.
    if (OpenRegularFile(path.c_str()))
        return "";
    if (lastOpenFailure == OpenFailure::Missing)
        return "cannot read '" + path + "'";
    return "'" + path + "' " + OpenFailureText();
}
