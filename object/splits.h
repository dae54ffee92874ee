// Split times: with "splits = yes", each gate a glider passes shows in its window for two
// seconds with the time and the difference to a reference flight (the ghost raced, else
// the course's best recorded flight), and after the finish the table of them all. They are
// only looked at and drawn: a flight is the same with them as without.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPlayer;

// A gate passed: its number and the race time of the pass.
struct CSplitPass {
    int32_t gate;
    float time;
};

// The race time of a pass the glider just made: its race clock as the window shows it
// after that move (for the finish, the finish time).
float SplitPassTime(const CPlayer& p);

class CSplitBoard {
public:
    bool shown = false;                  // splits are drawn this flight
    std::vector<CSplitPass> reference;   // the reference flight's passes; empty: none

    // Called by the main cycle before a flight: nothing passed yet.
    void Reset();
    // Called by the window drawing after the race clock ran: notes a gate just passed.
    void Note(const CPlayer& p);
    // Called by the window drawing: the split of the last gate while it is new, or after
    // the finish the table of all.
    void Draw(const CPlayer& p, int page) const;
    // The passes noted of a glider so far.
    const std::vector<CSplitPass>& Passes(const CPlayer& p) const;

private:
    struct Rider {
        const CPlayer* who = nullptr;
        int32_t goal = 0;           // the gate it flew for when last looked at
        uint32_t passStamp = 0;     // the clock of its last pass
        std::vector<CSplitPass> passes;
    };
    const Rider* Find(const CPlayer& p) const;
    Rider* Find(const CPlayer& p);
    std::array<Rider, 2> m_riders{};
};

// The flight's split board; shown only when the settings ask for it.
extern CSplitBoard splitBoard;

// "12:34" (seconds, the game's colon for the decimal point, hundredths), into out.
void SplitText(char* out, size_t size, float seconds);
