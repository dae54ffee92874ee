#include "replay/replays.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "replay/flight_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/replace_file.h"

void (*replayMoveHook)(int step) = nullptr;

namespace {

constexpr int ENTRIES = HALL_OF_FAME_ENTRIES;
constexpr const char* JOURNAL_FORMAT = "kalven-moves 1";
// The journal before the table is known to be committed, and once the recordings of the
// changed rows are all out of the way (a rename between the two: no space needed).
constexpr const char* MOVES = ".moves";
constexpr const char* MOVED = ".moved";
constexpr int NEW_ENTRY = 0;  // a journal row's source: a new entry (else old entry 1 to 15)
constexpr int NOTHING = -1;   // a row past the table's end

std::string Staged(const std::string& course, int entry)
{
    char name[16];
    snprintf(name, sizeof name, "-%02d.next", entry);
    return std::string(REPLAYS_DIR) + "/" + course + name;
}

std::string Journal(const std::string& course, const char* suffix)
{
    return std::string(REPLAYS_DIR) + "/" + course + suffix;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// FNV-1a, 64 bits.
uint64_t Hash(const std::string& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The bytes of a regular file; false when there is none.
bool ReadBytes(const std::string& path, std::string& bytes)
{
    FilePtr fp = OpenRegularFile(path.c_str());
    if (!fp)
        return false;
    bytes.clear();
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, fp.get())) > 0)
        bytes.append(buf, got);
    return !ferror(fp.get());
}

void SyncReplaysDir()
{
    const int fd = open(REPLAYS_DIR, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A save's moves: for every row (1-based) whose recording changes, where it comes from.
struct Moves {
    std::array<int, ENTRIES + 1> source{};
    std::array<bool, ENTRIES + 1> changed{};
    uint64_t tableSize = 0, tableHash = 0;
    int step = 0;

    std::string Text() const
    {
        std::string s = std::string(JOURNAL_FORMAT) + "\n";
        char line[64];
        snprintf(line, sizeof line, "table %" PRIu64 " 0x%016" PRIx64 "\n", tableSize, tableHash);
        s += line;
        for (int row = 1; row <= ENTRIES; ++row) {
            if (!changed[row])
                continue;
            const int k = source[row];
            s += "row " + std::to_string(row) + " " +
                 (k == NEW_ENTRY ? std::string("new") : k == NOTHING ? std::string("none") : std::to_string(k)) + "\n";
        }
        return s;
    }

    bool Parse(const std::string& text)
    {
        size_t pos = 0;
        int lineNo = 0;
        while (pos < text.size()) {
            const size_t nl = text.find('\n', pos);
            if (nl == std::string::npos)
                return false;
            const std::string line = text.substr(pos, nl - pos);
            pos = nl + 1;
            if (++lineNo == 1) {
                if (line != JOURNAL_FORMAT)
                    return false;
                continue;
            }
            char word[8];
            unsigned long long a = 0, b = 0;
            int row = 0;
            char from[8];
            if (lineNo == 2) {
                if (sscanf(line.c_str(), "table %llu 0x%llx", &a, &b) != 2)
                    return false;
                tableSize = a;
                tableHash = b;
            } else if (sscanf(line.c_str(), "%7s %d %7s", word, &row, from) == 3 && std::strcmp(word, "row") == 0 &&
                       row >= 1 && row <= ENTRIES && !changed[row]) {
                changed[row] = true;
                char* end = nullptr;
                const long k = std::strtol(from, &end, 10);
                if (std::strcmp(from, "new") == 0)
                    source[row] = NEW_ENTRY;
                else if (std::strcmp(from, "none") == 0)
                    source[row] = NOTHING;
                else if (*end == '\0' && k >= 1 && k <= ENTRIES && k != row)
                    source[row] = static_cast<int>(k);
                else
                    return false;
            } else {
                return false;
            }
        }
        return lineNo >= 2;
    }

    void Step()
    {
        if (replayMoveHook)
            replayMoveHook(++step);
    }

    // Every changed row's old recording out of the way: moved to its new row's staging
    // name, or removed. Done again after an interruption, it does only what is left: a
    // recording still under its old name has not been moved, and nothing comes back under
    // an old name before the second phase.
    void AwayPhase(const std::string& course)
    {
        for (int row = 1; row <= ENTRIES; ++row) {
            const int k = source[row];
            if (!changed[row] || k < 1)
                continue;
            const std::string old = ReplayPath(course, k), staged = Staged(course, row);
            if (Exists(old) && !Exists(staged)) {
                Step();
                rename(old.c_str(), staged.c_str());
            }
        }
        for (int row = 1; row <= ENTRIES; ++row) {
            const std::string path = ReplayPath(course, row);
            if (changed[row] && Exists(path)) {
                Step();
                remove(path.c_str());
            }
        }
    }

    // Every staged recording into its row; done again, it finds the ones already moved gone.
    void IntoPlacePhase(const std::string& course)
    {
        for (int row = 1; row <= ENTRIES; ++row) {
            const std::string staged = Staged(course, row);
            if (changed[row] && Exists(staged)) {
                Step();
                rename(staged.c_str(), ReplayPath(course, row).c_str());
            }
        }
    }

    // The second half of a save whose table was committed, from its first phase on.
    void Complete(const std::string& course)
    {
        AwayPhase(course);
        if (rename(Journal(course, MOVES).c_str(), Journal(course, MOVED).c_str()) != 0)
            return;  // left for the next start, which does the first phase again
        SyncReplaysDir();
        IntoPlacePhase(course);
        remove(Journal(course, MOVED).c_str());
    }
};

void RemoveStaged(const std::string& course)
{
    for (int row = 1; row <= ENTRIES; ++row)
        remove(Staged(course, row).c_str());
}

// The recordings directory as the game writes it: a real directory of the game
// directory, not a link to somewhere else. Missing: false with why empty.
bool ReplaysDirectory(std::string& why)
{
    struct stat st {};
    if (lstat(REPLAYS_DIR, &st) != 0) {
        why.clear();
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        why = "it is a link; the game writes no recordings through it";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "it is no directory";
        return false;
    }
    return true;
}

}  // namespace

std::string ReplayPath(const std::string& course, int entry)
{
    char name[16];
    snprintf(name, sizeof name, "-%02d.flight", entry);
    return std::string(REPLAYS_DIR) + "/" + course + name;
}

void FinishInterruptedSave(const std::string& course)
{
    std::string why;
    if (!ReplaysDirectory(why))
        return;
    Moves m;
    std::string text;
    if (Exists(Journal(course, MOVED))) {
        if (ReadBytes(Journal(course, MOVED), text) && m.Parse(text)) {
            m.IntoPlacePhase(course);
        } else {
            fprintf(stderr, "kalven: %s is damaged; removed\n", Journal(course, MOVED).c_str());
        }
        remove(Journal(course, MOVED).c_str());
    } else if (Exists(Journal(course, MOVES))) {
        std::string table;
        const bool committed = ReadBytes(Journal(course, MOVES), text) && m.Parse(text) &&
                               ReadBytes(course + ".HI", table) && table.size() == m.tableSize &&
                               Hash(table) == m.tableHash;
        if (committed)
            m.Complete(course);
        else
            remove(Journal(course, MOVES).c_str());  // the table was never written: undone
    }
    if (!Exists(Journal(course, MOVES)))
        RemoveStaged(course);
    pPlatform->FileWritten(REPLAYS_DIR);
}

void FinishInterruptedSaves()
{
    std::string why;
    if (!ReplaysDirectory(why))
        return;
    CDirectoryLock lock(".");
    if (lock.Busy())
        return;  // another game is saving: it finishes what was left first
    std::vector<std::string> courses;
    if (DIR* d = opendir(REPLAYS_DIR)) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            for (const char* suffix : {MOVES, MOVED})
                if (name.size() > 6 && name.ends_with(suffix) && name[0] != '.')
                    courses.push_back(name.substr(0, name.size() - 6));
        }
        closedir(d);
    }
    for (const std::string& course : courses)
        FinishInterruptedSave(course);
}

CReplayMoves::CReplayMoves(std::string course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                           const CFlightRecording* flight)
    : m_course(std::move(course)), m_from(from), m_flight(flight)
{
}

void CReplayMoves::Failed(const std::string& file, const std::string& why)
{
    if (m_error.empty()) {
        m_errorFile = file;
        m_error = why;
    }
    fprintf(stderr, "kalven: cannot keep the recording %s: %s\n", file.c_str(), why.c_str());
}

void CReplayMoves::Prepare(const std::string& tableText)
{
    Moves m;
    bool any = false;
    for (int row = 1; row <= ENTRIES; ++row) {
        const int from = m_from[row - 1];
        // A row past the table's end changes only where a recording stands under its number.
        m.changed[row] = from != row - 1 && (from != NO_ROW || Exists(ReplayPath(m_course, row)));
        m.source[row] = from >= 0 ? from + 1 : from == NO_ROW ? NOTHING : NEW_ENTRY;
        any = any || m.changed[row];
    }
    if (!any)
        return;
    std::string why;
    if (!ReplaysDirectory(why)) {
        if (!why.empty()) {
            Failed(REPLAYS_DIR, why);
            return;
        }
        if (!m_flight)
            return;  // nothing recorded before, nothing to keep now
        if (mkdir(REPLAYS_DIR, 0755) != 0) {
            Failed(REPLAYS_DIR, std::strerror(errno));
            return;
        }
    }
    // The new entries' recordings first, under names no entry has.
    for (int row = 1; row <= ENTRIES && m_flight; ++row) {
        if (m.source[row] != NEW_ENTRY)
            continue;
        CFlightRecording entry = *m_flight;
        entry.entrySlot = -1 - m_from[row - 1];
        std::string error;
        if (!entry.Write(Staged(m_course, row), &error))
            Failed(ReplayPath(m_course, row), error);
    }
    m.tableSize = tableText.size();
    m.tableHash = Hash(tableText);
    CReplaceFile journal(Journal(m_course, MOVES));
    const std::string text = m.Text();
    if (journal.Ok() && fwrite(text.data(), 1, text.size(), journal.File()) == text.size() && journal.Commit()) {
        m_journal = true;
        SyncReplaysDir();
        if (replayMoveHook)
            replayMoveHook(0);
        return;
    }
    // Without a journal no move could be finished after an interruption: the changed
    // rows lose their recordings rather than risk one under another entry's number.
    Failed(Journal(m_course, MOVES), journal.Error().empty() ? "cannot write it" : journal.Error());
    RemoveStaged(m_course);
    for (int row = 1; row <= ENTRIES; ++row)
        if (m.changed[row])
            remove(ReplayPath(m_course, row).c_str());
}

void CReplayMoves::Finish()
{
    if (!m_journal)
        return;
    Moves m;
    std::string text;
    if (ReadBytes(Journal(m_course, MOVES), text) && m.Parse(text))
        m.Complete(m_course);
    pPlatform->FileWritten(REPLAYS_DIR);
}

void CReplayMoves::Abandon()
{
    if (!m_journal)
        return;
    remove(Journal(m_course, MOVES).c_str());
    RemoveStaged(m_course);
}
