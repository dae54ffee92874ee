#include "main/levels.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "main/seed.h"
#include "platform/files.h"
#include "platform/output.h"

int levels = 0;
char levfnames[MAXLEVELS][20];
char levnames[MAXLEVELS][50];
std::array<uint32_t, MAXLEVELS> levrandom{};

int shorten(char* s)
{
    size_t len = std::strlen(s);
    while (len > 0 && (s[len - 1] == '\n' || s[len - 1] == '\r'))
        s[--len] = '\0';
    return 0;
}

namespace {

// Reads the list as text lines of at most buffer size minus one bytes before the line
// end (LF or CR LF); the rest of a longer line is the next read. Keeps the file's line number for messages.
struct LineReader {
    FILE* fp;
    int line = 1;  // line on which the next read starts

    // False at the end of the file.
    bool Read(char* buf, int size)
    {
        if (!fgets(buf, size, fp))
            return false;
        const size_t len = std::strlen(buf);
        if (len > 0 && buf[len - 1] == '\r') {
            // A CR that filled the buffer still ends its line with the LF after it:
            // a line's limit counts the characters before its end, whichever it is.
            const int c = fgetc(fp);
            if (c == '\n')
                ++line;
            else if (c != EOF)
                ungetc(c, fp);
        } else if (len > 0 && buf[len - 1] == '\n') {
            ++line;
        }
        return true;
    }
};

// The refused name as it can be shown safely: control characters as \xNN.
std::string Printable(const char* s)
{
    std::string out;
    for (; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c < 32 || c == 127 || c == '"' || c == '\\') {
            char esc[8];
            snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Centres title in the 35-character field; a longer title keeps its first 35.
void CentreTitle(char* field, const char* title)
{
    size_t len = std::strlen(title);
    if (len > LEVELTITLEWIDTH)
        len = LEVELTITLEWIDTH;
    std::memset(field, ' ', LEVELTITLEWIDTH);
    field[LEVELTITLEWIDTH] = '\0';
    std::memcpy(field + (LEVELTITLEWIDTH - len) / 2, title, len);
}

}  // namespace

bool IsPlainFileName(const char* s)
{
    if (!*s || std::strcmp(s, ".") == 0 || std::strcmp(s, "..") == 0)
        return false;
    for (; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '/' || c == '\\' || c < 32 || c == 127)
            return false;
    }
    return true;
}

namespace {

// Every record of a list file, in order, up to MAXLEVELS, each given to take (file name,
// title, seed text); refused names are said and skipped.
template <typename Take>
void ReadRecords(FilePtr fp, const char* fname, Take take)
{
    if (!fp)
        return;
    LineReader in{fp.get()};
    char name[20];
    char title[50];
    char seed[20];
    // A refused record takes its place among the MAXLEVELS read, as any record does: a
    // list of endless refusals ends like a list of endless courses.
    for (int record = 0; record < MAXLEVELS; ++record) {
        const int nameline = in.line;
        // An incomplete last record is dropped.
        if (!in.Read(name, sizeof name) || !in.Read(title, sizeof title) ||
            !in.Read(seed, sizeof seed))
            return;
        shorten(name);
        shorten(title);
        if (!IsPlainFileName(name)) {
            ConsolePrintf("%s:%d: course file name \"%s\" refused\n", fname, nameline,
                          Printable(name).c_str());
            continue;
        }
        take(name, title, seed);
    }
}

void SetLevel(int i, const char* name, const char* title, const char* seed)
{
    std::snprintf(levfnames[i], sizeof levfnames[i], "%s", name);
    CentreTitle(levnames[i], title);
    levrandom[i] = SeedFromText(seed);
}

}  // namespace

void ReadLevels(const char* fname)
{
    levels = 0;
    ReadRecords(OpenDataFile(fname), fname, [](const char* name, const char* title, const char* seed) {
        SetLevel(levels++, name, title, seed);
    });
}

void ReadAddedLevels(const char* fname)
{
    // Only the game directory's: the shipped data holds no player's courses.
    ReadRecords(OpenRegularFile(fname), fname, [](const char* name, const char* title, const char* seed) {
        int i = 0;
        while (i < levels && std::strcmp(levfnames[i], name) != 0)
            ++i;
        if (i == levels && levels == MAXLEVELS)
            return;  // the game lists no more
        SetLevel(i, name, title, seed);
        if (i == levels)
            ++levels;
    });
}

void ReadCourseLists()
{
    ReadLevels(COURSE_LIST);
    ReadAddedLevels(ADDED_COURSE_LIST);
}
