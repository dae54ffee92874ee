// --virtual-joystick KIND:FILE, for the end-to-end tests: SDL's virtual joystick stands in
// for a device, as a game controller (left stick, A) or as a plain joystick (axes 0 and 1,
// button 0). It is driven by lines the test appends to FILE, taken as they arrive:
//   axis N VALUE     axis N to VALUE (-32768..32767)
//   button N 0|1     button N up or down
//   unplug           the device goes, as if pulled out
//   plug             a fresh device comes, centred, as if plugged in
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_platform.h"

namespace {
constexpr int VIRTUAL_AXES = SDL_CONTROLLER_AXIS_MAX;
constexpr int VIRTUAL_BUTTONS = SDL_CONTROLLER_BUTTON_MAX;
}  // namespace

void SdlPlatform::PlugVirtualJoystick()
{
    if (m_virtualStick)
        return;
    const SDL_JoystickType type = m_virtualController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    const int index = SDL_JoystickAttachVirtual(type, VIRTUAL_AXES, VIRTUAL_BUTTONS, 0);
    if (index < 0 || !(m_virtualStick = SDL_JoystickOpen(index)))
        fprintf(stderr, "kalven: no virtual joystick: %s\n", SDL_GetError());
}

void SdlPlatform::UnplugVirtualJoystick()
{
    if (!m_virtualStick)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(m_virtualStick);
    SDL_JoystickClose(m_virtualStick);
    m_virtualStick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id)
            SDL_JoystickDetachVirtual(i);
}

void SdlPlatform::PollVirtualJoystick()
{
    if (m_virtualFile.empty())
        return;
    FILE* f = fopen(m_virtualFile.c_str(), "r");
    if (!f)
        return;
    char line[128];
    if (fseek(f, m_virtualRead, SEEK_SET) == 0) {
        // Only whole lines: a line still being written is read next time.
        while (fgets(line, sizeof line, f) && strchr(line, '\n')) {
            m_virtualRead = ftell(f);
            int n = 0, v = 0;
            if (sscanf(line, "axis %d %d", &n, &v) == 2 && m_virtualStick)
                SDL_JoystickSetVirtualAxis(m_virtualStick, n, static_cast<Sint16>(v));
            else if (sscanf(line, "button %d %d", &n, &v) == 2 && m_virtualStick)
                SDL_JoystickSetVirtualButton(m_virtualStick, n, static_cast<Uint8>(v != 0));
            else if (strncmp(line, "unplug", 6) == 0)
                UnplugVirtualJoystick();
            else if (strncmp(line, "plug", 4) == 0)
                PlugVirtualJoystick();
        }
    }
    fclose(f);
}
