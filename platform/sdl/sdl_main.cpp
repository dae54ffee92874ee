// The game program: the options, the game directory, the SDL window, then the main cycle.
#include <cstdio>
#include <optional>
#include <string>

#include "main/game.h"
#include "main/options.h"
#include "online/outbox.h"
#include "platform/null_platform.h"
#include "replay/recordings.h"
#include "replay/watch.h"
#include "platform/game_dir.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/selfcheck.h"

#ifndef KALVEN_VERSION
#define KALVEN_VERSION "0"
#endif
// Where the installed program finds the installed data, from its own directory.
#ifndef KALVEN_DATA_RELATIVE
#define KALVEN_DATA_RELATIVE "../share/games/kalven"
#endif

int main(int argc, char** argv)
{
    const int status = ParseOptions(argc, argv, gameOptions, KALVEN_VERSION);
    if (status >= 0)
        return status;
    CGamePlace place;
    std::string problem;
    if (!ChooseGamePlace(gameOptions.gameDir, gameOptions.dataDir, InstalledDataDirectory(KALVEN_DATA_RELATIVE),
                         place, problem)) {
        fprintf(stderr, "kalven: %s\n", problem.c_str());
        return 1;
    }
    // The settings file of the game directory, then the command line again over it.
    const std::string settings = place.game.empty() ? SETTINGS_FILE : place.game + "/" + SETTINGS_FILE;
    ReadSettings(settings.c_str(), gameOptions);
    ParseOptions(argc, argv, gameOptions, KALVEN_VERSION);
    // A file named on the command line counts from where the game was started.
    gameOptions.recordPath = AbsolutePath(gameOptions.recordPath);
    for (std::string& ghost : gameOptions.ghosts)
        if (GhostIsFile(ghost))
            ghost = AbsolutePath(ghost);
    std::string course;
    int entry = 0;
    if (!gameOptions.replay.empty() && NamesNoEntry(gameOptions.replay, problem)) {
        fprintf(stderr, "kalven: %s\n", problem.c_str());
        return 1;
    }
    if (!gameOptions.replay.empty() && !NamesEntry(gameOptions.replay, course, entry))
        gameOptions.replay = AbsolutePath(gameOptions.replay);
    if (!EnterGameDirectory(place, problem)) {
        fprintf(stderr, "kalven: %s\n", problem.c_str());
        return 1;
    }
    if (!place.game.empty()) {
        printf("Game directory: %s\n", gameDirectory.c_str());
        fflush(stdout);
    }

    CFlightRecording recording;
    if (!gameOptions.replay.empty() && !PrepareReplay(gameOptions.replay, recording, problem)) {
        fprintf(stderr, "kalven: %s\n", problem.c_str());
        return 1;
    }

    CSdlSettings window;
    window.fullscreen = gameOptions.fullscreen;
    window.scale = gameOptions.scale;
    window.recordPath = gameOptions.recordPath;
    window.fps = gameOptions.fps;
    window.deadZone = gameOptions.deadZone;
    window.virtualJoystick = gameOptions.virtualJoystick;
    SdlPlatform platform(window);
    if (!platform.Ok())
        return 1;
    pPlatform = &platform;
    const CRecordingsInstalled recordings;
    // With a server set, new entries also go to the online hall of fame, in the background.
    std::optional<COnlineInstalled> online;
    if (!gameOptions.server.empty() && gameOptions.replay.empty() && !gameOptions.platformCheck)
        online.emplace(gameDirectory, gameOptions.server);
    int result = gameOptions.platformCheck   ? RunPlatformCheck()
                       : !gameOptions.replay.empty() ? WatchReplay(recording)
                                                     : RunGame();
    if (!platform.Shutdown() && result == 0)
        result = 1;
    pPlatform = &nullPlatform;
    return result;
}
