// The ghosts of --ghost: recorded flights of the course flown beside the player, up to
// three at once: the course's best (entry 1 of its hall of fame), entry N of it, or any
// recording of the same course. A ghost's glider is drawn as objects are, each ghost in a
// colour of its own; it passes no gate, crashes nobody and is no player, so it never
// enters the hall of fame. At every moment it is where the recorded glider was at the
// same race time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "object/brep.h"
#include "object/splits.h"
#include "object/world.h"
#include "replay/flight_file.h"

// The most places a ghost keeps (24 bytes each): every frame of a flight of about half an
// hour at today's frame rates; a longer one keeps fewer, evenly spread.
constexpr size_t MAX_GHOST_SAMPLES = 1u << 20;

struct CGhostTrack {
    struct Sample {
        float time;  // race time, seconds
        float x, y, z, heading, roll;
    };
    std::vector<Sample> samples;     // one per recorded frame (see MAX_GHOST_SAMPLES), in time order
    std::vector<CSplitPass> passes;  // the gates the recorded glider passed, in order
    int slot = 0;                    // the recorded player: its glider's shape

    // Called for each frame of the recorded flight: its place kept, every frame's up to
    // MAX_GHOST_SAMPLES; then every other one of those and of the frames from then on,
    // and so on, so that the whole way fits.
    void Add(const Sample& s);

private:
    uint32_t m_stride = 1;  // frames per sample kept
    uint32_t m_frame = 0;   // frames added so far
};

// Where the game keeps the online records it fetched: COURSE.flight, one per course.
inline constexpr const char* ONLINE_GHOSTS_DIR = "online-ghosts";
std::string OnlineGhostPath(const std::string& course);

// The recording a ghost choice names on the chosen course: "best" is entry 1 of its hall of
// fame, "N" entry N, "online" the online record fetched, anything else a recording's file.
std::string GhostRecordingPath(const std::string& choice, const std::string& course);

// Reads and checks the recording of a choice for the course: it must be a flight on this
// course's files. False with the reason in problem, empty for "best" when the course has
// no recording yet (a flight as usual, nothing to say).
bool LoadGhost(const std::string& choice, const std::string& course, CFlightRecording& rec, std::string& problem);

// Flies a recording headless (the game initialised, the course checked) and keeps the way
// of the glider of player slot `slot` (0 or 1; -1: its entry's, else the first that
// flew) and the gates it passed: the split times, computed from the recording alone.
void FlyTrack(const CFlightRecording& rec, CGhostTrack& track, int slot = -1);

// Called by the recordings before a normal flight on the chosen course: the track of a
// ghost choice. False, with no track, when there is none (a problem said on stderr).
bool PrepareGhost(const std::string& choice, CGhostTrack& track);

class CGhost : public CObject {
public:
    // The ghost of the track; colour 0 is its recorded glider's own, 1 the other glider's,
    // 2 the first glider's shape in yellow. Added to the world by the caller.
    explicit CGhost(const CGhostTrack& track, int colour = 0);
    // Called by MoveAllObject after the players moved: the recorded glider's place at the
    // race time of the flight's first player.
    void Move() override;

private:
    const CGhostTrack& m_track;
    size_t m_at = 0;  // the sample shown last; race time only grows
    // A copy of the shape's look: its own vertex scratch, the same outlines (recoloured
    // for colour 2).
    CLook m_look;
    std::vector<CVertex> m_vertices;
    std::vector<CPolygon> m_polygons;
};
