// World files: the shape library "OBJECTS" and each course's object file. A file is a
// sequence of "BREP" (shape) and "OBJECT" (placed object) blocks closed by a line "EOF".
//
// Whatever a file gets wrong is refused with a message "FILE:LINE: what" on standard
// output and never read or written out of bounds:
// - a polygon with a point or DEPTH index outside its look's vertices, or with fewer
//   than 3 points, is left out of its look (its lines are read; the look goes on);
// - a shape with a count above its limit (brep.h), a name over 99 characters or a
//   coordinate beyond the float range is left out whole; the top level then skips
//   the rest of its block like any line that is no keyword;
// - an object naming an unknown shape ("Unknown BREP: %s"), a name over 99 characters
//   or a coordinate beyond the float range is dropped after its block is read: it
//   could not be drawn, saved or made a gate;
// - an object of a gate shape whose shown look has no vertex makes no gate.
// A line that does not match its pattern leaves the fields it was to set as they were,
// without a message: counts, colours and point indices then stay 0, a name stays "".
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "object/vector.h"

// What reading a whole file came to.
enum class WorldRead {
    Ok,             // read up to its "EOF" line
    Missing,        // could not be opened (or read at all): nothing read, nothing changed
    Refused,        // read up to "EOF", but something was left out (a message said what)
    UnexpectedEnd,  // the file ended before "EOF"; the blocks completed before are kept
};

// What reading one block or element came to.
enum class ReadResult {
    Ok,       // read and kept
    Dropped,  // its lines were read, it was left out; reading goes on
    Refused,  // the enclosing block is given up; the top level skips to the next keyword
    End,      // the file ended
};

// The line buffer: 199 characters and the terminator.
extern std::array<char, 200> line;

// A top-level keyword and the reader of the rest of its block.
struct CEntity {
    const char* m_sEntity;
    ReadResult (*m_pReadFn)(FILE* fp);
};
extern const std::array<CEntity, 2> aEntityTable;

// Called by the shell with "OBJECTS" and each course's "%s.OBJ"; never exits.
WorldRead ReadWholeFile(const char* fnam);
// Called by the shell: ReadWholeFile, but a file ending before its "EOF" line prints
// "Unexpected end of file!" and ends the program with exit status 1.
void ReadWholeFileOrExit(const char* fnam);
// Called by the shell after an editing flight: every non-player object with a shape,
// head first, then "EOF". False if writing failed, with the old file left intact (where
// the directory allows a replace) and *error, when given, saying why.
bool SaveWholeFile(const char* fnam, std::string* error = nullptr);

// Called by every block reader: the next line that is no comment and not empty, without
// its line end; valid until the next call. Null at the end of the file.
char* ReadLine(FILE* fp);
// Called for "BREP": reads the shape block and puts the shape at the head of pBRepList.
ReadResult ReadCBRep(FILE* fp);
// Called for "OBJECT": reads the object block and puts the object at the head of the world.
ReadResult ReadObject(FILE* fp);
// Called by the object and vertex readers: one "%f,%f,%f" line into v. Dropped (with
// a message) for a value beyond the float range.
ReadResult ReadVector(FILE* fp, CVector& v);
// Called by the object writer: v as "%f,%f,%f\n".
void SaveVector(FILE* fp, const CVector& v);

// --- Helpers of the block readers ------------------------------------------------------
// The file being read and the physical line (from 1) of the line ReadLine returned last.
extern const char* readFileName;
extern int32_t readLineNumber;
// Called by ReadWholeFile (and by tests reading lines themselves): messages now name
// fnam, lines count from 1 again, no refusal counted yet.
void StartReading(const char* fnam);
// Messages printed while reading the current file (refusals and unknown shapes).
extern int32_t readRefusals;
// Called by the readers when they leave something out: "FILE:LINE: message\n" for the
// first MAX_REFUSAL_LINES of a file, then one line that more were left out.
constexpr int32_t MAX_REFUSAL_LINES = 100;
// Called by RefuseAt and by readers printing their own message: counts one refusal;
// false (print nothing) past MAX_REFUSAL_LINES.
bool CountRefusal();
void RefuseAt(int32_t lineNo, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Like sscanf(s, "PREFIX%d,%d,..."): the prefix from the first character, each number
// after optional blanks, a comma directly after each number but the last. Returns how
// many leading fields were set; values beyond 32 bits are clamped.
int ScanInts(const char* s, const char* prefix, std::span<int32_t> out);
// One "PREFIX%d" field; v is left as it was when the line does not match.
inline bool ScanInt(const char* s, const char* prefix, int32_t& v)
{
    return ScanInts(s, prefix, std::span<int32_t>(&v, 1)) == 1;
}
// Like sscanf(s, "%f,%f,%f"): decimal numbers with sign, point and exponent. A value
// beyond the float range is set to an infinity (the caller refuses it).
int ScanFloats(const char* s, std::span<float> out);
enum class NameScan { Set, NotSet, TooLong };
// Like sscanf(s, "PREFIX%s") into a 100-character field: the first run of non-blank
// characters after the prefix. TooLong (name untouched) for more than 99 characters.
NameScan ScanName(const char* s, const char* prefix, std::array<char, 100>& name);
