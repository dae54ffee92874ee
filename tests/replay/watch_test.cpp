// What --replay takes for a hall-of-fame entry, and what it says of one there cannot be.
#include <gtest/gtest.h>

#include "replay/watch.h"

namespace {

// Each argument goes to both NamesEntry and NamesNoEntry, so the test fixes which of three kinds
// it is: an entry, a refused entry, or neither.
TEST(ReplayEntry, AnEntryOutsideTheTableNamesTheEntriesThereAre)
{
    // Neither function claims a name with a slash, without a colon or with nothing before the
    // colon.
    const struct {
        const char* what;
        bool entry, noEntry;
    } cases[] = {
        {"FLAT:1", true, false},      {"FLAT:15", true, false},    {"FLAT:0", false, true},
        {"FLAT:16", false, true},     {"FLAT:abc", false, true},   {"FLAT:", false, true},
        {"some/FLAT:3", false, false}, {"plain.flight", false, false}, {":3", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string course, problem;
        int entry = 0;
        EXPECT_EQ(NamesEntry(c.what, course, entry), c.entry);
        EXPECT_EQ(NamesNoEntry(c.what, problem), c.noEntry);
        // The problem text is compared whole, so its range of 1 to 15 is fixed here too.
        if (c.noEntry) {
            EXPECT_EQ(problem, std::string(c.what) + ": no such file, and no entry of FLAT's hall of fame: its "
                                                     "entries are FLAT:1 to FLAT:15");
        }
    }
}

}  // namespace
