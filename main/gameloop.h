// One flight: players created and placed, frames until Esc (or the editor's O).
#pragma once

// Called by the main cycle between StartFlight and StopFlight.
void GameLoop();
