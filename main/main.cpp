// The game program: the options, the SDL window, then the main cycle in the current
// directory.
#include "main/game.h"
#include "main/options.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/selfcheck.h"

#ifndef KALVEN_VERSION
#define KALVEN_VERSION "0"
#endif

int main(int argc, char** argv)
{
    const int status = ParseOptions(argc, argv, gameOptions, KALVEN_VERSION);
    if (status >= 0)
        return status;
    // The settings file of the game directory, then the command line again over it.
    ReadSettings(SETTINGS_FILE, gameOptions);
    ParseOptions(argc, argv, gameOptions, KALVEN_VERSION);
    SdlPlatform platform(gameOptions);
    if (!platform.Ok())
        return 1;
    pPlatform = &platform;
    const int result = gameOptions.platformCheck ? RunPlatformCheck() : RunGame();
    platform.Shutdown();
    pPlatform = nullptr;
    return result;
}
