#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/font.h"
#include "platform/pit_clock.h"
#include "platform/resample.h"
#include "platform/screen_image.h"
#include "vga/vga.h"

namespace {

constexpr int DEFAULT_SCALE = 4;       // 1280 x 960
constexpr int DEFAULT_REFRESH_HZ = 60; // when the display does not say

// The platform that an exit() from anywhere must still shut down.
SdlPlatform* livePlatform = nullptr;

void ShutdownAtExit()
{
    if (livePlatform)
        livePlatform->Shutdown();
}

// The window's scale: the one asked for, else the default made smaller until it fits
// on the desktop.
int WindowScale(int asked)
{
    if (asked > 0)
        return asked;
    int scale = DEFAULT_SCALE;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (SCREEN_WIDTH * scale > usable.w || SCREEN_WIDTH * 3 / 4 * scale > usable.h))
            --scale;
    return scale;
}

}  // namespace

SdlPlatform::SdlPlatform(const CSdlSettings& settings)
    : m_pixels(static_cast<size_t>(TEXT_PIXEL_WIDTH) * TEXT_PIXEL_HEIGHT)
{
    static bool atExitInstalled = false;
    if (!atExitInstalled)
        atExitInstalled = atexit(ShutdownAtExit) == 0;
    livePlatform = this;

    std::string error;
    if (!settings.recordPath.empty() && !m_recorder.Open(settings.recordPath, error)) {
        fprintf(stderr, "kalven: cannot write the recording %s: %s\n", settings.recordPath.c_str(), error.c_str());
        return;
    }
    m_recordPath = settings.recordPath;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "kalven: cannot start SDL: %s\n", SDL_GetError());
        return;
    }
    m_sdlStarted = true;
    // Without a display SDL falls back to drivers that show nothing: a window nobody can
    // see would wait for keys for ever. Only asked for by name (SDL_VIDEODRIVER) are they
    // taken.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        fprintf(stderr, "kalven: no display (no X11 or Wayland display could be opened; is DISPLAY set?)\n");
        return;
    }
    // A machine without joystick support still plays with the keyboard.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        fprintf(stderr, "kalven: no joystick support: %s\n", SDL_GetError());

    const int scale = WindowScale(settings.scale);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow("Kalven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * scale,
                                SCREEN_WIDTH * 3 / 4 * scale, flags);
    if (m_window)
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer) {
        m_pageTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          m_pageSize.w, m_pageSize.h);
        m_textTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          TEXT_PIXEL_WIDTH, TEXT_PIXEL_HEIGHT);
    }
    if (!m_pageTexture || !m_textTexture) {
        fprintf(stderr, "kalven: cannot open the window: %s\n", SDL_GetError());
        Shutdown();
        return;
    }
    SDL_SetWindowMinimumSize(m_window, SCREEN_WIDTH, SCREEN_WIDTH * 3 / 4);
    ReadRefreshRate();
    m_counterFrequency = SDL_GetPerformanceFrequency();
    m_deadZone = settings.deadZone;
    if (settings.fps > 0)
        m_frameTicks = m_counterFrequency / static_cast<uint64_t>(settings.fps);
    m_counterStart = SDL_GetPerformanceCounter();
    const std::string& simulated = settings.virtualJoystick;
    if (SDL_WasInit(SDL_INIT_JOYSTICK) && !simulated.empty()) {
        m_virtualController = simulated.rfind("controller:", 0) == 0;
        m_virtualFile = simulated.substr(simulated.find(':') + 1);
        PlugVirtualJoystick();
    }
    if (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0)
        OpenJoystick(0);
    Refresh(true);
}

SdlPlatform::~SdlPlatform()
{
    Shutdown();
}

bool SdlPlatform::Shutdown()
{
    if (livePlatform == this)
        livePlatform = nullptr;
    std::string error;
    const bool recorded = m_recorder.Close(error);
    if (!recorded)
        fprintf(stderr, "kalven: cannot write the recording %s: %s\n", m_recordPath.c_str(), error.c_str());
    CloseJoystick();
    UnplugVirtualJoystick();
    if (m_pageTexture)
        SDL_DestroyTexture(m_pageTexture);
    if (m_textTexture)
        SDL_DestroyTexture(m_textTexture);
    if (m_fitTexture)
        SDL_DestroyTexture(m_fitTexture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_pageTexture = m_textTexture = m_fitTexture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    if (m_sdlStarted)
        SDL_Quit();
    m_sdlStarted = false;
    return recorded;
}

void SdlPlatform::ReadRefreshRate()
{
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    int hz = DEFAULT_REFRESH_HZ;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    m_refreshTicks = SDL_GetPerformanceFrequency() / static_cast<uint64_t>(hz);
}

void SdlPlatform::SetGraphicsMode(bool on)
{
    ++m_calls;
    m_graphics = on;
    m_visible = visiblePage;
    m_windowDirty = true;
    // The text screen comes back at once; the flight screen with its first page.
    if (!on)
        Refresh(true);
}

void SdlPlatform::ShowPage(int page)
{
    ++m_calls;
    ++m_frames;
    m_visible = page & 3;
    m_pageNew = true;
    m_inShowPage = true;
    PumpEvents();
    m_inShowPage = false;
    if (quitRequested && m_keyFn && !m_quitEscSent) {
        // Not recorded: a replay of the close (its Q line) sends the same Esc itself.
        m_keyFn(0x01);
        m_keyFn(0x81);
        m_quitEscSent = true;
    }
    if (m_recorder.IsOpen()) {
        m_recorder.FrameHash(m_frames, PageHash(m_visible));
        m_recorder.Flush();
    }
    Refresh(false);
    if (m_frameTicks)
        WaitForFrameSlot();
}

void SdlPlatform::WaitForFrameSlot()
{
    // Sleeps away what is left of this frame's share of a second, so a capped flight
    // leaves the processor idle instead of drawing frames nobody sees. Each slot follows
    // the one before, even when a sleep woke a little early, so the rate stays the cap.
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t due = m_lastFrame + m_frameTicks;
    if (now < due) {
        const uint64_t ms = (due - now) * 1000 / m_counterFrequency;
        if (ms > 0)
            SDL_Delay(static_cast<Uint32>(ms));
        m_lastFrame = due;
    } else {
        m_lastFrame = now;  // late (or the first frame): the slots start again from now
    }
}

void SdlPlatform::Refresh(bool force)
{
    if (!m_renderer)
        return;
    const uint64_t counter = SDL_GetPerformanceCounter();
    if (!force && counter - m_lastPresent < m_refreshTicks)
        return;
    if (m_graphics) {
        if (!force && !m_pageNew && !m_windowDirty)
            return;
        PresentPage();
    } else {
        const TextPicture now = TextPictureAt(*this, SDL_GetTicks64());
        if (!force && !m_windowDirty && now == m_shownText)
            return;
        PresentText(now.cursorOn, now.blinkOn);
        m_shownText = now;
    }
    m_lastPresent = counter;
    m_windowDirty = false;
}

void SdlPlatform::PresentPage()
{
    // The pages follow the detail: a texture of their size, made when the size changes.
    const ImageSize size = PageImageSize();
    if (size.w != m_pageSize.w || size.h != m_pageSize.h) {
        SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, size.w,
                                           size.h);
        if (!t)
            return;
        SDL_DestroyTexture(m_pageTexture);
        m_pageTexture = t;
        m_pageSize = size;
    }
    m_pixels.resize(std::max(m_pixels.size(), static_cast<size_t>(size.w) * size.h));
    PageToRgb(m_visible, m_pixels.data());
    SDL_UpdateTexture(m_pageTexture, nullptr, m_pixels.data(), size.w * 4);
    Draw(m_pageTexture);
    m_pageNew = false;
}

void SdlPlatform::PresentText(bool cursorOn, bool blinkOn)
{
    TextToRgb(*this, fontCp437, cursorOn, blinkOn, m_pixels.data());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    const Rect43 r = Letterbox43(w, h);
    // Shown smaller than 720 x 400 the picture is averaged down, never thinned out, so no
    // stroke of a glyph vanishes; larger, each pixel is repeated as before.
    if (r.w > 0 && r.h > 0 && (r.w < TEXT_PIXEL_WIDTH || r.h < TEXT_PIXEL_HEIGHT)) {
        if (!m_fitTexture || m_fitSize.w != r.w || m_fitSize.h != r.h) {
            if (m_fitTexture)
                SDL_DestroyTexture(m_fitTexture);
            m_fitTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, r.w, r.h);
            m_fitSize = {r.w, r.h};
        }
        if (m_fitTexture) {
            const auto fit = ResampleArea(m_pixels.data(), TEXT_PIXEL_WIDTH, TEXT_PIXEL_HEIGHT, r.w, r.h);
            SDL_UpdateTexture(m_fitTexture, nullptr, fit.data(), r.w * 4);
            Draw(m_fitTexture);
            return;
        }
    }
    SDL_UpdateTexture(m_textTexture, nullptr, m_pixels.data(), TEXT_PIXEL_WIDTH * 4);
    Draw(m_textTexture);
}

void SdlPlatform::Draw(SDL_Texture* texture)
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    const Rect43 r = Letterbox43(w, h);
    const SDL_Rect dst = {r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, texture, nullptr, &dst);
    SDL_RenderPresent(m_renderer);
}

void SdlPlatform::ToggleFullscreen()
{
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_windowDirty = true;
}

uint32_t SdlPlatform::ReadTimerStamp()
{
    ++m_calls;
    const uint32_t stamp = PitStamp(SDL_GetPerformanceCounter() - m_counterStart, m_counterFrequency);
    m_recorder.Stamp(stamp);
    return stamp;
}
