// Checks of the course list, the height-transformation file and the colour files.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "main/levels.h"
#include "main/seed.h"
#include "platform/files.h"
#include "tools/check.h"
#include "tools/tool.h"

namespace {

// Counts a problem of file; true while its text is still to be kept.
bool Keep(Problems& p, const std::string& file)
{
    // operator[] starts a new file at 0, so problem 200 of a file still returns true and 201
    // returns false. The total rises either way, which keeps the count exact when text is dropped.
    ++p.count;
    return ++p.perFile[file] <= Problems::MAX_SHOWN_PER_FILE;
}

}  // namespace

// The file is taken from the text up to its first colon, so the name must hold no colon if the
// problem is to count under the same key as in Add.
void Problems::AddLine(const std::string& text)
{
    if (Keep(*this, text.substr(0, text.find(':'))))
        lines.push_back(text);
}

std::vector<std::string> Problems::Hidden() const
{
    std::vector<std::string> out;
    // The map yields the files in name order, not in the order their problems were found. A file
    // with 250 problems gives "50 more problems not shown".
    for (const auto& [file, n] : perFile)
        if (n > MAX_SHOWN_PER_FILE)
            out.push_back(file + ": " + std::to_string(n - MAX_SHOWN_PER_FILE) + " more problems not shown");
    return out;
}

void Problems::Add(const std::string& file, int line, const char* fmt, ...)
{
    // Counting comes first, so a problem past the limit is counted but never formatted.
    if (!Keep(*this, file))
        return;
    char text[512];
    va_list ap;
    va_start(ap, fmt);
    // A message longer than 511 characters is cut here; the file name and line are put on
    // afterwards and stay whole.
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    lines.push_back(file + ":" + std::to_string(line) + ": " + text);
}

// Warnings leave count and perFile alone: they neither add to the number of problems nor use up a
// file's share of shown text.
void Problems::Warn(const std::string& file, int line, const char* fmt, ...)
{
    char text[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    warnings.push_back(file + ":" + std::to_string(line) + ": warning: " + text);
}

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// One text line read as the game reads it: at most size - 1 bytes, the line end included.
struct Piece {
    std::string text;    // without its line end
    int line = 0;        // where it starts
    bool whole = true;   // it reached the line end (or the end of the file)
};

// `line` is the caller's running line number and moves on only when a line end was read, so all
// pieces of one long line carry the same number. With size 20, a line of 25 characters comes as a
// piece of 19 (whole is false) and then one of 6 with the line end.
bool ReadPiece(FILE* fp, size_t size, int& line, Piece& p)
{
    std::vector<char> buf(size);
    if (!fgets(buf.data(), static_cast<int>(size), fp))
        return false;
    p.text = buf.data();
    p.line = line;
    const bool ended = !p.text.empty() && p.text.back() == '\n';
    p.whole = ended || feof(fp);
    if (ended)
        ++line;
    // Files with CR LF line ends read the same as those with LF. A carriage return still in the
    // text after this stood before other characters, which CheckLevels relies on.
    while (!p.text.empty() && (p.text.back() == '\n' || p.text.back() == '\r'))
        p.text.pop_back();
    return true;
}

bool IsBlankText(const std::string& s)
{
    for (const char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string Trimmed(const std::string& s)
{
    // The test for npos is needed because substr would throw on it; text of nothing but blanks
    // gives an empty string.
    const size_t from = s.find_first_not_of(" \t");
    return from == std::string::npos ? "" : s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

// The game's own name rule; a NUL inside the line counts as a control character here.
bool IsPlainFileName(const std::string& s)
{
    // The leading :: is needed: a plain call would find this function again, turn the pointer back
    // into a string and recurse without end.
    return s.find('\0') == std::string::npos && ::IsPlainFileName(s.c_str());
}

}  // namespace

// A record is three pieces: name, title and seed. The whole list is read even after the course is
// found, so that a second listing is noticed. The first listing supplies the returned values;
// without one, found stays false.
LevelsEntry CheckLevels(const std::string& file, const std::string& course, Problems& out)
{
    LevelsEntry entry;
    FilePtr fp = OpenRegularFile(file.c_str());
    if (!fp) {
        out.Add(file, 0, "%s: the game has no courses", OpenFailureText().c_str());
        return entry;
    }
    int line = 1, records = 0, firstAt = 0;
    // Both lists are kept only up to what is shown of a file; the rest is counted.
    std::vector<std::string> shifted;  // records before the course's that were read in pieces
    std::vector<std::string> nearMisses;  // the course's name with blanks around it
    size_t moreShifted = 0, moreNearMisses = 0;
    // Remarks are held back because their worth depends on what comes later: a shifted record
    // matters if it stands before the course's, a near miss if the course is never found.
    const auto note = [](std::vector<std::string>& list, size_t& more, std::string text) {
        if (list.size() < Problems::MAX_SHOWN_PER_FILE)
            list.push_back(std::move(text));
        else
            ++more;
    };
    const auto flush = [&out, &file](std::vector<std::string>& list, size_t& more) {
        for (const std::string& s : list)
            out.AddLine(s);
        // `more` is above 0 only when the list was full, so its 200 lines have used up the file's
        // shown text by now. These calls raise the counts and their text is not kept.
        for (; more > 0; --more)
            out.Add(file, 0, "(not shown)");
        list.clear();
    };
    bool toldCarriageReturns = false;
    for (;;) {
        Piece name, title, seed;
        // Of the 20 bytes fgets keeps one for the closing NUL and the line feed takes another, so
        // 18 characters fit. A name of 19 leaves its line feed behind, which is then read as an
        // empty title.
        if (!ReadPiece(fp.get(), 20, line, name))
            break;
        if (records == 0 && name.line == 1 && name.text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            out.Add(file, 1, "file name starts with a byte-order mark: the game reads it as part of the name");
        if (!ReadPiece(fp.get(), 50, line, title) || !ReadPiece(fp.get(), 20, line, seed)) {
            // If the title could not be read, the seed was not tried and title.line is still 0.
            // Real lines start at 1, so that 0 tells which of the two is lacking.
            if (name.text == course)
                out.Add(file, name.line, "the record of course '%s' lacks its %s line: it is dropped",
                        course.c_str(), title.line ? "seed" : "title");
            break;
        }
        for (const Piece* p : {&name, &title, &seed}) {
            if (!toldCarriageReturns && p->text.find('\r') != std::string::npos) {
                out.Add(file, p->line,
                        "carriage return without a line feed: the game reads no line end there");
                toldCarriageReturns = true;
            }
        }
        if (!name.whole || !title.whole || !seed.whole) {
            const Piece& p = !name.whole ? name : (!title.whole ? title : seed);
            note(shifted, moreShifted,
                 file + ":" + std::to_string(p.line) + ": line longer than " +
                     std::to_string(!name.whole || !seed.whole ? 18 : 48) +
                     " characters: its rest is read as the next line, and every record after it is out of step");
        }
        ++records;  // a refused record is one of the twenty the game reads, too
        if (!IsPlainFileName(name.text))
            continue;  // refused by the game; a course of that name cannot be meant
        if (name.text != course) {
            // An exact match is required, so a name with blanks around it does not count as the
            // course. It is brought up at the end if nothing matched.
            if (Trimmed(name.text) == course)
                note(nearMisses, moreNearMisses,
                     file + ":" + std::to_string(name.line) + ": file name '" + name.text +
                         "' has blanks around it: its files would be '" + name.text + ".TRN' and so on");
            continue;
        }
        if (entry.found) {
            out.Add(file, name.line, "course '%s' listed again (first at line %d): the menu shows both", course.c_str(),
                    firstAt);
            continue;
        }
        // The entry counts as found even when the checks below complain, so the caller still gets
        // its seed, also for a record past MAXLEVELS.
        entry.found = true;
        entry.line = firstAt = name.line;
        entry.record = records;
        entry.seed = SeedFromText(seed.text.c_str());
        // Records shifted before this one may have moved it, so they are reported now, ahead of
        // the course's own problems. Those noted later are never flushed, as they cannot affect
        // it.
        flush(shifted, moreShifted);
        if (records > MAXLEVELS)
            out.Add(file, name.line, "course '%s' is record %d: the game reads only the first %d", course.c_str(),
                    records, MAXLEVELS);
        if (title.text.size() > LEVELTITLEWIDTH)
            out.Add(file, title.line, "title of %zu characters: the menu shows only %d", title.text.size(),
                    LEVELTITLEWIDTH);
        if (!LooksLikeSeed(seed.text))
            out.Add(file, seed.line, "seed '%s' is not a decimal number (it reads as %u)", seed.text.c_str(),
                    entry.seed);
    }
    if (!entry.found) {
        flush(shifted, moreShifted);
        flush(nearMisses, moreNearMisses);
        // The loop passes over names the game refuses, so a course with such a name ends up here
        // even if it is listed; the message then gives the real reason.
        if (!IsPlainFileName(course))
            out.Add(file, 0, "'%s' is no plain file name: the game refuses it", course.c_str());
        else
            out.Add(file, 0, "course '%s' is not listed", course.c_str());
    }
    return entry;
}

namespace {

// Decimal numbers as "%d" reads them from a stream, with the line each one is on.
class NumberReader {
public:
    explicit NumberReader(FILE* fp) : m_fp(fp) {}
    int line = 1;        // of the number read last, or of what stopped the reading
    std::string junk;    // what stopped the reading, if not the end of the file

    // The first failure is final: later calls return false without touching the stream, and line
    // and junk keep describing what stopped it. Empty junk means a plain end of the file. "12abc"
    // gives 12, then a failure with junk "abc".
    bool Read(int64_t& out)
    {
        if (m_failed)
            return false;
        int c;
        int at = line;
        while ((c = getc(m_fp)) != EOF && std::isspace(c))
            if (c == '\n')
                ++at;
        if (c != EOF)
            line = at;  // at the end of the file: the line of the last number
        std::string digits;
        if (c == '+' || c == '-') {
            digits += static_cast<char>(c);
            c = getc(m_fp);
        }
        while (c != EOF && std::isdigit(c)) {
            digits += static_cast<char>(c);
            c = getc(m_fp);
        }
        // This catches both no digits at all and a sign with no digit after it; the sign then
        // becomes the start of junk.
        if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.back()))) {
            m_failed = true;
            junk = digits;
            while (c != EOF && !std::isspace(c) && junk.size() < 20) {
                junk += static_cast<char>(c);
                c = getc(m_fp);
            }
            return false;
        }
        // The character after the number goes back so that a line feed there is counted by the
        // next call; otherwise the following line numbers would be one too low.
        if (c != EOF)
            ungetc(c, m_fp);
        out = 0;
        // Capping at 2^40 at every digit keeps the sum far from overflowing 64 bits however long
        // the number is, yet leaves it too large for 32 bits, so the range checks in CheckTrn
        // still notice it.
        for (const char d : digits.substr(digits[0] == '+' || digits[0] == '-' ? 1 : 0))
            out = std::min<int64_t>(out * 10 + (d - '0'), int64_t{1} << 40);
        if (digits[0] == '-')
            out = -out;
        return true;
    }

private:
    FILE* m_fp;
    bool m_failed = false;
};

}  // namespace

namespace {

// A header laid out as the course guide shows it (2, 8 and 8 numbers on lines 1 to 3) but
// one number short: the generator reads on regardless, so every number after the header
// lands one place early. Said first, since the errors that follow come from it.
void CheckHeaderLayout(FILE* fp, const std::string& file, Problems& out)
{
    static const int want[3] = {2, 8, 8};
    static const char* const what[3] = {"LIGHTREFLECTION SHADOWDARKNESS", "maxsteep[0..7]", "steepveg[0..7]"};
    int count[3] = {0, 0, 0};
    char line[256];
    for (int i = 0; i < 3; ++i) {
        // A line of 255 characters or more, or a last one without a line end, ends the check
        // silently; CheckTrn's own reading still judges the numbers.
        if (!fgets(line, sizeof line, fp) || !std::strchr(line, '\n'))
            return;  // no such layout
        for (const char* p = line; *p;) {
            while (*p && std::isspace(static_cast<unsigned char>(*p)))
                ++p;
            if (*p)
                ++count[i];
            while (*p && !std::isspace(static_cast<unsigned char>(*p)))
                ++p;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const bool othersWhole = count[(i + 1) % 3] == want[(i + 1) % 3] && count[(i + 2) % 3] == want[(i + 2) % 3];
        if (count[i] == want[i] - 1 && othersWhole)
            out.Add(file, i + 1,
                    "%d of the %d numbers %s: the header is one number short, so it takes the first control "
                    "point's raw height as steepveg[7], and every number after it is read one place early",
                    count[i], want[i], what[i]);
    }
}

}  // namespace

bool CheckTrn(const std::string& file, Problems& out)
{
    FilePtr fp = OpenRegularFile(file.c_str());
    if (!fp) {
        out.Add(file, 0, "%s: the flight start ends with \"ERROR: Can not open height-transformation table\"",
                OpenFailureText().c_str());
        return false;
    }
    CheckHeaderLayout(fp.get(), file, out);
    rewind(fp.get());
    NumberReader in(fp.get());
    static const char* const names[18] = {
        "LIGHTREFLECTION", "SHADOWDARKNESS", "maxsteep[0]", "maxsteep[1]", "maxsteep[2]", "maxsteep[3]",
        "maxsteep[4]", "maxsteep[5]", "maxsteep[6]", "maxsteep[7]", "steepveg[0]", "steepveg[1]",
        "steepveg[2]", "steepveg[3]", "steepveg[4]", "steepveg[5]", "steepveg[6]", "steepveg[7]",
    };
    for (int i = 0; i < 18; ++i) {
        int64_t v;
        if (!in.Read(v)) {
            out.Add(file, in.line, "the header ends after %d of its 18 numbers (%s missing%s%s)", i, names[i],
                    in.junk.empty() ? "" : ", at ", in.junk.c_str());
            // True despite the problem: the result tells whether the file opens, not whether its
            // content is good.
            return true;
        }
        if (v < INT32_MIN || v > INT32_MAX)
            out.Add(file, in.line, "%s %lld does not fit 32 bits", names[i], static_cast<long long>(v));
        if (i == 0 && v == 0)
            out.Add(file, in.line, "LIGHTREFLECTION is 0: the light levels divide by it");
        if (i >= 11 && (v < 0 || v > 7))
            out.Add(file, in.line, "%s %lld is no vegetation class (0 to 7)", names[i], static_cast<long long>(v));
    }
    int points = 0;
    // Starting at -1 lets the first control point have raw height 0.
    int64_t previous = -1;
    for (;;) {
        int64_t raw, fin;
        if (!in.Read(raw))
            break;
        // Kept because reading the final height moves in.line on when that number stands on a
        // later line.
        const int rawLine = in.line;
        if (!in.Read(fin)) {
            out.Add(file, rawLine, "raw height %lld has no final height: it is no control point",
                    static_cast<long long>(raw));
            break;
        }
        ++points;
        if (raw < 0 || raw > 1023)
            out.Add(file, rawLine, "raw height %lld outside 0 to 1023", static_cast<long long>(raw));
        if (raw <= previous)
            out.Add(file, rawLine, "raw height %lld not above the previous point's %lld: the points must ascend",
                    static_cast<long long>(raw), static_cast<long long>(previous));
        if (fin < 0 || fin > 1023)
            out.Add(file, in.line, "final height %lld outside 0 to 1023", static_cast<long long>(fin));
        // Keeping the highest value so far measures each point against the peak, not its
        // neighbour. For 100, 50, 70, 120 both 50 and 70 are reported against 100, and 120 passes.
        previous = std::max<int64_t>(raw, previous);
    }
    if (!in.junk.empty())
        out.Add(file, in.line, "'%s' is not a number: the control points end here", in.junk.c_str());
    if (points == 0)
        out.Add(file, in.line, "no control point: every final height becomes 0");
    return true;
}

namespace {

// "%d" as the colour reader takes it: blanks, a sign, digits. False without digits.
bool ReadColourNumber(const char*& p, long& out)
{
    // The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
    // return. p is the caller's own pointer, so it ends up just behind the digits, ready for the
    // separator.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    while (*p >= '0' && *p <= '9')
        ++p;
    const std::string digits(start, p);
    out = digits.size() > 12 ? LONG_MAX : std::strtol(digits.c_str(), nullptr, 10);
    return out >= INT32_MIN && out <= INT32_MAX;  // a longer number makes no entry
}

}  // namespace

void CheckColors(const std::string& file, Problems& out)
{
    FilePtr fp = OpenRegularFile(file.c_str());
    if (!fp) {
        if (file == "COLORS" && lastOpenFailure == OpenFailure::Missing)  // read first, over an all-black table
            out.Add(file, 0, "cannot be opened: every colour stays black (is this a data directory?)");
        else
            out.Add(file, 0, "%s: its colours stay as they were", OpenFailureText().c_str());
        return;
    }
    int line = 1;
    Piece p;
    bool continued = false;  // this piece is the rest of a longer line
    while (ReadPiece(fp.get(), 100, line, p)) {
        // The old value is saved before it is replaced, so the first piece of a long line is still
        // checked as an entry and the rest are not. A line of 250 characters comes as 99, 99 and
        // 52: the first two are reported as too long, the last is just passed over.
        const bool wasContinued = continued;
        continued = !p.whole;
        if (!p.whole)
            out.Add(file, p.line, "line longer than 98 characters: read as several lines");
        if (wasContinued || IsBlankText(p.text))
            continue;
        // The 1 stands for the line end that ReadPiece took off, so texts of one or two characters
        // are refused here.
        if (p.text.size() + 1 < 4) {
            out.Add(file, p.line, "'%s' is too short for an entry: skipped", p.text.c_str());
            continue;
        }
        const char* s = p.text.c_str() + (p.text[0] == '>' ? 1 : 0);
        long v[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            ok = ReadColourNumber(s, v[i]);
            // A colon must follow the first number and a comma the second and third, each
            // directly: "5 :1,2,3" fails, but blanks before a number are fine. "12:10,20,30" gives
            // 12, 10, 20, 30. At the end of the text the comparison fails and the loop stops, so s
            // is not read beyond it.
            if (ok && i < 3)
                ok = *s++ == (i == 0 ? ':' : ',');
        }
        if (!ok) {
            out.Add(file, p.line, "'%s' is no entry N:R,G,B or >N:R,G,B: skipped", p.text.c_str());
            continue;
        }
        while (*s == ' ' || *s == '\t')
            ++s;
        if (*s)
            out.Add(file, p.line, "text '%s' after the entry is ignored", s);
        if (v[0] < 0 || v[0] > 255)
            out.Add(file, p.line, "entry %ld outside 0 to 255: skipped", v[0]);
        for (int i = 1; i < 4; ++i)
            if (v[i] < 0 || v[i] > 255)
                out.Add(file, p.line, "%s component %ld outside 0 to 255", i == 1 ? "red" : (i == 2 ? "green" : "blue"),
                        v[i]);
    }
}
