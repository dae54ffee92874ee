// The height transformation: each course's ".TRN" file gives its tunables and a
// piecewise-linear curve from raw fractal heights to final heights.
#pragma once

// Called by generate after seeding: reads the tunables and fills all of htab from the
// file's control points, at most MAX_CONTROL_POINTS of them (a message says when there
// were more). A file that cannot be opened ends the program (status 10).
constexpr int MAX_CONTROL_POINTS = 65536;
void loadheighttrans(const char* fname);

// Called by generate after computelight: every raw height in map becomes its htab value
// (below 0 takes htab[0], above 1023 takes htab[1023]).
void transheight();
