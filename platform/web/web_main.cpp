// The game program in the browser: the game directory is /game (kept in the browser's
// storage by web_glue.js), the shipped data is preloaded in /data; then the main cycle.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "main/game.h"
#include "main/options.h"
#include "platform/files.h"
#include "platform/null_platform.h"
#include "platform/web/web_platform.h"
#include "replay/recordings.h"

EM_JS(int, web_option_uncapped, (), { return KalvenWeb.uncapped ? 1 : 0; });

int main()
{
    // The runtime starts with a mask that leaves new files unreadable (mode 0); the game
    // makes its files as a desktop does.
    umask(022);
    if (chdir("/game") != 0) {
        fprintf(stderr, "kalven: no game directory\n");
        return 1;
    }
    dataDirectory = "/data";
    ReadSettings(SETTINGS_FILE, gameOptions);
    int result = 0;
    {
        WebPlatform platform(web_option_uncapped() != 0);
        pPlatform = &platform;
        const CRecordingsInstalled recordings;
        result = RunGame();
        pPlatform = &nullPlatform;
    }
    // The page learns of the end through the runtime's exit, as of a fatal error's.
    exit(result);
}
