// The key lines of the settings file, written back after the Controls screen changed them.
#pragma once

#include <string>

#include "handler/key_layout.h"

// The settings file's text with its key lines as `keys` says: every other line kept as it
// stands, the old key lines dropped, one "keyboardN-ACTION = KEY" line for each key that
// is not the shipped one added at the end.
std::string WithKeyLines(const std::string& text, const CKeyLayouts& keys);

// Called by the Controls screen: rewrites the settings file at path so (atomically, a
// missing file made). False with the reason in error.
bool SaveKeySettings(const char* path, const CKeyLayouts& keys, std::string& error);
