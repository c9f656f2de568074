// The seven attacks of vt100 that the boss starts by its mask bits 0x01 to 0x40, their shots, the lasers
// and the drop pool. Each acts about the point where the boss stood when it began.
#pragma once

#include <cstdint>
#include <vector>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/vt100_unit.h"
#include "bosses/work_bound.h"
#include "play/boss_wander.h"

namespace vt100 {

// The unit's attack rows, bit 0x01 upward.
inline constexpr int ATTACK_ROW_COUNT = 8;
const AttackRow* AttackRows();

// The mark of an empty trail rectangle (in its left edge) and of a hidden trail view (in its cell's left).
inline constexpr int32_t EMPTY_MARK = static_cast<int32_t>(0xD8F00000u);

// One fade step of the arms' canvas on a pixel: one with bit 4 clear counts up, and becomes 0x1F or above
// once bit 3 is set; one with bit 4 set stays. FadeRow steps count pixels at once.
uint8_t FadeStep(uint8_t b);
void FadeRow(uint8_t* row, int32_t count);

// An attack with the phase step every vt100 attack uses: at frame p the next phase begins.
class CPhasedAttack : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    void NextPhase() {
        ++m_phase;
        m_frame = 0;
    }
};

// Bit 0x01: three mirrored pairs of wings unfold, two fans of shots close in across the player, the wings
// blink and go.
class CAttack1 final : public CPhasedAttack {
public:
    CAttack1(CBossFrame& boss, const AttackRow& row);

    int32_t m_aim = 0;
    int32_t m_wingAngle[3]{};
    int32_t m_scale = 0;
    int32_t m_visible = 0;

protected:
    bool Phase() override;

private:
    void RemakeWing(int k) const;
    void DrawWings() const;
};

class CAttack1Shot final : public CShotBase {
public:
    CAttack1Shot(int32_t x, int32_t y, int32_t angle, int32_t speed);
};

// Bit 0x02: four mirrored pairs of wings unfold and start (or re-arm) the drop pool.
class CAttack2 final : public CPhasedAttack {
public:
    CAttack2(CBossFrame& boss, const AttackRow& row);

    int32_t m_wingAngle[4]{};
    int32_t m_wingScale[4]{};
    int32_t m_visible = 0;

protected:
    bool Phase() override;

private:
    void RemakeWing(int k) const;
    void DrawWings() const;
};

// Bit 0x04: three arms grow out and turn, stamping trails that fade on plane 6, while shots of three
// orbiting balls leave the centre.
class CAttack4 final : public CPhasedAttack {
public:
    static constexpr int ARMS = 3;
    static constexpr int TRAIL_ENTRIES = 8;

    CAttack4(CBossFrame& boss, const AttackRow& row);

    int32_t m_armAngle[ARMS];
    RECT m_trail[ARMS][TRAIL_ENTRIES];
    int32_t m_trailHead[ARMS]{};
    int64_t m_stampTimer[ARMS]; // counted in 64 bits, held within STAMP_TIMER_HOLD of 0
    // Past this far from 0 the countdown drifts one way for ever (its step and reload are fixed): every
    // frame stamps, or none does, and holding it there changes nothing.
    static constexpr int64_t STAMP_TIMER_HOLD = int64_t{1} << 40;
    int32_t m_scale = 0;

protected:
    bool Phase() override;

private:
    void MakeArm(int k) const;
    // One arm's stamp, trail view and fade; false when the attack has ended in it.
    bool TrailStep(int k, bool stamping, const POINT& offset);
    void DrawArms(const POINT (&offset)[ARMS]) const;
};

// Three balls that grow out about a centre, then fly with it, spinning; they hit pixel-exactly.
class CAttack4Shot final : public CTask {
public:
    CAttack4Shot(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    // Ball k's position at radius r (whole pixels) and its cell.
    POINT Ball(int k, int32_t r) const;
    int BallCell(int k) const;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx, m_vy;
    int32_t m_grown = 0;
    int32_t m_frame = 0;
    int32_t m_radius = 0;
    int32_t m_spin;

private:
    int32_t SpinOf(int k) const;
};

// One drop of the pool.
struct Drop {
    int32_t x, y;   // 16.16
    int32_t vx, vy; // the pool's drop speed along angle
    int32_t angle;
    int32_t size; // 0..10
    int32_t age;
    int32_t next;   // the next drop in the same grid cell and chain during the frame's pass
    int32_t linked; // the order it was linked into its cell in during the frame's pass
};

// The drops a full pool refuses.
inline CWorkBound gDropBound{"vt100 drops"};
// The serpents past the most an attack makes.
inline CWorkBound gSerpentBound{"vt100 serpents"};

// The drop pool: emits big drops toward the player while the boss attacks, moves them, merges drops that
// meet, bursts drops that grow too big, age out or reach the field's edge, and hit-tests them.
class CAttack2Pool final : public CTask {
public:
    static constexpr int MAX_DROPS = 500;
    static constexpr int DROP_SIZES = 11;
    static constexpr int GRID_COLUMNS = 12;
    static constexpr int GRID_CELLS = 120;
    // A cell's drops lie in three chains by size (the biggest, the smallest, the rest), each newest first:
    // a drop never meets the drops of a chain its size and age cannot meet, and drops that stand together
    // without meeting (biggest drops held still, or smallest ones too young to merge) cost no pair tests.
    static constexpr int CHAINS = 3;
    using Heads = int32_t[GRID_CELLS][CHAINS];

    CAttack2Pool(int32_t x, int32_t y);
    ~CAttack2Pool() override;

    // Moves the emitter and starts the emission again; the register is emptied.
    void Rearm(int32_t x, int32_t y);
    // Appends a drop at age 0 when there is room: true when it was added.
    bool AddDrop(int32_t x, int32_t y, int32_t angle, int32_t size);
    // The grid cell of a 16.16 point, -1 outside the field.
    static int CellOf(int32_t x, int32_t y);
    // The meeting radius of a size, whole pixels.
    static int32_t Radius(int32_t size);

    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_frame = 0;
    uint8_t m_active = 1;
    Drop m_drops[MAX_DROPS];
    int32_t m_count = 0;
    int32_t m_linked = 0; // drops linked so far in the frame's pass

private:
    // What became of a drop in the pass.
    enum Outcome { KEPT, REMOVED };
    Outcome Process(int i, Heads& heads);
    // Drop i (in cell c) against the drops already in the grid, in the order they were linked into each
    // cell, newest first: true when it met one (and was removed).
    bool Meet(int i, int c, Heads& heads);
    // Links drop i into its chain of cell c: first by the order of linking, newest first.
    void Link(int i, int c, Heads& heads);
    // The last drop moves into slot i; current is the drop being processed, below which drops are linked.
    void Remove(int i, int current, Heads& heads);
    // A fan of count drops of size 0 over a quarter turn centred on the player's direction.
    void AimedFan(int32_t x, int32_t y, int count, int32_t spread);
};

// The shots of a stream past the most it fires in a frame.
inline CWorkBound gStreamRateBound{"vt100 stream rate"};

// Bit 0x08: three rings of sixteen pictures turn about the centre while four streams of shots spray out.
class CAttack8 final : public CPhasedAttack {
public:
    // The most shots a stream fires in a frame, the work of a frame (each a shot made and offered to the
    // list): a forged stream fires one every five frames or less.
    static constexpr int32_t STREAM_SHOTS = 32;

    CAttack8(CBossFrame& boss, const AttackRow& row);

    int32_t m_ringAngle[3]{};
    int32_t m_fanAngle[2]{0, 1024};
    int32_t m_streamAcc[4]{};

protected:
    bool Phase() override;

private:
    void Streams();
    void DrawRings(int32_t scale) const;
};

class CAttack8Shot final : public CShotBase {
public:
    CAttack8Shot(int32_t x, int32_t y, int32_t angle, int kind);

    int32_t m_kind;
};

// The lasers past the most the attack starts in a frame.
inline CWorkBound gLaserRateBound{"vt100 laser rate"};

// Bit 0x10: lasers in random directions, one a frame and then at a rate of their own.
class CAttack16 final : public CPhasedAttack {
public:
    using CPhasedAttack::CPhasedAttack;

    // The most lasers started in a frame, the work of a frame (each a laser made and offered to the list,
    // which it shares the walks' points with): a forged attack starts one a frame at most.
    static constexpr int32_t LASERS = 32;

    int32_t m_emitAcc = 0;

protected:
    bool Phase() override;
};

// The walks along the lasers that their share of the points cut short of the screen's edge.
inline CWorkBound gLaserWalkBound{"vt100 laser walks"};

// A laser from the attack's centre to the screen's edge: a thin line, widened, held while it hurts,
// narrowed away. It outlives its attack.
class CAttack16Laser final : public CTask {
public:
    // The points the living lasers' walks of one kind (drawn segments, hit points) take a frame at most, the
    // work of a frame, shared out evenly among however many live: a walk of whole-pixel steps from the field
    // leaves the screen within about 830 points, so nine lasers of any step walk out to the screen's edge,
    // and 58 of a forged block's steps (6 and 8 pixels, at most 140 points each); a forged attack has at
    // most a dozen at once, and none is cut short with any one of its fields at a quarter to four times its
    // forged value. Each point is a sprite drawn or a hit test: at twice this, lasers that never end took
    // 2-3 ms a frame.
    static constexpr int32_t POINTS = 1 << 13;
    // The lasers living now.
    static inline int32_t mLiving = 0;

    CAttack16Laser(int32_t x, int32_t y, int32_t angle);
    ~CAttack16Laser() override;
    CAttack16Laser(const CAttack16Laser&) = delete;
    CAttack16Laser& operator=(const CAttack16Laser&) = delete;
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_width = 0; // 16.16 width step
    int32_t m_phase = 0;
    int32_t m_frame = 0;
    int32_t m_erased = 0;

private:
    bool Hurts() const { return m_phase == 2 && m_erased == 0; }
    // The points a walk by step may take: this laser's share of POINTS.
    static int WalkPoints(const POINT& step);
    // Notes a walk by step of walked points out of its share of points: one that took them all without
    // leaving the box, when it could have gone on, was cut short and is counted.
    static void CountCut(const POINT& step, int walked, int points, bool left);
};

// Bit 0x20: pods fly out, travel to a circle about the player's point, beam through it, turn about it and
// leave.
class CAttack32 final : public CPhasedAttack {
public:
    static constexpr int MAX_PODS = 11;

    CAttack32(CBossFrame& boss, const AttackRow& row, int32_t count);
    void Draw() override;

    int32_t m_count;
    int32_t m_radius = 0;
    int32_t m_targetX = 0, m_targetY = 0;
    TrailPoint m_pods[MAX_PODS]{};
    TrailPoint m_from[MAX_PODS]{};
    TrailPoint m_to[MAX_PODS]{};
    int32_t m_travelFrames = 0;
    int32_t m_beamWidth = 0;
    int32_t m_orbitAngle = 0;

protected:
    bool Phase() override;

private:
    int32_t Home(int k) const;
    bool Step();
    void Launched();
    void StartTravel();
    void Hits();
    bool Beaming() const { return m_phase == 8 || m_phase == 9; }
};

// Bit 0x40: serpents swim out on curving paths, turn back along mirrored curves and then release the
// segments of their trails as pairs of shots.
class CAttack64 final : public CPhasedAttack {
public:
    static constexpr int TRAIL_POINTS = 1024;
    // The most serpents an attack makes, the work of a frame (each swims, is drawn along its trail and
    // releases its segments): a forged block has at most four, four times its count sixteen; 256 of them
    // drew about 21,000 sprites a frame and took 2.4 ms.
    static constexpr int MAX_SERPENTS = 128;

    CAttack64(CBossFrame& boss, const AttackRow& row, int32_t count);
    void Draw() override;

    TrailPoint& Point(int serpent, int index) {
        return m_trails[static_cast<size_t>(serpent) * TRAIL_POINTS + static_cast<size_t>(index)];
    }
    const TrailPoint& Point(int serpent, int index) const {
        return m_trails[static_cast<size_t>(serpent) * TRAIL_POINTS + static_cast<size_t>(index)];
    }

    int32_t m_count;
    std::vector<TrailPoint> m_trails;
    int32_t m_head = 0;
    int32_t m_fired = 0;
    int64_t m_reach;
    std::vector<TrailPoint> m_ghosts;
    int32_t m_wait = -1;
    int32_t m_length = 0;
    std::vector<int32_t> m_shotAngle;
    int32_t m_fireAcc = 0;

protected:
    bool Phase() override;

private:
    // One step of every serpent (curving by +turn or -turn); ghosts too when moveGhosts. False when the
    // trails are full (nothing moved).
    bool Swim(int32_t turn, bool moveGhosts);
    bool Release();
};

class CAttack64Shot final : public CShotBase {
public:
    CAttack64Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_anim = 0;
};

} // namespace vt100
