// The terrain generator: from a course's seed and its height-transformation file, the
// whole map, bit for bit the same every time.
#pragma once

// Called by the flight start on a change of course and by the tool's terrain command:
// fills map with the packed cells of the course. name is the ".TRN" file name.
void generate(const char* name, unsigned random);

// Called by generate: the raw fractal heights, eight subdivision passes.
void generateheight();

// Called by generateheight: one subdivision pass over squares of size d.
void midpoint(int d);

// Called by midpoint: the random offset for square size d, -2d to 2d (0 without a draw
// when d is 3 or less).
int randinc(int d);

// Called by generate last: packs height, light and vegetation into every map cell.
void compressdata();

// Called by loadheighttrans when the file cannot be opened: prints "ERROR: m" and ends
// the program with exit status 10.
[[noreturn]] void terminate(const char* m);
