/*
 * Gathers a flight into a CFlightRecording as it is flown. Start clears the recording, notes
 * course, controls and drawing settings, and installs the recorder as pInputTap; from then on
 * Stamp, KeyByte and Joystick append what arrives, while Frame counts page flips and takes
 * checkpoints. Stop removes the tap and adds a last checkpoint and the finishing times. m_ok links
 * them: once it is false, through an unreadable course file or a full list, Stop reports failure.
 */
#include "replay/flight_recorder.h"

#include <cstring>
#include <string>

#include "handler/jstick.h"
#include "handler/kbdhandler.h"
#include "main/globals.h"
#include "object/player.h"
#include "platform/recording.h"
#include "vga/vga.h"
#include "voxel/detail_render.h"

namespace {

// A checkpoint of the gliders' state about four times a second of flight; the page too
// when at least 256 frames have passed since the last page's, so hashing pages costs a
// slow frame rate little (at today's uncapped rates every checkpoint has its page).
constexpr uint32_t CHECK_INTERVAL = 1193182 / 4;
constexpr uint32_t PAGE_CHECK_FRAMES = 256;

// Continues a 32-bit FNV-1a hash in h: the xor comes before the multiplication, which wraps.
void Mix(uint32_t& h, const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 16777619u;
    }
}

}  // namespace

uint32_t StateHash()
{
    uint32_t h = 2166136261u;
    for (const CObject* o = pGameWorld; o; o = o->m_pLink) {
        if (!o->m_bIsPlayer)
            continue;
        const auto* p = static_cast<const CPlayer*>(o);
        // Floats go in as raw bytes, so a difference in the last bit counts as a mismatch. Adding,
        // dropping or reordering a value here changes the hashes, and checkpoints of recordings
        // already written would no longer match.
        const float f[] = {p->m_vPosition.X, p->m_vPosition.Y, p->m_vPosition.Z, p->m_vVelocity.X,
                           p->m_vVelocity.Y, p->m_vVelocity.Z, p->m_nHeading, p->m_nRoll, p->m_nWantedVel,
                           p->m_nRotation, p->usedTime};
        Mix(h, f, sizeof f);
        const int32_t i[] = {p->goal ? p->goal->number : -1, p->crashed};
        Mix(h, i, sizeof i);
    }
    return h;
}

void NoteControls(CFlightRecording& r)
{
    for (int slot = 0; slot < 2; ++slot) {
        CSlotControl& c = r.controls[slot];
        c = CSlotControl{};
        const CHandler* h = pHandler[slot];
        if (!h)
            continue;
        // Handlers are recognised by pointer; one that is none of these three leaves the slot at
        // NOBODY.
        if (h == keyhandler) {
            c.kind = CSlotControl::KEYBOARD1;
        } else if (h == keyhandler2) {
            c.kind = CSlotControl::KEYBOARD2;
        } else if (h == joyhandler) {
            c.kind = CSlotControl::JOYSTICK;
            c.calibrated = joyhandler->m_bIsInstalled != 0;
            c.zeroX = joyhandler->m_nZeroX;
            c.zeroY = joyhandler->m_nZeroY;
            c.posRangeX = joyhandler->m_nPosRangeX;
            c.negRangeX = joyhandler->m_nNegRangeX;
            c.posRangeY = joyhandler->m_nPosRangeY;
            c.negRangeY = joyhandler->m_nNegRangeY;
        }
    }
}

// For the course MEADOW it hashes MEADOW.TRN, MEADOW.COL, MEADOW.OBJ and OBJECTS. On failure
// r.files keeps those read before the unreadable one.
bool NoteCourseFiles(CFlightRecording& r, const char* course)
{
    r.files.clear();
    const std::string base = course;
    for (const std::string& name : {base + ".TRN", base + ".COL", base + ".OBJ", std::string("OBJECTS")}) {
        CFlightRecording::CourseFile f;
        f.name = name;
        if (!HashCourseFile(name.c_str(), f.size, f.hash))
            return false;
        r.files.push_back(f);
    }
    return true;
}

CFlightRecorder::~CFlightRecorder()
{
    if (pInputTap == this)
        pInputTap = nullptr;
}

void CFlightRecorder::Start(bool withPages)
{
    m_withPages = withPages;
    // The marks of the last checkpoint need no reset here: Frame takes a checkpoint on frame 1
    // whatever they hold.
    m_rec = CFlightRecording{};
    m_ok = playlevelname && NoteCourseFiles(m_rec, playlevelname);
    if (!m_ok)
        return;
    m_rec.course = playlevelname;
    m_rec.seed = playlevelrandom;
    NoteControls(m_rec);
    m_rec.detail = pageLayout.detail;
    m_rec.viewDistance = ViewDistance();
    m_rec.stamps.reserve(1 << 16);
    pInputTap = this;
}

bool CFlightRecorder::Stop()
{
    if (pInputTap == this)
        pInputTap = nullptr;
    if (!m_ok || m_rec.frames == 0)
        return m_ok = false;
    // Check reads the world and the page as they are now, so Stop must come before either is torn
    // down or redrawn.
    if (m_rec.checks.empty() || m_rec.checks.back().frame != m_rec.frames)
        Check(visiblePage, true);  // the last page shown is still as it was shown
    for (int slot = 0; slot < 2; ++slot)
        if (finished[slot])
            m_rec.finishes.push_back({slot, fintime[slot]});
    return true;
}

void CFlightRecorder::Stamp(uint32_t stamp)
{
    if (m_rec.stamps.size() >= MAX_RECORDED_STAMPS) {
        m_ok = false;
        return;
    }
    m_rec.stamps.push_back(stamp);
}

void CFlightRecorder::KeyByte(uint8_t byte)
{
    if (m_rec.keyBytes.size() >= MAX_RECORDED_KEYS) {
        m_ok = false;
        return;
    }
    // Filed under the flips counted so far: a byte arriving after the third Frame call gets 3, and
    // the replay delivers it in flip 3.
    m_rec.keyBytes.push_back({m_rec.frames, byte});
}

void CFlightRecorder::Joystick(bool ok, uint16_t x, uint16_t y, bool button)
{
    if (m_rec.joystick.size() >= MAX_RECORDED_STAMPS) {
        m_ok = false;
        return;
    }
    m_rec.joystick.push_back({ok, x, y, button});
}

void CFlightRecorder::Frame(int page)
{
    if (m_rec.frames >= MAX_RECORDED_FRAMES) {
        m_ok = false;
        return;
    }
    ++m_rec.frames;
    const uint32_t now = m_rec.stamps.empty() ? 0 : m_rec.stamps.back();
    // Unsigned subtraction holds across a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32. A page
    // hashed at frame 1 is followed by the next at the first checkpoint from frame 257 on.
    if (m_rec.frames == 1 || now - m_lastCheckStamp >= CHECK_INTERVAL) {
        m_lastCheckStamp = now;
        Check(page, m_rec.frames == 1 || m_rec.frames - m_lastPageFrame >= PAGE_CHECK_FRAMES);
    }
}

void CFlightRecorder::Check(int page, bool withPage)
{
    withPage = withPage && m_withPages;
    if (withPage)
        m_lastPageFrame = m_rec.frames;
    m_rec.checks.push_back({m_rec.frames, withPage ? PageHash(page) : 0, StateHash(), withPage});
}
