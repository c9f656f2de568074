// The tank's five attacks and what they fire. Bits 1 and 2 fire from the turret's muzzles: ring lasers
// that orbit beside the muzzles while volleys fly, and twin beams with fans while the tank drives on. Bits
// 4 and 8 drive on while four side pods fire shells and the muzzles fire pellets or missiles. Bit 16 turns
// the tank to the marker and fires sweeping volleys from ports across its front.
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/standing_count.h"
#include "bosses/vt120_unit.h"
#include "runtime/trig.h"

namespace vt120 {

// The unit's attack rows in the order they start: bits 1, 2, 16, 4, 8.
inline constexpr int ATTACK_ROW_COUNT = 5;
const AttackRow* AttackRows();

// The cull boxes (whole pixels, inclusive): the volley and fan shots', and every other shot's.
inline constexpr ShotCullBox VOLLEY_CULL{-100, -100, 739, 579};
inline constexpr ShotCullBox BARRAGE_CULL{-40, -40, 679, 519};

// The ring heads fade out over five fade rows of their cells.
inline constexpr int32_t RING_FADE_END = 5 << 16;
inline constexpr int32_t BEAM_FULL_WIDTH = 0x8FFFF; // just under 9.0: the widest of the 9 cells

// An attack of the tank: ends at once when the boss it began on is gone.
class CTankAttack : public CAttackBase {
public:
    CTankAttack(CBossFrame& boss, const AttackRow& row);

protected:
    // The boss, or null once it is gone.
    CBoss* Tank() const { return m_tank == mBoss ? m_tank : nullptr; }
    void NextPhase() {
        ++m_phase;
        m_frame = 0;
    }

    CBoss* m_tank;
};

// ---- Bit 1: ring lasers and volleys --------------------------------------------------------------------

class CAttack1 final : public CTankAttack {
public:
    CAttack1(CBossFrame& boss, const AttackRow& row);

    int32_t m_heading; // a: the heading the muzzles and volleys take
    int32_t m_aimed = 0;
    int32_t m_volley = 0; // counted from the constructor, back to 0 at the volley period

protected:
    bool Phase() override;

private:
    void ReleaseRings(int level) const;
    void Volley() const;
};

class CAttack1Shot final : public CShotBase {
public:
    CAttack1Shot(int32_t x, int32_t y, int angle);
};

// A ring head orbiting beside its muzzle, leaving trail dots; it fades once the attack has ended.
class CAttack1Ring final : public CTask {
public:
    CAttack1Ring(int a, int side, int level);
    bool Update() override;
    void Draw() override;

    int32_t m_x = 0, m_y = 0;
    int32_t m_heading; // h: the hull heading it follows until it fades
    int32_t m_orbit;   // o
    int32_t m_fade = 0;
    int32_t m_side;
    int32_t m_rowOffset;

private:
    int CellNow() const;
};

class CAttack1RingTrail final : public CTask {
public:
    CAttack1RingTrail(int32_t x, int32_t y, int angle, int32_t rowOffset, int32_t fade);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_direction;
    int32_t m_rowOffset;
    int32_t m_fade;
};

// ---- Bit 2: twin beams and fans ------------------------------------------------------------------------

class CAttack2 final : public CTankAttack {
public:
    CAttack2(CBossFrame& boss, const AttackRow& row);

    int32_t m_turret; // t
    int32_t m_aimed = 0;
    int32_t m_fan = 0;

protected:
    bool Phase() override;

private:
    // t toward target by at most the turret's turn step, and the turret shown there.
    void TurnTurret(int target);
};

class CAttack2Shot final : public CShotBase {
public:
    CAttack2Shot(int32_t x, int32_t y, int angle);
};

// Two beams from the muzzles along a heading of their own: a harmless warning, widening, a harmful hold,
// narrowing.
class CAttack2Beam final : public CTask, public StandingCount<CAttack2Beam> {
public:
    explicit CAttack2Beam(int heading) : m_heading(heading) {}
    CAttack2Beam(const CAttack2Beam&) = delete;
    CAttack2Beam& operator=(const CAttack2Beam&) = delete;
    bool Update() override;
    void Draw() override;

    int32_t m_heading;
    int32_t m_width = 0; // 16.16, 0 .. just under 9.0
    int32_t m_phase = 0;
    int32_t m_count = 0;
};

// Calls at(x, y) at each point of a beam from muzzle along heading, step pixels apart, from one step
// beyond the muzzle while the point stays within -32 .. 671 x -32 .. 511 (exclusive). A negative step walks
// the points back from the muzzle; every step but 0 leaves the box, and a step of 0 walks none.
// The farthest a beam's walk goes from its muzzle: corner to corner of its box, in whole pixels.
inline constexpr int64_t BEAM_PATH_MOST = 889;
// What turning a beam's segment and drawing its flashes cost a frame, counted as points walked.
inline constexpr int64_t BEAM_FIXED_WORK = 256;
// The most work one standing beam of step pixels does a frame, in points walked: both muzzles walked to
// hurt and to draw, each walk at most BEAM_PATH_MOST / |step| + 1 points (none at a step of 0), and its
// fixed work.
int64_t BeamWork(int32_t step);
template <class At> void WalkBeam(const POINT& muzzle, int heading, int32_t step, At&& at) {
    if (step == 0) {
        return;
    }
    const int64_t dx = static_cast<int64_t>(CosFx(heading)) * step;
    const int64_t dy = static_cast<int64_t>(SinFx(heading)) * step;
    int64_t x = muzzle.x + dx, y = muzzle.y + dy;
    while (x > -(32LL << 16) && x < (671LL << 16) && y > -(32LL << 16) && y < (511LL << 16)) {
        at(static_cast<int32_t>(x), static_cast<int32_t>(y));
        x += dx;
        y += dy;
    }
}

// ---- Bits 4 and 8: pods and muzzles while driving ------------------------------------------------------

struct PodAttackParams {
    int mWait, mLength, mFiring;
    int mShellPeriod, mMuzzlePeriod;
    int mSideA, mSideB, mForwardA, mForwardB; // the two pod pairs
    void (*mMuzzleVolley)(int a);             // from both muzzles, after they are placed on a
};

class CPodAttack : public CTankAttack {
public:
    CPodAttack(CBossFrame& boss, const AttackRow& row, const PodAttackParams& params);

    int32_t m_pod = 0;
    int32_t m_muzzle = 0;

protected:
    bool Phase() override;

private:
    void Shells(int a) const;
    const PodAttackParams& m_params;
};

class CAttack4 final : public CPodAttack {
public:
    CAttack4(CBossFrame& boss, const AttackRow& row);
};

class CAttack8 final : public CPodAttack {
public:
    CAttack8(CBossFrame& boss, const AttackRow& row);
};

// A shot whose cell's pixel mask is what hurts, drawn without an overlay.
class CMaskedShot : public CShotBase {
public:
    CMaskedShot(int32_t x, int32_t y, int angle, int32_t speed, const SpriteSet* sprites,
                const SpriteSet* masks, int cell);

protected:
    int32_t HitTest() override;

private:
    const SpriteSet* m_masks;
};

class CShell final : public CMaskedShot {
public:
    CShell(int32_t x, int32_t y, int angle);
};

class CAttack4Pellet final : public CShotBase {
public:
    CAttack4Pellet(int32_t x, int32_t y, int angle);
    bool Update() override;

    int32_t m_trail = 0;
};

// A mark left behind a pellet: it counts grazes but never hurts.
class CAttack4PelletTrail final : public CTask {
public:
    CAttack4PelletTrail(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_age = 0;
};

// Flies its range leaving smoke, then bursts into a blast; it draws itself from its update.
class CAttack8Missile final : public CShotBase {
public:
    CAttack8Missile(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override;

    int32_t m_distance = 0;
    int32_t m_count = 0;
};

class CAttack8Smoke final : public CTask {
public:
    CAttack8Smoke(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_age = 0;
};

// Grows through its cells, then flickers for the rest of its life; it hurts all along.
class CAttack8Blast final : public CTask {
public:
    CAttack8Blast(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int64_t m_anim = 0; // 16.16, in 64 bits: it may grow by its step each frame of its life
    int32_t m_phase = 0;
    int32_t m_count = 0;
};

// ---- Bit 16: sweeping volleys --------------------------------------------------------------------------

// Ports ({forward, side} in pixels) and the swing of the side fans.
struct SweepPort {
    int32_t mForward, mSide;
};
inline constexpr SweepPort gaSweepPortsA[6] = {{30, -46}, {34, -27}, {38, -8}, {38, 8}, {34, 27}, {30, 46}};
inline constexpr SweepPort gaSweepPortsB[4] = {{30, -21}, {34, -7}, {34, 7}, {30, 21}};
inline constexpr int32_t gaSweepSwing[8] = {0, 96, 192, 288, 384, 288, 192, 96};

class CAttack16 final : public CTankAttack {
public:
    CAttack16(CBossFrame& boss, const AttackRow& row);

    int32_t m_aimed = 0;
    int32_t m_swing = 4;

protected:
    bool Phase() override;

private:
    void Volley(int32_t bx, int32_t by);
};

class CAttack16Sight final : public CTask {
public:
    CAttack16Sight(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_count = 0;
};

class CAttack16ShotA final : public CMaskedShot {
public:
    CAttack16ShotA(int32_t x, int32_t y, int angle);
};

class CAttack16ShotB final : public CMaskedShot {
public:
    CAttack16ShotB(int32_t x, int32_t y, int angle);
};

} // namespace vt120
