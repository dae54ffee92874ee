#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/font.h"
#include "platform/pit_clock.h"
#include "platform/screen_image.h"
#include "vga/vga.h"

// web_glue.js keeps the browser's side; these calls reach it.
EM_JS(double, web_clock_ms, (), { return KalvenWeb.clockMs(); });
EM_JS(uint32_t, web_refresh_count, (), { return KalvenWeb.refreshes; });
EM_JS(void, web_count_refreshes, (int on), { KalvenWeb.countRefreshes(on); });
EM_JS(void, web_present, (const uint8_t* rgba, int width, int height), {
    KalvenWeb.present(rgba, width, height);
});
EM_ASYNC_JS(void, web_next_frame, (int fps), { await KalvenWeb.nextFrame(fps); });
EM_JS(void, web_save_picture, (const uint8_t* rgba, int width, int height), {
    KalvenWeb.savePicture(rgba, width, height);
});

namespace {
WebPlatform* current = nullptr;
}  // namespace

WebPlatform* WebPlatform::Current()
{
    return current;
}
EM_ASYNC_JS(void, web_sync_files, (), { await KalvenWeb.syncFiles(); });

void WebListenToKeys(WebPlatform* platform);  // web_events.cpp

WebPlatform::WebPlatform(bool uncapped)
    : m_uncapped(uncapped), m_rgb(static_cast<size_t>(TEXT_PIXEL_WIDTH) * TEXT_PIXEL_HEIGHT),
      m_rgba(m_rgb.size() * 4)
{
    WebListenToKeys(this);
    Refresh(true);
    current = this;
}

WebPlatform::~WebPlatform()
{
    current = nullptr;
    WebListenToKeys(nullptr);
}

void WebPlatform::SetGraphicsMode(bool on)
{
    web_count_refreshes(on ? 1 : 0);
    m_graphics = on;
    m_visible = visiblePage;
    m_dirty = true;
    if (!on) {
        Refresh(true);
        for (const auto& fn : m_betweenFlights)
            fn();
        m_betweenFlights.clear();
    }
}

void WebPlatform::BetweenFlights(std::function<void()> fn)
{
    if (m_graphics)
        m_betweenFlights.push_back(std::move(fn));
    else
        fn();
}

void WebPlatform::Screenshot()
{
    // At 4:3, as the page shows it, crisp, as the desktop's.
    const ScreenshotPicture shot = ScreenshotPictureOf(*this, fontCp437, m_graphics, m_visible);
    std::vector<uint8_t> rgba(shot.pixels.size() * 4);
    RgbToRgba(shot.pixels.data(), shot.pixels.size(), rgba.data());
    web_save_picture(rgba.data(), shot.w, shot.h);
}

void WebPlatform::ShowPage(int page)
{
    m_visible = page & 3;
    m_pageNew = true;
    // The flight loop's one yield to the browser: by default it waits for the next
    // display refresh, so a flight never spins a core; uncapped it only lets the
    // browser run its events.
    web_next_frame(m_uncapped ? FPS_UNCAPPED : m_fps);
    PollPad(PadUse::PLAY);
    Refresh(false);
}

void WebPlatform::Refresh(bool force)
{
    // One picture per display refresh at most; none while the page is hidden.
    // The text screen changes only at the waits' own wake-ups: no count to wait for there.
    const uint32_t refresh = web_refresh_count();
    if (!force && m_graphics && refresh == m_presentedRefresh)
        return;
    if (m_graphics) {
        if (!force && !m_pageNew && !m_dirty)
            return;
        // The pages follow the detail setting: 320 x 200 at the original one.
        const ImageSize size = PageImageSize();
        Present(size.w, size.h, [&] { PageToRgb(m_visible, m_rgb.data()); });
        m_pageNew = false;
    } else {
        const TextPicture now = TextPictureAt(*this, static_cast<uint64_t>(web_clock_ms()));
        if (!force && !m_dirty && now == m_shownText)
            return;
        Present(TEXT_PIXEL_WIDTH, TEXT_PIXEL_HEIGHT,
                [&] { TextToRgb(*this, fontCp437, now.cursorOn, now.blinkOn, m_rgb.data()); });
        m_shownText = now;
    }
    m_presentedRefresh = refresh;
    m_dirty = false;
}

void WebPlatform::Present(int width, int height, const std::function<void()>& draw)
{
    const size_t n = static_cast<size_t>(width) * height;
    if (m_rgb.size() < n) {
        m_rgb.resize(n);
        m_rgba.resize(n * 4);
    }
    draw();
    RgbToRgba(m_rgb.data(), n, m_rgba.data());
    web_present(m_rgba.data(), width, height);
}

int WebPlatform::MsToNextBlink() const
{
    constexpr uint32_t LONGEST_MS = 1000;  // a look now and then all the same
    if (m_graphics)
        return LONGEST_MS;
    // A screen where nothing blinks (the menu hides the cursor) changes with no phase.
    const auto now = static_cast<uint64_t>(web_clock_ms());
    const uint32_t next = MsToNextBlinkPhase(now);
    const TextPicture shown = TextPictureAt(*this, now);
    if (shown == TextPictureAt(*this, now + next) &&
        shown == TextPictureAt(*this, now + next + MsToNextBlinkPhase(now + next)))
        return LONGEST_MS;
    return static_cast<int>(std::min(next, LONGEST_MS));
}

const CPlatform::HelpLines* WebPlatform::SurroundingHelp() const
{
    static constexpr HelpLines PAGE = {
        " PAGE              F1: this help   F11: full screen   F12: a screenshot (PNG)",
        "                   Tab: to the page's buttons (files, replays, settings)",
        "                   The game has the keys while its screen is framed yellow",
    };
    return &PAGE;
}

uint32_t WebPlatform::ReadTimerStamp()
{
    // Microseconds of the page's visible time.
    return PitStamp(static_cast<uint64_t>(web_clock_ms() * 1000.0), 1000000);
}

void WebPlatform::FileWritten(const char*)
{
    // Into IndexedDB before the game goes on: a tab closed after a save loses nothing.
    web_sync_files();
}
