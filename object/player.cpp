#include "object/player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "handler/handler.h"
#include "main/globals.h"
#include "timer/timer.h"
#include "voxel/detail_render.h"
#include "voxel/map.h"

float tiefpass(float vorher, float nachher, float delay, float tim)
{
    if (tim > delay)
        return nachher;
    const float i = tim / delay;
    return nachher * i + (1 - i) * vorher;
}

CPlayer::CPlayer(CHandler* pHandler, CBRep* pBRep, CVector vPosition, int scrWidth, int scrPos)
{
    m_vPosition = vPosition;
    m_pHandler = pHandler;
    if (m_pHandler)
        m_pHandler->m_bIsUsed = 1;
    // At detail N the window is N times as wide and high, and from detail 2 on each of
    // its pixel columns is a landscape column of its own.
    const int n = pageLayout.detail;
    m_nDetail = n;
    m_nPixelPos = 2 * n * scrPos;
    m_nPixelWidth = 2 * n * scrWidth;
    m_nScrWidth = n == 1 ? scrWidth : m_nPixelWidth;
    m_nScrPos = n == 1 ? scrPos : m_nPixelPos;
    m_nScrHorizont = 133 * n;
    // One projection distance for both window widths: 160 pixels (of detail 1) span 30 degrees.
    m_nZp = static_cast<float>(160.0 * n / std::tan(std::numbers::pi / 6));
    m_vVelocity.Zero();
    m_nWantedVel = m_nRotation = m_nHeading = m_nRoll = 0.0f;
    brep = pBRep;
    m_pCurLook = pBRep ? pBRep->m_pLookList : nullptr;
    m_nMinDist = 0.1f;
    m_nMaxDist = static_cast<float>(ViewDistance());
    m_nMaxSideOff = 2000 * n;
    m_bIsPlayer = 1;
    m_mSystem.E();
    m_mInvSystem.E();
    m_nLastFrame = m_nFirstFrame = ReadTimer();  // the race clock starts now
    crashed = 0;
    usedTime = 0.0f;
    goal = nullptr;
    FindNextGoal();
}

CPlayer::~CPlayer()
{
    if (m_pHandler)
        m_pHandler->m_bIsUsed = 0;
}

void CPlayer::Crash()
{
    if (!crashed) {
        crashed = 1;
        crashdrawn = 0;
    }
}

void CPlayer::FindNextGoal()
{
    const int32_t current = goal ? goal->number : -1;
    CGoal* next = nullptr;
    // Strictly smaller only: of equal numbers the one nearest the head (newest) stays.
    for (CGoal* g = pAllGoals; g; g = g->m_pLink) {
        if (g->number > current && (!next || g->number < next->number))
            next = g;
    }
    goal = next;
}

namespace {

float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

}  // namespace

void GliderAxes(float heading, float roll, CMatrix& system, CMatrix& inverse)
{
    // Heading turn H after bank R about the forward axis; the inverse is built from the
    // transposes, so it is exact.
    const float al = static_cast<float>((heading + heading) * std::numbers::pi / 2560);
    const float r = roll;
    const float cr = Cos(r), sr = Sin(r), ca = Cos(al), sa = Sin(al);
    const CMatrix R(CVector(cr, 0, -sr), CVector(0, 1, 0), CVector(sr, 0, cr));
    const CMatrix H(CVector(-ca, -sa, 0), CVector(sa, -ca, 0), CVector(0, 0, 1));
    const CMatrix Rt(CVector(cr, 0, sr), CVector(0, 1, 0), CVector(-sr, 0, cr));
    const CMatrix Ht(CVector(-ca, sa, 0), CVector(-sa, -ca, 0), CVector(0, 0, 1));
    system = H * R;
    inverse = Rt * Ht;
}

void CPlayer::SetOrientation()
{
    GliderAxes(m_nHeading, m_nRoll, m_mSystem, m_mInvSystem);
    light = m_mInvSystem * CVector(0.3f, 0.3f, -0.9f);
}

void CPlayer::Move()
{
    const uint32_t nNow = ReadTimer();
    float nT = ElapsedTime(m_nLastFrame, nNow);
    if (nT < 0.0f)
        nT = 0.0f;
    if (crashed)
        return;  // the clock of a crashed glider stands still too
    m_nLastFrame = nNow;

    float heading = 0.0f, pitch = 0.0f, thrust = 0.0f;
    if (m_pHandler)
        m_pHandler->GetControl(heading, pitch, thrust);

    const CVector oldpos = m_vPosition;

    // Turning: full deflection asks for a third of a turn per second.
    const float newrot = static_cast<float>(heading * 853.3333333333334);
    m_nRotation = tiefpass(m_nRotation, newrot, 0.5f, nT);
    m_nHeading += nT * m_nRotation;
    if (m_nHeading < 0.0f)
        m_nHeading += 2560.0f;
    else if (m_nHeading > 2560.0f)
        m_nHeading -= 2560.0f;

    // Climbing: the pitch control sets the climb rate; the nose never pitches.
    const float newspeed = static_cast<float>(pitch * 40.0);
    m_vVelocity.Z = tiefpass(m_vVelocity.Z, newspeed, 0.3f, nT);

    m_nWantedVel = static_cast<float>(m_nWantedVel + thrust * 40.0 * nT);
    if (m_nWantedVel > 150.0f)
        m_nWantedVel = 150.0f;
    if (m_nWantedVel < -150.0f)
        m_nWantedVel = -150.0f;

    // Horizontal velocity: forward exactly as wanted, sideways changing at most 100 / s^2.
    const float a = static_cast<float>(m_nHeading * 0.002454369260617026);
    const CVector EB(Sin(a), -Cos(a), 0.0f);  // forward
    const CVector EN(Cos(a), Sin(a), 0.0f);   // where a growing heading turns
    const CVector dV = m_nWantedVel * EB - m_vVelocity;
    const float bB = dV * EB;
    float bN = dV * EN;
    const float limit = 100.0f * nT;
    if (bN > 0.0f)
        bN = std::min(bN, limit);
    else
        bN = std::max(bN, -limit);
    // The bank follows the used fraction of the side limit; a step of no length has no
    // such fraction (0 / 0), so the bank stays as it was.
    if (limit > 0.0f)
        m_nRoll = tiefpass(m_nRoll, static_cast<float>(-(bN / limit) * 0.2617993877991494), 0.3f, nT);
    m_vVelocity = m_vVelocity + bB * EB + bN * EN;

    m_vPosition = m_vPosition + nT * m_vVelocity;

    if (m_vPosition.Z > 70.0f) {
        m_vPosition.Z = 70.0f;
        m_vVelocity.Z = 0.0f;
    }

    const float mh = static_cast<float>(static_cast<double>(GetGroundCell(m_vPosition.X, m_vPosition.Y)) / 1024.0);
    if (mh > m_vPosition.Z) {
        m_vPosition.Z = mh + 0.5f;
        if (m_vVelocity.Z < 0.0f)
            m_vVelocity.Z = 0.0f;
        if (!editing)
            Crash();  // in the editor the glider slides over the ground instead
    }

    SetOrientation();

    if (goal && haspassedgoal(goal->m_vTopLeft, goal->m_vBottomRight, oldpos, m_vPosition))
        FindNextGoal();
}
