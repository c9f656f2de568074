// The eight attacks of vt090 with their emitters and bullets. Bits 1 and 2 send out emitters that lay
// lines of fading mines; bit 4 fires copies of a turned block; bit 8 sends heads that dot their path and
// pull back along it; bit 16 flies two squares of emitters trailing smoke and fire; bit 32 fires fans; bit
// 64 opens two rings of blades with carriers of homing shots; bit 128 freezes the minions and fires
// stop-and-go mine layers from the boss and each minion, with pairs of spinning blades.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/vt090_unit.h"
#include "bosses/work_bound.h"
#include "runtime/trig.h"

namespace vt090 {

// The unit's attack rows, bit 1 upward.
inline constexpr int ATTACK_ROW_COUNT = 8;
const AttackRow* AttackRows();

// Bullets are being erased (a bomb or the clear).
bool Erasing();
// True when the 16.16 point lies outside the box of whole pixels (bounds inclusive).
bool Outside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom);
// from turned toward to by at most limit: the difference is taken as d - 4096 when d > wrapAbove.
int ShortTurn(int from, int to, int32_t limit, int wrapAbove);
// HIT DISP is on: hit boxes and masks are shown.
bool HitDisplay();
// What a mine, blob or blade leaves when erased: a chip and three sparks.
void MineBurst(int32_t x, int32_t y);
// (CosFx, SinFx)(angle) times a 16.16 speed, with 64-bit products.
int32_t StepX(int angle, int32_t speed);
int32_t StepY(int angle, int32_t speed);

// ---- Mines ---------------------------------------------------------------------------------------------

// What tells the three mines apart: their strip, their age step and harm limit, and the age they die at.
struct MineStyle {
    const std::unique_ptr<SpriteSet>* mSet;
    int mAgeParam;
    int mHarmParam;
    int32_t mRows;
};

// A mine that ages through the rows of its strip: harmful until its harm limit, then fading.
class CMine : public CTask {
public:
    CMine(int32_t x, int32_t y, int32_t angle, const MineStyle& style);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_column; // the heading's cell in a row
    int32_t m_age = 0;

private:
    const MineStyle& m_style;
};

class CAttack1Mine final : public CMine {
public:
    CAttack1Mine(int32_t x, int32_t y, int32_t angle);
};
class CAttack2Mine final : public CMine {
public:
    CAttack2Mine(int32_t x, int32_t y, int32_t angle);
};
class CAttack128Mine final : public CMine {
public:
    CAttack128Mine(int32_t x, int32_t y, int32_t angle);
};

// ---- Bit 1 ---------------------------------------------------------------------------------------------

class CAttack1 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    bool Phase() override;
};

// Swings out in a half loop bent toward the marker's side, then flies on in a steady curve.
class CAttack1Emitter final : public CTask {
public:
    CAttack1Emitter(int32_t x0, int32_t y0, int32_t a);
    bool Update() override;
    void Draw() override {}

    int32_t m_x0, m_y0;
    int32_t m_angle;
    int32_t m_phase = 0;
    int32_t m_u = 0, m_v = 0;
    int32_t m_side;
    int32_t m_x, m_y;
    uint8_t m_free = 0;
    int32_t m_heading = -1;
    int32_t m_prevHeading = -1;
    int32_t m_turn = 0;
};

// ---- Bit 2 ---------------------------------------------------------------------------------------------

class CAttack2 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    bool Phase() override;
};

// Leaves sideways, brakes, speeds up again and homes on the marker.
class CAttack2Emitter final : public CTask {
public:
    CAttack2Emitter(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_phase = 0;
    int32_t m_speed;
    int32_t m_counter = 0;
    int32_t m_aim = 0;
};

// ---- Bit 4 ---------------------------------------------------------------------------------------------

class CAttack4 final : public CAttackBase {
public:
    // Turns the block toward the marker with a spread (one Random1 draw) into cell 1.
    CAttack4(CBossFrame& boss, const AttackRow& row);

    int32_t m_angle;

protected:
    bool Phase() override;
};

class CAttack4Block final : public CTask {
public:
    CAttack4Block(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
};

// ---- Bit 8 ---------------------------------------------------------------------------------------------

class CAttack8 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

    int32_t m_count = 0;

protected:
    bool Phase() override;
};

// The path points refused to tails past the points they keep between them.
inline CWorkBound gTailPointsBound{"vt090 tail points"};

// A head that homes on the marker while it dots its path, then pulls back along it.
class CAttack8Tail final : public CTask {
public:
    struct PathPoint {
        int32_t x, y, marked;
    };

    // The path points the standing tails keep between them, the work of a frame: every frame walks each
    // tail's whole path (its hit tests, and twice as it is drawn), and a tail that never turns back lives
    // until an erase or the clear. A tail whose path would pass them flies on without adding to it (and is
    // pulled back along what it kept); a forged block's tails keep about a thousand at most.
    static constexpr int64_t KEPT_MOST = int64_t{1} << 14;
    static inline int64_t mKept = 0;

    CAttack8Tail(int32_t x, int32_t y, int32_t angle, int32_t index);
    ~CAttack8Tail() override { mKept -= static_cast<int64_t>(m_path.size()); }
    CAttack8Tail(const CAttack8Tail&) = delete;
    CAttack8Tail& operator=(const CAttack8Tail&) = delete;
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_state = 0; // 0 out, 1 back, 2 erased
    int32_t m_frame = 0;
    int32_t m_length = 0;
    int32_t m_index;
    int32_t m_markAcc = 0;
    int32_t m_aimCounter = 0;
    int32_t m_aim;
    // The path: it grows by a point a frame going out, up to param[50] + 1 points while the tails' kept
    // points allow, and is given its one unfilled point as the tail turns back (param[50] + 2 in all).
    std::vector<PathPoint> m_path;
    int64_t m_capacity;

private:
    // Appends a point, counted among the kept ones.
    void Keep(const PathPoint& point);
    // The last tail ends the attack; every other one simply goes.
    bool Finish(uint32_t bit) const;
};

// ---- Bit 16 --------------------------------------------------------------------------------------------

class CAttack16 final : public CAttackBase {
public:
    CAttack16(CBossFrame& boss, const AttackRow& row, int32_t angle);

    int32_t m_angle;

protected:
    bool Phase() override;
};

class CAttack16Emitter final : public CTask {
public:
    CAttack16Emitter(int32_t x, int32_t y, int32_t angle, int32_t corner, int32_t wave, int32_t ex);
    bool Update() override;
    void Draw() override {}

    int32_t m_corner, m_wave, m_ex;
    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
    int32_t m_frame = 0;

private:
    void Head(int32_t angle);
    // The leader's choice of side: the one on which the marker has the longer way to the border.
    void TurnFormation();
};

// A flame: hurts until its harm age, drawn from its update; erasing only stops it hurting.
class CAttack16Flame final : public CTask {
public:
    CAttack16Flame(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_age = 0;
};

// Smoke: drawn from its update, never hurts.
class CAttack16Smoke final : public CTask {
public:
    CAttack16Smoke(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_age = 0;
};

// ---- Bit 32 --------------------------------------------------------------------------------------------

class CAttack32 final : public CAttackBase {
public:
    CAttack32(CBossFrame& boss, const AttackRow& row, int32_t angle);

    int32_t m_angle;

protected:
    bool Phase() override;
};

class CAttack32Shot final : public CShotBase {
public:
    CAttack32Shot(int32_t x, int32_t y, int32_t angle);
};

// ---- Bit 64 --------------------------------------------------------------------------------------------

class CAttack64 final : public CAttackBase {
public:
    struct Arm {
        int32_t x, y; // 16.16 offset from the centre
        int32_t angle;
    };

    CAttack64(CBossFrame& boss, const AttackRow& row, int32_t* speedRef);
    void Draw() override;

    int32_t m_state = 0;
    int32_t* m_speedRef;
    int32_t m_centerX, m_centerY;
    Arm m_armsA[RING_ARMS]{};
    Arm m_armsB[RING_ARMS]{};
    int32_t m_grow[RING_ARMS]{};
    int32_t m_radiusA[RING_ARMS]{};
    int32_t m_radiusB[RING_ARMS]{};

protected:
    bool Phase() override;

private:
    void Open();
    void Swap();
    void PlaceArms();
    // The boss's wander speed, when the boss it belongs to still lives.
    int32_t* Speed() const;
};

class CAttack64Shot;

// Invisible: rises from the boss carrying four shots, stops and lets them go.
class CAttack64Carrier final : public CTask {
public:
    CAttack64Carrier(int32_t x, int32_t y, int32_t angle);
    ~CAttack64Carrier() override;
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_state = 0;
    int32_t m_vx, m_vy;
    int32_t m_frame = 0;
    CAttack64Shot* m_shots[4]{}; // cleared by each shot that goes first
};

class CAttack64Shot final : public CTask {
public:
    CAttack64Shot(CAttack64Carrier* carrier, int32_t slot);
    ~CAttack64Shot() override;
    bool Update() override;
    void Draw() override;

    CAttack64Carrier* m_parent; // null once released (or when the carrier went first)
    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_slot;
    int32_t m_frame = 0;
    int32_t m_state = 0;
    int32_t m_anim = 0;
    int32_t m_aim = 0;

private:
    void Release();
};

// ---- Bit 128 -------------------------------------------------------------------------------------------

class CAttack128 final : public CTask {
public:
    // Triggers the living minions and keeps their order; leaves mAttackMissed alone.
    CAttack128();
    bool Update() override;
    void Draw() override {}

    int32_t m_frame = 0;
    int32_t m_state = 0;
    std::unique_ptr<int32_t[]> m_order; // minion count + 1 entries: 0 the boss, then minion indices, then -1
    int32_t m_count;                    // the minion count
    int32_t m_aim;

private:
    // A cluster from the next source: the boss, then each minion frozen at the start (none from one that
    // has died since).
    void FireCluster();
};

class CAttack128Cluster final : public CTask {
public:
    CAttack128Cluster(int32_t x, int32_t y, int32_t angle, int32_t life, int32_t frame);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
    int32_t m_counter;
    int32_t m_state; // 0 moving, 1 pausing
    int32_t m_life;
};

class CAttack128Blob final : public CTask {
public:
    CAttack128Blob(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;
    int32_t m_age = 0;
    int32_t m_frame = 0;
};

// What the blades and side blades share: their flight, the far cull box and the pixel hit test.
class CBlade : public CTask {
public:
    CBlade(int32_t x, int32_t y, int32_t angle) : m_x(x), m_y(y), m_angle(WrapAngle(angle)) {}

    int32_t m_x, m_y;
    int32_t m_angle; // the flight heading, which the hit test follows
    int32_t m_state = 0;
    int32_t m_counter = 0;

protected:
    // A step of the blade speed along m_angle; false once outside x -320..959 or y -320..799.
    bool Fly();
    // The end of every update: the counter, the mask's hit test; true.
    bool CountAndHit();
};

class CAttack128Blade final : public CBlade {
public:
    CAttack128Blade(int32_t x, int32_t y, int32_t aim, int32_t mirror);
    bool Update() override;
    void Draw() override;

    int32_t m_mirror;
    int32_t m_spin;
};

class CAttack128SideBlade final : public CBlade {
public:
    CAttack128SideBlade(int32_t x, int32_t y, int32_t angle, int32_t kind);
    bool Update() override;
    void Draw() override;

    int32_t m_kind;
    int32_t m_angleAcc;
};

// The blade and side-blade draw: the arm cell of a heading, and its mask cell with HIT DISP on.
void DrawBlade(int32_t x, int32_t y, int drawnAngle, int hitAngle);
// The pixel hit test of an arm or blade of a heading, ORed into vlt::mMarkerHit.
void HitBlade(int32_t x, int32_t y, int angle);

} // namespace vt090
