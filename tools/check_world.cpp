// Checks of the shape library and the course's object file: what the reader refuses,
// unknown shapes, the gliders, the gate numbers and every gate's opening.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "object/brep.h"
#include "object/world.h"
#include "object/worldfile.h"
#include "platform/files.h"
#include "tools/capture.h"
#include "tools/check.h"
#include "tools/course.h"

namespace {

// An OBJECT block as the file holds it.
struct ObjectRecord {
    int line = 0;  // of its USE line
    std::string name;
    CVector pos;
    // Filled in the order the vector lines stand in the file: c1, c2, c3.
    CMatrix sys;
};

// The OBJECT blocks of a world file, read with the reader's own line rules.
std::vector<ObjectRecord> ScanObjects(const std::string& file)
{
    std::vector<ObjectRecord> records;
    FilePtr fp = OpenRegularFile(file.c_str());
    // A file that cannot be opened gives an empty list. The report of it is left to ReadAndNote,
    // which reads the same file again.
    if (!fp)
        return records;
    StartReading(file.c_str());
    while (const char* l = ReadLine(fp.get())) {
        if (std::strcmp(l, "EOF") == 0)
            break;
        if (std::strcmp(l, "OBJECT") != 0)
            continue;
        const char* use = ReadLine(fp.get());
        if (!use)
            break;
        ObjectRecord r;
        // Taken before the four vector lines are read, because each ReadLine moves the counter on.
        r.line = readLineNumber;
        std::array<char, 100> name{};
        // A USE line that gives no name still makes a record, so the list keeps one entry for each
        // block in file order.
        if (ScanName(use, "USE:", name) == NameScan::Set)
            r.name = name.data();
        r.sys.E();
        // One line each for the position and the three axes. The break leaves only this inner
        // loop, so a block cut short by the end of the file is still recorded, its remaining
        // vectors at their starting values.
        for (CVector* v : {&r.pos, &r.sys.c1, &r.sys.c2, &r.sys.c3}) {
            const char* l2 = ReadLine(fp.get());
            if (!l2)
                break;
            // Loaded with the present values, so a number that ScanFloats does not store keeps its
            // default.
            std::array<float, 3> c{v->X, v->Y, v->Z};
            ScanFloats(l2, c);
            v->Assign(c[0], c[1], c[2]);
        }
        records.push_back(r);
    }
    return records;
}

// Reads a world file as the game does and notes what the reader reported. Its "Unknown
// BREP" lines name no line; the file's OBJECT blocks give it.
void ReadAndNote(const std::string& file, const std::vector<ObjectRecord>& records, Problems& out)
{
    WorldRead result = WorldRead::Ok;
    int lastLine = 0;
    // The reader prints its complaints, so they are caught as text here and turned into entries of
    // the problem list. The line number is copied in the same call, before another read can change
    // the global counter.
    const std::string text = CaptureStdout([&] {
        result = ReadWholeFile(file.c_str());
        lastLine = readLineNumber;
    });
    size_t next = 0;  // unknown shapes are reported in file order
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last message without a line break runs to the end of the text; at then lands past the
        // end and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        const std::string msg = text.substr(at, end - at);
        at = end + 1;
        const std::string unknown = "Unknown BREP: ";
        if (msg.compare(0, unknown.size(), unknown) == 0) {
            const std::string name = msg.substr(unknown.size());
            while (next < records.size() && records[next].name != name)
                ++next;
            const int line = next < records.size() ? records[next++].line : 0;
            out.Add(file, line, "unknown shape '%s': the object is left out", name.c_str());
        } else if (msg.compare(0, file.size() + 1, file + ":") == 0) {
            out.AddLine(msg);  // already "FILE:LINE: message"
        } else if (!msg.empty()) {
            out.Add(file, 0, "%s", msg.c_str());
        }
    }
    if (result == WorldRead::Missing)
        out.Add(file, 0, "cannot be opened");
    if (result == WorldRead::UnexpectedEnd)
        out.Add(file, lastLine, "the file ends before its EOF line: the game stops with \"Unexpected end of file!\"");
}

// The course's gates with the lines of their objects: a gate-shaped object that the
// reader kept made the gate with its corners.
std::vector<CheckedGate> GatesOf(const std::vector<ObjectRecord>& records)
{
    // A copy of the linked list as pointers, so that matched gates can be struck out below without
    // touching the list itself.
    std::vector<const CGoal*> goals;
    for (const CGoal* g = pAllGoals; g; g = g->m_pLink)
        goals.push_back(g);
    std::vector<CheckedGate> gates;
    for (const ObjectRecord& r : records) {
        // Finds the shape only after the files have been read, so ReadAndNote has to run before
        // this function.
        const CBRep* b = GetBRep(r.name.c_str());
        if (!b || !b->isgoal || !b->m_pLookList || b->m_pLookList->m_nVertNum < 1)
            continue;
        const CLook* k = b->m_pLookList;
        // The opening's corners are the first and last vertex of the shape's first look, turned
        // and moved into the world. The comparison below is exact, without a tolerance, so this
        // expression must give the same float values as the goal's own corners.
        const CVector tl = r.pos + r.sys * k->m_pVertList[0].m_vCorner;
        const CVector br = r.pos + r.sys * k->m_pVertList[k->m_nVertNum - 1].m_vCorner;
        for (const CGoal*& g : goals) {
            if (g && g->number == b->goalnumber && g->m_vTopLeft.X == tl.X && g->m_vTopLeft.Y == tl.Y &&
                g->m_vTopLeft.Z == tl.Z && g->m_vBottomRight.X == br.X && g->m_vBottomRight.Y == br.Y &&
                g->m_vBottomRight.Z == br.Z) {
                gates.push_back({r.line, g, b, r.pos, r.sys});
                // Strikes the goal from the list, g being a reference into it. Two identical
                // objects therefore pair with two different goals instead of both taking the
                // first.
                g = nullptr;
                break;
            }
        }
    }
    return gates;
}

// Two passes are needed: the first finds the highest number, and only then can a finish gate be
// compared with it. With gates 1, 3 (finish) and 4, the highest is 4 and the finish gate 3 is
// reported.
void CheckNumbers(const std::string& file, const std::vector<CheckedGate>& gates, Problems& out)
{
    if (gates.empty()) {
        out.Add(file, 0, "no gate: the race has nothing to fly through");
        return;
    }
    // Needs at least one gate, which the early return above ensures. With equal numbers the first
    // one stays the highest.
    const CheckedGate* highest = &gates[0];
    bool anyFinish = false;
    for (size_t i = 0; i < gates.size(); ++i) {
        const CheckedGate& g = gates[i];
        if (g.goal->number > highest->goal->number)
            highest = &g;
        anyFinish = anyFinish || g.goal->finish;
        if (g.goal->number < 0)
            out.Add(file, g.line, "gate number %d is never flown: numbers below 0 are skipped",
                    static_cast<int>(g.goal->number));
        // Compares with the gates before it only, so each pair is reported once, at the later
        // gate. Three gates with number 2 give three messages: second with first, third with
        // first, third with second.
        for (size_t j = 0; j < i; ++j)
            if (gates[j].goal->number == g.goal->number)
                out.Add(file, g.line, "gate number %d again (also at line %d): only one of them is flown",
                        static_cast<int>(g.goal->number), gates[j].line);
    }
    if (!anyFinish)
        out.Add(file, 0, "no finish gate");
    for (const CheckedGate& g : gates)
        if (g.goal->finish && g.goal->number < highest->goal->number)
            out.Add(file, g.line, "finish gate %d is not the last: gate %d (line %d) comes after it",
                    static_cast<int>(g.goal->number), static_cast<int>(highest->goal->number), highest->line);
}

// The opening: passable at all, below the ceiling, its bottom edge above the ground.
void CheckOpening(const std::string& file, const CheckedGate& g, bool haveTerrain, Problems& out)
{
    const CVector a = g.goal->m_vTopLeft, b = g.goal->m_vBottomRight;
    const int n = static_cast<int>(g.goal->number);
    // Width is measured in the ground plane and height along Z, so a slanted or turned opening is
    // judged the same way. If both are missing, the message names the width.
    const float width = std::hypot(a.X - b.X, a.Y - b.Y);
    if (std::fabs(a.Z - b.Z) < 0.0001f || width < 0.0001f) {
        out.Add(file, g.line, "gate %d can never be passed: its opening has no %s", n,
                width < 0.0001f ? "width" : "height");
        return;
    }
    const float bottom = std::min(a.Z, b.Z);
    if (bottom >= 70.0f)
        out.Add(file, g.line, "gate %d lies above the ceiling: its opening starts at height %.2f, gliders stay below 70", n,
                static_cast<double>(bottom));
    // Without a generated landscape GroundAt has nothing of this course to answer with, so only
    // the tests above apply.
    if (!haveTerrain)
        return;
    // Sixteen samples a unit, at most twice around the map (a hostile gate may be any width).
    const int samples = std::max(2, static_cast<int>(std::ceil(std::min(width, 1024.0f) * 16.0f)));
    float worst = -1e9f, wx = 0, wy = 0;
    // Runs from one lower end (t = 0) to the other (t = 1), both included. A width of 4 gives 64
    // steps and 65 points; a width of 0.05 would give 1 step and is raised to 2, so the middle is
    // looked at too.
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / samples;
        const float x = b.X + t * (a.X - b.X), y = b.Y + t * (a.Y - b.Y);
        const float ground = GroundAt(x, y);
        if (ground > worst) {
            worst = ground;
            wx = x;
            wy = y;
        }
    }
    // Ground exactly level with the bottom edge counts as covering it.
    if (worst >= bottom)
        out.Add(file, g.line, "gate %d: the bottom of its opening (height %.2f) lies under the ground (%.2f at %.2f,%.2f)",
                n, static_cast<double>(bottom), static_cast<double>(worst), static_cast<double>(wx),
                static_cast<double>(wy));
}

}  // namespace

// The library is read first because the course's objects use its shapes. Each file is scanned
// before it is read, so that ReadAndNote has line numbers to give. The gates are handed back for
// further checks and point to goals and shapes of the loaded world, so the caller must use them
// before it removes the objects.
void CheckWorld(const std::string& library, const std::string& objFile, bool haveTerrain, Problems& out,
                std::vector<CheckedGate>& gates)
{
    const auto libraryRecords = ScanObjects(library);
    ReadAndNote(library, libraryRecords, out);
    for (const ObjectRecord& r : libraryRecords)
        out.Add(library, r.line, "object of shape '%s' in the shape library: it takes part in the first flight only",
                r.name.c_str());
    for (const char* glider : {"glider1", "glider2"})
        if (!GetBRep(glider))
            out.Add(library, 0, "no shape \"%s\": no flight takes place", glider);

    const auto records = ScanObjects(objFile);
    ReadAndNote(objFile, records, out);
    gates = GatesOf(records);
    CheckNumbers(objFile, gates, out);
    for (const CheckedGate& g : gates)
        CheckOpening(objFile, g, haveTerrain, out);
}
