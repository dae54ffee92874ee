// The ghost of --ghost: the course's best recorded flight (entry 1 of its hall of fame)
// flown beside the player. Its glider is drawn as objects are; it passes no gate, crashes
// nobody and is no player, so it never enters the hall of fame. At every moment it is
// where the recorded glider was at the same race time.
#pragma once

#include <cstdint>
#include <vector>

#include "replay/flight_file.h"
#include "object/world.h"

// The most places a ghost keeps (24 bytes each): every frame of a flight of about half an
// hour at today's frame rates; a longer one keeps fewer, evenly spread.
constexpr size_t MAX_GHOST_SAMPLES = 1u << 20;

struct CGhostTrack {
    struct Sample {
        float time;  // race time, seconds
        float x, y, z, heading, roll;
    };
    std::vector<Sample> samples;  // one per recorded frame (see MAX_GHOST_SAMPLES), in time order
    int slot = 0;                 // the recorded player: its glider's shape

    // Called for each frame of the recorded flight: its place kept, every frame's up to
    // MAX_GHOST_SAMPLES; then every other one of those and of the frames from then on,
    // and so on, so that the whole way fits.
    void Add(const Sample& s);

private:
    uint32_t m_stride = 1;  // frames per sample kept
    uint32_t m_frame = 0;   // frames added so far
};

// Called by the main cycle before a normal flight on the chosen course: flies the best
// recording of the course headless and keeps its glider's way. False, with no track, when
// the course has no recording or it does not fit the course files here (said on stderr).
bool PrepareGhost(CGhostTrack& track);

class CGhost : public CObject {
public:
    // The ghost of the track, drawn with its glider's shape; added to the world by the caller.
    explicit CGhost(const CGhostTrack& track);
    // Called by MoveAllObject after the players moved: the recorded glider's place at the
    // race time of the flight's first player.
    void Move() override;

private:
    const CGhostTrack& m_track;
    size_t m_at = 0;  // the sample shown last; race time only grows
};
