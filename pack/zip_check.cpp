/*
 * Judges a zip archive by its entry list alone, before any contents are needed: one check for the
 * number of entries, one for each entry's name, type, encryption and size. The first entry that
 * breaks a rule ends the check with a message, in which names are shown with control characters
 * escaped.
 */
#include "pack/zip_check.h"

#include <sys/stat.h>

#include <set>

#include "pack/textfile.h"

namespace {

// A name that stays a file of the directory it is unpacked into.
bool IsPlainEntryName(const std::string& s)
{
    // Only the whole names "." and ".." are refused here; "a..b" passes.
    if (s.empty() || s == "." || s == "..")
        return false;
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c == ':' || c < 32 || c == 127)
            return false;
    }
    return true;
}

}  // namespace

bool CheckZipCount(int64_t count, const ZipLimits& limits, std::string& problem)
{
    // The sign is tested first, so the cast sees no negative number.
    if (count < 0 || static_cast<uint64_t>(count) > limits.entries) {
        problem = "the archive holds " + std::to_string(count) + " entries, more than the " +
                  std::to_string(limits.entries) + " a course pack has";
        return false;
    }
    return true;
}

bool CheckZipEntries(const std::vector<ZipEntryInfo>& entries, const ZipLimits& limits, std::string& problem)
{
    std::set<std::string> seen;
    for (const ZipEntryInfo& e : entries) {
        if (!IsPlainEntryName(e.name)) {
            problem = "entry '" + Shown(e.name) + "' is no plain file name (a directory, a path or \"..\")";
            return false;
        }
        // Two entries of one name would claim the same file.
        if (!seen.insert(e.name).second) {
            problem = "entry '" + Shown(e.name) + "' is in the archive twice";
            return false;
        }
        // The mask drops the permission bits: 0100644 leaves S_IFREG. Type 0 means no Unix type
        // was recorded, and passes as a file.
        const uint32_t type = e.unixType & S_IFMT;
        if (type != 0 && type != S_IFREG) {
            problem = "entry '" + Shown(e.name) + "' is " + (type == S_IFLNK ? "a link" : "no regular file");
            return false;
        }
        if (e.encrypted) {
            problem = "entry '" + Shown(e.name) + "' is encrypted";
            return false;
        }
        if (e.size > limits.entryBytes) {
            problem = "entry '" + Shown(e.name) + "' unpacks to " + std::to_string(e.size) + " bytes, more than " +
                      std::to_string(limits.entryBytes);
            return false;
        }
    }
    return true;
}

std::string DamagedEntry(const std::string& name, const std::string& why)
{
    return "entry '" + Shown(name) + "' is damaged or cut short (" + why + ")";
}
