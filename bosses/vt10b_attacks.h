// The six attacks of vt10b and what they fire: ring volleys whose charges send beams (0x01), a spinning
// cross with afterimages, lasers and four-way shots (0x02), a star whose members leave fading trails while
// its shots burst into splinters (0x04), darts and seekers (0x08), a winged figure whose bolts explode into
// crosses (0x10), and three pods spraying bouncing shots (0x20).
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/standing_count.h"
#include "bosses/vt10b_unit.h"
#include "bosses/work_bound.h"
#include "platform/types.h"

namespace vt10b {

// The unit's attack rows, bit 0x01 upward.
inline constexpr int ATTACK_ROW_COUNT = 6;
const AttackRow* AttackRows();

// An attack of this unit: its phases wait on the frame counter, which starts again at every phase change.
class CUnitAttack : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    void NextPhase() {
        ++m_phase;
        m_frame = 0;
    }
    // The next phase once the frame counter reaches param[index].
    void NextPhaseAt(int index) {
        if (At(Param(index))) {
            NextPhase();
        }
    }
};

// The most things one loop of the unit throws in a frame (the star shot's motes of each kind, a burst's
// splinters, a bolt's arrival puffs), the work of a frame: each is a task, and the play list holds 4,096.
// Forged data throws twelve at most; the counts past it are left out and counted.
inline constexpr int32_t THROWN_MOST = 256;
inline CWorkBound gMoteBound{"vt10b motes"};
inline CWorkBound gSplinterBound{"vt10b splinters"};
inline CWorkBound gArrivalPuffBound{"vt10b arrival puffs"};

// ---- 0x01: ring volleys -------------------------------------------------------------------------------

inline constexpr int RING_COUNT = 3;
// Members of ring r, and the order its charges fire in.
inline constexpr int RingMembers(int r) {
    return 5 + 2 * r;
}
extern const int gaRingFiringOrder[RING_COUNT][9];
// A draw of 0 .. twice jitter - 1 (in 32 unsigned bits), the offset of a ring's period or turning time
// above its field less the jitter: 0, drawing nothing, where twice it is 0 (a jitter of 0 or the least).
int32_t JitterDraw(int32_t jitter);

class CAttack1 final : public CUnitAttack {
public:
    CAttack1(CBossFrame& boss, const AttackRow& row, int32_t scale);

    int32_t m_startScale;
    int32_t m_scale;
    int32_t m_ringState[RING_COUNT]{};
    int32_t m_ringCount[RING_COUNT]{};
    int32_t m_ringSpeed[RING_COUNT]{};
    int32_t m_ringTurnFrames[RING_COUNT]{};
    int32_t m_ringRadius[RING_COUNT]{};
    int32_t m_ringAngle[RING_COUNT]{};

protected:
    bool Phase() override;

private:
    void RunRing(int r);
    POINT MemberPoint(int r, int angle) const;
    void DrawRings() const;
};

// Glows at a ring member, sends its ray at a set age and fades; it hurts all the while.
class CAttack1Charge final : public CTask {
public:
    CAttack1Charge(int32_t x, int32_t y, int angle, int ring);
    bool Update() override;
    void Draw() override;

    int32_t m_ring;
    int32_t m_frame = 0;
    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_anim = 0;
};

// Lays a dotted beam of segments along its path; it draws nothing itself.
class CAttack1Ray final : public CTask {
public:
    CAttack1Ray(int32_t x, int32_t y, int angle, int ring);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
    int32_t m_ring;
    uint8_t m_entered = 0;
    int32_t m_acc = 0;
};

class CAttack1Segment final : public CTask {
public:
    CAttack1Segment(int32_t x, int32_t y, int angle, int ring);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_cell;
    int32_t m_ring;
    int32_t m_anim = 0;
};

// ---- 0x02: the spinning cross -------------------------------------------------------------------------

// The four arm tips of a cross of offset (cx, cy) about (x, y): the arm and the same arm turned by 1024,
// 2048 and 3072.
void CrossPoints(int32_t x, int32_t y, int32_t cx, int32_t cy, POINT (&points)[4]);

class CAttack2 final : public CUnitAttack {
public:
    CAttack2(CBossFrame& boss, const AttackRow& row);

    int32_t m_radius = 0;
    int32_t m_angle = 0;
    int32_t m_anim = 0;
    int32_t m_emitAngle = 0;

protected:
    bool Phase() override;

private:
    void Offset(int32_t* cx, int32_t* cy) const;
};

class CAttack2Afterimage final : public CTask {
public:
    CAttack2Afterimage(int32_t x, int32_t dx, int32_t y, int32_t dy) : m_x(x), m_y(y), m_dx(dx), m_dy(dy) {}
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_dx, m_dy;
    int32_t m_anim = 0;
};

// The cross fires three lasers a frame until its firing ends, each flying until it leaves the field and
// hit-tested and drawn at six points every frame (the painting held by the frame's own budget): a firing
// that never ends, of lasers that never leave, would fill the play list with them and leave no room for
// anything else. While this many stand, the cross fires none: half the list stays for the rest of the
// game, and a frame with the whole pile and 32 crosses that never end takes 1.2-1.7 ms. Forged data, every
// attack forced on HARD, has at most 320 standing (569 with waits of 30 frames between attacks, 795 with one
// field at four times its forged value), and a firing of three seconds at a pixel a frame about 540.
inline constexpr int32_t LASERS_MOST = 2048;
inline CWorkBound gLaserBound{"vt10b lasers"};

// A laser that stretches as it flies: hit-tested at six points from its tail to its head.
class CAttack2Laser final : public CTask, public StandingCount<CAttack2Laser> {
public:
    CAttack2Laser(int32_t x, int32_t y, int angle, int k);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
    int32_t m_cell;
    int32_t m_length = 0;

private:
    // The step from one of its six points to the next, and point m (0 the tail, 5 the head) by that step.
    POINT Length() const;
    POINT Point(const POINT& length, int m) const;
};

class CAttack2Shot final : public CShotBase {
public:
    CAttack2Shot(int32_t x, int32_t y, int angle);
};

// ---- 0x04: the afterimage star ------------------------------------------------------------------------

// A trail rectangle whose left is VEL_AUTO is empty.
inline bool IsEmptyRect(const RECT& r) {
    return r.left == VEL_AUTO;
}
inline constexpr RECT EMPTY_RECT{VEL_AUTO, 0, 0, 0};
inline constexpr int TRAIL_SLOTS = 10;
inline constexpr int CANVAS_CENTRE = 256; // where the attack's position lies on the canvas

// One fade step of four pixels read as a 32-bit value (leftmost pixel lowest): pixels of 0xEF..0xFE move
// one step toward 255, which stays.
uint32_t FadeGroup(uint32_t v);
// Applies the fade step to every group of four pixels that rect covers on the canvas (clipped to it).
void FadeCanvas(CPlane* canvas, const RECT& rect);
// The union of the non-empty rectangles (EMPTY_RECT when there are none).
RECT UnionOfTrail(const RECT (&slots)[TRAIL_SLOTS]);
// The part of a rectangle that lies on the canvas (EMPTY_RECT when none does).
RECT OnCanvas(const RECT& r);

class CAttack4 final : public CUnitAttack {
public:
    CAttack4(CBossFrame& boss, const AttackRow& row);

    int32_t m_memberAngle[STAR_MEMBERS];
    RECT m_trailRect[STAR_MEMBERS][TRAIL_SLOTS];
    int32_t m_cursor = 0;

protected:
    bool Phase() override;

private:
    void SetOffsets(int32_t radius);
    bool Spin();
    bool Capture(int k);
    void DrawStar() const;

    POINT m_offset[STAR_MEMBERS]{};
    bool m_haveOffsets = false;
};

class CAttack4Shot final : public CTask {
public:
    CAttack4Shot(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
    int32_t m_speed;
    int32_t m_life;

private:
    void ThrowMotes(int32_t speedUnit) const;
    void Trail() const;
};

// Waits, then throws its splinters; it draws nothing.
class CAttack4Burst final : public CTask {
public:
    CAttack4Burst(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_count = 0;
};

class CAttack4Splinter final : public CShotBase {
public:
    CAttack4Splinter(int32_t x, int32_t y, int angle);
};

// ---- 0x08: missiles -----------------------------------------------------------------------------------

class CAttack8 final : public CUnitAttack {
public:
    using CUnitAttack::CUnitAttack;

    int32_t m_acc = 0;

protected:
    bool Phase() override;
};

// What darts and seekers share: the puff trail, the chip at an erase and the drawing.
class CMissile : public CTask {
public:
    CMissile(int32_t x, int32_t y, int angle, int32_t speed)
        : m_x(x), m_y(y), m_angle(angle), m_speed(speed) {}
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_age = 0;
    int32_t m_state = 0;
    int32_t m_speed;
    int32_t m_puffAccA = 0;
    int32_t m_puffAccB = 0;

protected:
    // A chip where it is, when bullets are being erased: true when it turned.
    bool Erase() const;
    void Puffs();
    // One frame older; the age stops at its greatest value.
    void CountAge() { CountHeld(m_age); }
    int32_t HitTest() const;
};

// Brakes, steers onto the marker, then rushes straight.
class CDart final : public CMissile {
public:
    CDart(int32_t x, int32_t y, int angle);
    bool Update() override;

    int32_t m_targetAngle = 0;
};

// Curves toward the marker by acceleration, then turns and chases it.
class CSeeker final : public CMissile {
public:
    CSeeker(int32_t x, int32_t y, int angle);
    bool Update() override;

    int32_t m_vx, m_vy;

private:
    void Move() {
        m_x += m_vx;
        m_y += m_vy;
    }
};

// ---- 0x10: the winged figure and its bolts ------------------------------------------------------------

class CAttack16 final : public CUnitAttack {
public:
    CAttack16(CBossFrame& boss, const AttackRow& row);

    int32_t m_angleA = 0, m_angleB = 0, m_angleB2 = 0, m_angleC = 0, m_angleC2 = 0, m_angleD = 0;
    int32_t m_scale = 0;
    int32_t m_visible = 0;

protected:
    bool Phase() override;

private:
    enum Part : int { PART_A, PART_B, PART_B2, PART_C, PART_C2 };
    int RenderAngle(Part part) const;
    void Render(Part part) const;
    // The term rot(angle)(u, v) at the figure's scale.
    POINT Term(int angle, int u, int v) const;
    void DrawFigure() const;
};

// Flies to a random point of the field leaving puffs, waits and explodes into flashes and crosses.
class CBolt final : public CTask {
public:
    // The moves of a bolt in one frame at most, one for each whole pixel of its step, the work of a frame
    // (a bolt is never culled): a forged bolt makes three. A longer step keeps the rest for the frames after.
    static constexpr int MOVES_MAX = 128;
    // The puffs of its trail in one frame at most, the work of a frame (each is a task): a forged bolt
    // puffs one every other frame. The whole puffs its rate gathers past them are dropped.
    static constexpr int TRAIL_PUFFS_MOST = 16;

    CBolt(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_tx = 0, m_ty = 0;
    int32_t m_angle = 0;
    int32_t m_vx = 0, m_vy = 0;
    int32_t m_acc = 0;
    int32_t m_frame = 0;
    int32_t m_phase = 0;
    int32_t m_stepAcc = 0;
    int32_t m_start = 0;

private:
    // A puff or a spark of life base + Random1(lifeRange) and travel base + Random1(travelRange).
    void Puff(int lifeParam) const;
    bool Travel();
};

inline CWorkBound gBoltMoveBound{"vt10b bolt moves"};
inline CWorkBound gBoltPuffBound{"vt10b bolt puffs"};

// Four blast arms reaching out from the explosion; later frames hurt on smaller squares.
class CBoltCross final : public CTask {
public:
    CBoltCross(int32_t x, int32_t y, int32_t start);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim;
    int32_t m_animStep;
    int32_t m_reach = 0;
    int32_t m_reachStep;

private:
    void ArmPoints(POINT (&points)[4]) const;
    const SpriteSet* ArmSet(int g) const;
};

// ---- 0x20: three pods and a core ----------------------------------------------------------------------

// The pictures the pod attacks turn a frame, shared evenly among those standing: each turns its three pods
// and its core (about 32,000 pixels) every frame it shows them, all into the same four pictures, so that
// one past its share shows those it may not turn as the attack before it left them. Forged data, every
// attack forced, has at most two standing; 32 that never end, all turning, took over 2 ms a frame.
inline constexpr int32_t POD_TURNS_MOST = 64;
inline CWorkBound gPodTurnsBound{"vt10b pod turns"};

class CAttack32 final : public CUnitAttack {
public:
    // The pictures an attack turns to show its pods: the three pods, then the core.
    static constexpr int32_t TURNS = 4;

    CAttack32(CBossFrame& boss, const AttackRow& row);

    int32_t m_aimCount = 0;
    int32_t m_fireAcc = 0;
    int32_t m_aim;
    int32_t m_angle = 3072;
    POINT m_podOffset[3]{};
    POINT m_coreOffset{};
    int32_t m_scale = 0;
    int32_t m_spread;
    int32_t m_spreadDir = 0;

protected:
    bool Phase() override;

private:
    void Fire();
    void DrawPods() const;
};

// Bounces off the field's edges for a while, then leaves.
class CAttack32Shot final : public CShotBase {
public:
    CAttack32Shot(int32_t x, int32_t y, int angle, int kind);
    bool Update() override;

    int32_t m_kind;
    int32_t m_age = 0;
};

} // namespace vt10b
