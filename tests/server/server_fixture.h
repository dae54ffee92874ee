// The real kalven-server started on a loopback port of its own, over a fresh database
// and a copy of the test courses, with flights of the real game to send it: flown once
// per test program against the scripted platform.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "replay/flight_file.h"
#include "online/client.h"

namespace server_test {

namespace fs = std::filesystem;

// A flight on FLAT (tests/data/game) with `thrust` frames of thrust, as the game keeps it
// behind its hall of fame; made once and kept for the whole test program.
const std::string& FlatFlight(uint32_t thrust);
// The same in a course directory of its own: `dir` holds the course list and files, the
// flight of `course` comes back.
std::string FlyCourse(const fs::path& dir, const std::string& course, uint32_t thrust);

CFlightRecording Parse(const std::string& bytes);
std::string Bytes(const CFlightRecording& r);
std::string Slurp(const fs::path& p);

class ServerRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the server (again) over the same database; extra options after the usual.
    void Start(const std::vector<std::string>& extra = {});
    void Stop();

    COnlineReply Get(const std::string& path) { return OnlineRequest(url, "GET", path); }
    COnlineReply Post(const std::string& path, const std::string& body, const std::string& token = "")
    {
        return OnlineRequest(url, "POST", path, body, "application/octet-stream", token);
    }
    // Registers NAME; its token.
    std::string Register(const std::string& name);
    nlohmann::json Submit(const std::string& token, const std::string& recording, int* status = nullptr);
    // The table of FLAT as the server lists it.
    nlohmann::json FlatTable();
    // kalven-server NAME with args over this database: its output and exit status.
    int Admin(const std::string& args, std::string& out);

    fs::path dir;     // the test's own folder: db/, data/
    std::string url;  // "http://127.0.0.1:PORT"
    int pid = 0;
};

}  // namespace server_test
