// A save that did not happen is never silent.
#pragma once

#include <string>

// Called by the hall of fame and by the end of an editing flight when writing fname
// failed: "Could not save NAME: reason" on the text screen (and on standard error) until
// a key is pressed; then the screen is cleared.
void ReportSaveFailure(const char* fname, const std::string& reason);
