// The unit tests under node: emscripten's runtime starts with a file-creation mask of 0777,
// so files the game makes would get mode 0 and could not be read back. The web game sets
// the desktop's mask in its main; the tests' main is googletest's, so it is set here.
#include <sys/stat.h>

namespace {
const bool maskSet = (umask(022), true);
}  // namespace
