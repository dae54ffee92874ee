// The game's side of the online hall of fame: every flight that enters the local hall of
// fame is put in the outbox (the game directory's online-outbox/, one file per flight,
// named by its hash), and a thread of its own sends what the outbox holds, so the game
// never waits for the network. A flight leaves the outbox once the server has answered
// for it (listed or refused, written to online.log); what could not be sent stays for the
// next start.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "main/flight_hooks.h"

inline constexpr const char* OUTBOX_DIR = "online-outbox";
inline constexpr const char* ONLINE_LOG = "online.log";

// Puts a recording's bytes in the outbox of `gameDir`; false when it cannot be written.
bool PutInOutbox(const std::string& gameDir, const std::string& bytes);

// Sends the outbox of a game directory to the server of its account (online.token), from
// a thread of its own, and fetches the online record of each course into online-ghosts/
// for --ghost online. Wake() after putting something in; destroyed at the end of the
// game, it does not wait for a request under way (the flight stays and goes next time).
class COnlineSender {
public:
    COnlineSender(const std::string& gameDir, const std::string& server);
    ~COnlineSender();
    COnlineSender(const COnlineSender&) = delete;
    COnlineSender& operator=(const COnlineSender&) = delete;
    void Wake();
    // The courses whose online records to fetch: name and version id of each.
    void FetchRecords(std::vector<std::pair<std::string, std::string>> courses);

    // Called by the thread, and by tests: one pass over the outbox; the number of flights
    // that are still there.
    struct State;
    static int SendAll(State& s);
    static void FetchAll(State& s);

private:
    std::shared_ptr<State> m_state;
};

// The hooks of the game with the online hall of fame: the ones installed before (the
// recordings), and each new entry's flight put in the outbox once the table is written.
class COnlineHooks : public CFlightHooks {
public:
    COnlineHooks(CFlightHooks& inner, const std::string& gameDir, COnlineSender& sender)
        : m_inner(inner), m_gameDir(gameDir), m_sender(sender)
    {
    }
    void BeforeFlight() override { m_inner.BeforeFlight(); }
    void FlightStarted() override { m_inner.FlightStarted(); }
    const CFlightRecording* FlightEnded() override { return m_inner.FlightEnded(); }
    void GameStarted() override;
    void TableLocked(const std::string& course) override { m_inner.TableLocked(course); }
    void TableToWrite(const std::string& course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                      const CFlightRecording* flight, const std::string& text) override;
    std::string TableWritten(bool written, std::string& file) override;

private:
    CFlightHooks& m_inner;
    std::string m_course;
    int m_newRow = -1;  // the table's first new entry with a flight, or -1
    std::string m_gameDir;
    COnlineSender& m_sender;
};

// Installed by the game's entry point when a server is set: the sender started over the
// outbox left from before, and the online hooks over the ones installed.
class COnlineInstalled {
public:
    COnlineInstalled(const std::string& gameDir, const std::string& server);
    ~COnlineInstalled();
    COnlineInstalled(const COnlineInstalled&) = delete;
    COnlineInstalled& operator=(const COnlineInstalled&) = delete;

private:
    COnlineSender m_sender;
    CFlightHooks* m_old;
    COnlineHooks m_hooks;
};
