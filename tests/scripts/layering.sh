#!/usr/bin/env bash
# Who may include whom: the main cycle knows the recordings only through its flight hooks,
# a backend knows the machine's services but not the game (only its entry point, which
# starts the game, does), nothing of the game reaches into the tool, only the backends
# see SDL or emscripten, and nobody asks whether there is a platform.
set -euo pipefail
cd "$KALVEN_SOURCE"
status=0
forbid() {  # forbid WHY PATTERN FILES...: no line of FILES matches PATTERN
  local why=$1 pattern=$2
  shift 2
  local hits
  if hits=$(grep -nE "$pattern" "$@" 2>/dev/null); then
    echo "$why:"
    echo "$hits"
    status=1
  fi
}
files() { find "$@" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | sort; }
everything() { find main replay vga letter voxel gen object handler timer pack platform image tools server bench fuzz tests \
  -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort; }
core=$(files main replay vga letter voxel gen object handler timer pack platform platform/scripted image)
backends=$(files platform/sdl platform/web | grep -vE '/(sdl|web)_main\.cpp$')
forbid "main/ includes the recordings (replay/)" '#include "replay/' $(files main)
forbid "the game includes the tool" '#include "tools/' $core $backends
forbid "a backend includes the game" '#include "(main|replay)/' $backends
forbid "SDL outside its backend" '#include <SDL' $core $(files platform/web)
forbid "pPlatform is never null (platform/null_platform.h)" '(!|\()pPlatform[ )]|pPlatform (\?|&&|\|\||==|!=)|pPlatform = nullptr' $core $backends
forbid "pPlatform set to null (it is &nullPlatform when no other is installed)" 'pPlatform = nullptr' $(everything)
forbid "emscripten outside its backend" '#include <emscripten' $core $(files platform/sdl)
exit $status
