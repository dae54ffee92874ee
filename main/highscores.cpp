#include "main/highscores.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "main/console.h"
#include "main/flight_hooks.h"
#include "main/globals.h"
#include "main/levels.h"
#include "main/save_failure.h"
#include "platform/platform.h"
#include "platform/files.h"
#include "platform/replace_file.h"

namespace {

constexpr int ENTRIES = HALL_OF_FAME_ENTRIES;
constexpr int NAMELEN = 25;
constexpr float EMPTY = 1000000.0f;  // time of an empty entry; never shown or stored

// The frame, one string for PRINT: a line feed, then 21 lines from column 21.
std::string HallOfFameScreen()
{
    const std::string indent = "\t\t     ";
    const std::string side = indent + "\xBA" + std::string(40, ' ') + "\xBA\n";
    std::string s = "\n";
    s += indent + "\xC9" + std::string(40, '\xCD') + "\xBB\n";
    s += side;
    s += indent + "\xBA" + std::string(13, ' ') + "THE HALL OF FAME" + std::string(11, ' ') +
         "\xBA\n";
    s += side;
    s += indent + "\xBA" + std::string(39, '\xC4') + "-\xBA\n";
    for (int row = 6; row <= 20; ++row)
        s += side;
    s += indent + "\xC8" + std::string(40, '\xCD') + "\xBC\n";
    return s;
}

// Reads one whole line into buf (size bytes), keeping its first size - 1 characters and
// skipping the rest, so that an over-long line never spills into the next record. Bytes
// are counted, not strings: a NUL inside a line cuts only that line's text short.
// False at the end of the file.
bool ReadWholeLine(FILE* fp, char* buf, int size)
{
    int len = 0;
    int c;
    while ((c = getc(fp)) != EOF && c != '\n')
        if (len < size - 1)
            buf[len++] = static_cast<char>(c);
    buf[len] = '\0';
    return c == '\n' || len > 0;
}

struct Table {
    std::array<float, ENTRIES> t;
    char n[ENTRIES][NAMELEN + 1];
    std::array<int, ENTRIES> from;  // each row's row when read, or NewRow(slot)

    Table()
    {
        t.fill(EMPTY);
        for (int i = 0; i < ENTRIES; ++i)
            from[i] = i;
        for (auto& name : n)
            std::strcpy(name, "-");
    }

    // Records of two lines, time and name, in file order; a missing file leaves the
    // table empty and a record without its name line is not taken.
    void Read(const char* fname)
    {
        FilePtr fp = OpenDataFile(fname);
        if (!fp)
            return;
        for (int i = 0; i < ENTRIES; ++i) {
            char line[200];
            char name[NAMELEN + 1];
            if (!ReadWholeLine(fp.get(), line, sizeof line) ||
                !ReadWholeLine(fp.get(), name, sizeof name))
                return;
            // A time that does not convert (or is no number) leaves the entry empty.
            float v;
            if (sscanf(line, "%f", &v) == 1 && !std::isnan(v))
                t[i] = v;
            shorten(name);
            std::strcpy(n[i], name);
        }
    }

    // Puts time in behind every entry at or below it, moving the entries behind it down
    // a row and dropping the last; returns its row or -1 when it is not below the last
    // entry's time. On a table in ascending order this is the walk up from the bottom
    // row; the walk stops at the first entry not above time, so a table out of order
    // (a hand-edited file, an unreadable time) loses no entry and gets no copies.
    int Insert(float time, int slot)
    {
        int pos = ENTRIES;
        while (pos > 0 && time < t[pos - 1])
            --pos;
        if (pos == ENTRIES)
            return -1;
        for (int q = ENTRIES - 1; q > pos; --q) {
            t[q] = t[q - 1];
            std::strcpy(n[q], n[q - 1]);
            from[q] = from[q - 1];
        }
        from[pos] = NewRow(slot);
        t[pos] = time;
        n[pos][0] = '\0';
        return pos;
    }

    void Show() const
    {
        CLRSCR();
        PRINT(HallOfFameScreen().c_str());
        for (int i = 0; i < ENTRIES; ++i) {
            if (t[i] >= EMPTY)
                continue;
            char line[128];
            snprintf(line, sizeof line, "  %6.2f \xB3 %s", static_cast<double>(t[i]), n[i]);
            GOTOXY(23, 7 + i);
            PRINT(line);
        }
    }

    // Every entry in use, as the file holds them; written[w] says where row w of the file
    // comes from (see NewRow), so that each recording follows its entry to the row the
    // file gives it, whatever rows without a time are left out.
    std::string Text(std::array<int, ENTRIES>& written) const
    {
        std::string text;
        written.fill(NO_ROW);
        int w = 0;
        for (int i = 0; i < ENTRIES; ++i) {
            if (t[i] >= EMPTY)
                continue;
            char time[64];
            snprintf(time, sizeof time, "%f\n", static_cast<double>(t[i]));
            text += time + std::string(n[i]) + "\n";
            written[w++] = from[i];
        }
        return text;
    }
};

// A finisher's time and the name typed for it.
struct NewEntry {
    float time;
    char name[NAMELEN + 1];
    int slot;
};

// Another game may have saved the same course while the names were typed: the table is
// read again under the save's lock and this game's entries go into what is there now,
// in slot order as before. The recordings follow the rows under the same lock
// (the flight hooks). False (error set) when the table could not be written; the old file
// is kept where the directory allows it. recordingFile and recordingError: a recording
// that could not be kept.
bool SaveTable(const char* fname, const NewEntry* add, int count, const CFlightRecording* flight, std::string& error,
               std::string& recordingFile, std::string& recordingError)
{
    CReplaceFile out(fname);
    if (!out.Ok()) {
        error = out.Error();
        return false;
    }
    pFlightHooks->TableLocked(playlevelname);
    Table now;
    now.Read(fname);
    for (int i = 0; i < count; ++i) {
        const int pos = now.Insert(add[i].time, add[i].slot);
        if (pos >= 0)
            std::strcpy(now.n[pos], add[i].name);
    }
    std::array<int, ENTRIES> from;
    const std::string text = now.Text(from);
    pFlightHooks->TableToWrite(playlevelname, from, flight, text);
    fwrite(text.data(), 1, text.size(), out.File());
    const bool written = out.Commit();
    recordingError = pFlightHooks->TableWritten(written, recordingFile);
    if (!written) {
        error = out.Error();
        return false;
    }
    return true;
}

}  // namespace

void inputstring(char* b, int x, int y)
{
    b[0] = '\0';
    for (;;) {
        const int len = static_cast<int>(std::strlen(b));
        GOTOXY(x, y);
        PRINT(b);
        PRINT(" ");  // erases the character a backspace removed
        GOTOXY(x + len, y);
        const int k = WaitTypedChar();
        if (k == 10 || k == 13 || k == 27)
            return;  // Esc does not cancel: the name stays as typed
        if (k == 8) {
            if (len > 0)
                b[len - 1] = '\0';
        } else if (k >= 32 && k <= 127 && len < NAMELEN) {
            b[len] = static_cast<char>(k);
            b[len + 1] = '\0';
        }
    }
}

void HighScores(const CFlightRecording* flight)
{
    if (!playlevelname)
        return;  // no course was flown
    const std::string fname = std::string(playlevelname) + ".HI";
    int waited = 0;
    Table table;
    table.Read(fname.c_str());

    int newpos[2];
    for (int p = 0; p < 2; ++p)
        newpos[p] = finished[p] ? table.Insert(fintime[p], p) : -1;
    // Player two's entry at or above player one's has moved player one's down a row,
    // maybe out of the table.
    if (newpos[0] != -1 && newpos[1] != -1 && newpos[1] <= newpos[0]) {
        newpos[0] += 1;
        if (newpos[0] > ENTRIES - 1)
            newpos[0] = -1;
    }

    table.Show();
    for (int p = 0; p < 2; ++p) {
        if (newpos[p] == -1)
            continue;
        char prompt[64];
        snprintf(prompt, sizeof prompt, "Player %s, please enter your name", p == 0 ? "one" : "two");
        GOTOXY(25, 23);
        PRINT(prompt);
        cursoron();
        inputstring(table.n[newpos[p]], 34, newpos[p] + 7);
        cursoroff();
        waited = 1;
    }

    if (!waited) {
        GOTOXY(35, 23);
        PRINT("Press any key");
        GOTOXY(1, 1);
        WaitKey();
        return;
    }
    CLRSCR();
    NewEntry add[2];
    int count = 0;
    for (int p = 0; p < 2; ++p) {
        if (!finished[p])
            continue;
        add[count].time = fintime[p];
        add[count].slot = p;
        std::strcpy(add[count].name, newpos[p] == -1 ? "" : table.n[newpos[p]]);
        ++count;
    }
    std::string error, recordingFile, recordingError;
    // A recording that cannot be kept never costs an entry.
    if (!SaveTable(fname.c_str(), add, count, flight, error, recordingFile, recordingError))
        ReportSaveFailure(fname.c_str(), error);
    else if (!recordingError.empty())
        ReportSaveFailure(recordingFile.c_str(), recordingError);
}

std::vector<HallOfFameEntry> ReadHallOfFame(const char* course)
{
    Table table;
    table.Read((std::string(course) + ".HI").c_str());
    std::vector<HallOfFameEntry> entries;
    for (int i = 0; i < ENTRIES; ++i)
        if (table.t[i] < EMPTY)
            entries.push_back({i + 1, table.t[i], table.n[i]});
    return entries;
}

void ShowHallOfFame(const char* course)
{
    if (!course)
        return;
    const CTextScreenSave saved;  // put back exactly when this screen closes
    Table table;
    table.Read((std::string(course) + ".HI").c_str());
    table.Show();
    GOTOXY(35, 23);
    PRINT("Press any key");
    GOTOXY(1, 1);
    WaitKey();
}
