// The game program: the SDL window, then the main cycle in the current directory.
#include "main/game.h"
#include "platform/sdl_options.h"
#include "platform/sdl_platform.h"
#include "platform/selfcheck.h"

#ifndef KALVEN_VERSION
#define KALVEN_VERSION "0"
#endif

int main(int argc, char** argv)
{
    SdlOptions options;
    const int status = ParseSdlOptions(argc, argv, options, KALVEN_VERSION);
    if (status >= 0)
        return status;
    SdlPlatform platform(options);
    if (!platform.Ok())
        return 1;
    pPlatform = &platform;
    const int result = options.platformCheck ? RunPlatformCheck() : RunGame();
    platform.Shutdown();
    pPlatform = nullptr;
    return result;
}
