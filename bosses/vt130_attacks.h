// The six attacks of vt130 and what they fire. Bits 1 and 2 detach body parts: six orbit the marker's
// place casting rays whose crossings burst, four walk backward firing waves. Bit 4 fires beams from the
// nine half-open parts, in salvos (earning 4) or volleys of beam objects while the boss is steered (earning
// 8). Bit 8 spreads the parts into three spinning rings whose triangles change the marker and the bullets
// (earning 16); bit 16 holds the minions in growing auras that bend the paths of trails of standing shots
// (earning 32).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/standing_count.h"
#include "bosses/vt130_unit.h"
#include "bosses/work_bound.h"

namespace vt130 {

// The unit's attack rows in the order they start: bits 1, 2, 4, 8, 16.
inline constexpr int ATTACK_ROW_COUNT = 5;
const AttackRow* AttackRows();

// Rays and beams are walked while their point lies strictly inside this box (whole pixels).
inline constexpr int32_t BEAM_BOX_LEFT = -40, BEAM_BOX_TOP = -40, BEAM_BOX_RIGHT = 679, BEAM_BOX_BOTTOM = 519;
bool InBeamBox(int32_t x, int32_t y);

inline constexpr int32_t BEAM_FULL = 0x7FFFF; // just under 8.0: the widest of the eight width cells

// Walks a beam of cell `cell` of mBeamSprites from (x, y) along angle, 8 pixels a step, the first point one
// step out: drawn, and hurting when hurts, unless bullets are erased; then its points turn into chips on the
// erase's first frame and throw sparks now and then.
void WalkBeam(int cell, int32_t x, int32_t y, int angle, bool hurts);
// The hit-box overlays at the points of such a beam.
void DrawBeamOverlays(int32_t x, int32_t y, int angle);

// An attack that works the boss's body parts: it ends at once when the boss it began on is gone.
class CPartAttack : public CAttackBase {
public:
    CPartAttack(CBossFrame& boss, const AttackRow& row);

protected:
    bool BossAlive() const { return m_boss == mBoss && m_boss != nullptr; }
    bool AllAttached() const;
    // False once the attack is over: its boss gone, or, untilHome, every part home again (which hands the
    // end to the row's timer).
    bool GoesOn(bool untilHome);
    bool AnyAnimating() const;
    // Close and ReturnHome for every part not attached.
    void SendDetachedHome() const;
    // The shuffle: m_order the numbers 0 to 8, each position swapped with one of nine drawn.
    void Shuffle();

    CBoss* m_boss;
    CBodyPart* m_parts[PART_COUNT];
    int32_t m_order[PART_COUNT];
};

// ---- Bit 1: orbits, rays and bursts --------------------------------------------------------------------

class CAttack1 final : public CPartAttack {
public:
    static constexpr int BEAMS = 6;
    CAttack1(CBossFrame& boss, const AttackRow& row);

    int32_t m_beamState[BEAMS] = {}, m_tilt[BEAMS] = {}, m_spinAxis[BEAMS] = {}, m_orbit[BEAMS] = {};
    int32_t m_beamX[BEAMS] = {}, m_beamY[BEAMS] = {}, m_beamAngle[BEAMS] = {};
    int32_t m_radius[BEAMS] = {}, m_spin[BEAMS] = {};
    int32_t m_targetX = 0, m_targetY = 0;
    int32_t m_segments[BEAMS][4] = {}; // x0, y0, x1, y1 of each ray (whole pixels)
    int32_t m_crossCount = 0;

    // The point of beam k's orbit at phase phi (16.16).
    POINT OrbitPoint(int k, int32_t phi) const;
    // Bursts where the rays of beams in state 4 cross.
    void CrossRays() const;

protected:
    bool Phase() override;

private:
    void StepBeam(int k);
};

// Where the rays of segments a and b cross within both (16.16), or false.
bool CrossSegments(const int32_t (&a)[4], const int32_t (&b)[4], POINT* at);

class CAttack1Burst final : public CTask {
public:
    CAttack1Burst(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_frame = 0;
};

// ---- Bit 2: walkers and waves --------------------------------------------------------------------------

class CAttack2 final : public CPartAttack {
public:
    static constexpr int WALKERS = 4;
    CAttack2(CBossFrame& boss, const AttackRow& row);

    int32_t m_walkX[WALKERS] = {}, m_walkY[WALKERS] = {}, m_walkAngle[WALKERS] = {},
            m_walkTarget[WALKERS] = {};
    int32_t m_shotCount = 0;

protected:
    bool Phase() override;
};

// A wave's hit offsets along its heading (a) and across it (b) per whole frame, in pixels.
struct WaveReach {
    int32_t a, b;
};
extern const WaveReach kWaveReach[WAVE_FRAMES];

// A wave turns its cell and is drawn every frame until its last cell, and one whose frame never reaches it
// (a step of 0) stands until an erase or the clear: waves made every frame by all four walkers would pile up
// without end. No more than WAVES_MOST stand at once, the walkers making none meanwhile. Forged data, every
// attack forced on HARD, has at most two dozen standing, and with the period at a quarter (8 frames) forty;
// each wave turns a cell of up to 192 pixels square every frame, and WAVES_MOST of them cost about a
// millisecond and a half a frame.
inline constexpr int32_t WAVES_MOST = 128;
inline CWorkBound gWavesBound{"vt130 waves"};

class CAttack2Wave final : public CTask, public StandingCount<CAttack2Wave> {
public:
    CAttack2Wave(int32_t x, int32_t y, int32_t angle);
    CAttack2Wave(const CAttack2Wave&) = delete;
    CAttack2Wave& operator=(const CAttack2Wave&) = delete;
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle;
    int32_t m_frame = 0, m_frameStep, m_speed;

private:
    // The five points of the cross (16.16): ahead, behind, the centre, and either side.
    void Points(POINT (&p)[5]) const;
};

// ---- Bit 4: salvos and volleys of beams ----------------------------------------------------------------

class CBeamAttack : public CPartAttack {
public:
    // The nine parts open halfway.
    CBeamAttack(CBossFrame& boss, const AttackRow& row);

    int32_t m_partX[PART_COUNT] = {}, m_partY[PART_COUNT] = {}, m_partAngle[PART_COUNT] = {};
    int32_t m_stepCount = 0;

protected:
    void CloseAll() const;
    void ReadPoses();
};

class CAttack4 final : public CBeamAttack {
public:
    static constexpr int32_t STEP_END = 25;
    CAttack4(CBossFrame& boss, const AttackRow& row) : CBeamAttack(boss, row) {}
    void Draw() override;

    int32_t m_step = 0;
    int32_t m_width = 0;

protected:
    bool Phase() override;

private:
    void Step();
};

class CAttack8 final : public CBeamAttack {
public:
    static constexpr int32_t START = 60, VOLLEY = 60, PERIOD = 90, STOP = 600, END_FRAMES = 60;
    CAttack8(CBossFrame& boss, const AttackRow& row) : CBeamAttack(boss, row) {}

    int32_t m_turnTimer = 0;

protected:
    bool Phase() override;
};

// Where a volley beam starts beyond its muzzle, by width cell (pixels).
extern const int32_t kBeamOffset[8];

// A volley beam outlives its attack: one whose warning, widening or hold never ends stands until an erase
// or the clear, turning its cell and walking its whole length every frame, and each volley attack would
// leave its six volleys so. No more than VOLLEY_BEAMS_MOST stand at once, a volley making none meanwhile.
// A stage's beams end within their volley's period, nine at a time for each volley attack that stands:
// forged data, every attack forced on HARD, has eighteen standing, and with the boss's wander at a quarter
// (more volley attacks beside each other) forty-five.
inline constexpr int32_t VOLLEY_BEAMS_MOST = 128;
inline CWorkBound gVolleyBeamsBound{"vt130 volley beams"};

class CAttack8Beam final : public CTask, public StandingCount<CAttack8Beam> {
public:
    CAttack8Beam(int32_t x, int32_t y, int32_t angle, int32_t index)
        : m_x(x), m_y(y), m_angle(angle), m_index(index) {}
    CAttack8Beam(const CAttack8Beam&) = delete;
    CAttack8Beam& operator=(const CAttack8Beam&) = delete;
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_index;
    int32_t m_count = 0, m_phase = 0, m_width = 0;

private:
    POINT Start() const;
};

// ---- Bit 8: three rings of parts -----------------------------------------------------------------------

// Empties the third triangle's per-row bounds.
void ClearScanBounds();
// Whether the marker lies inside the triangle of three 16.16 points.
bool MarkerInTriangle(const int32_t (&x)[3], const int32_t (&y)[3]);

// Each chain is drawn link by link every frame, a link each 14 pixels of its length past the first 8: a
// chain draws at most CHAIN_LINKS_MOST links (8,192 pixels), the rest counted as refused. The forged chains
// are of 90 pixels (6 links).
inline constexpr int64_t CHAIN_LINKS_MOST = 585;
inline CWorkBound gChainLinksBound{"vt130 chain links"};

class CAttack16 final : public CPartAttack {
public:
    static constexpr int RINGS = 3;
    CAttack16(CBossFrame& boss, const AttackRow& row);
    void Draw() override;

    int32_t m_partX[PART_COUNT] = {}, m_partY[PART_COUNT] = {}, m_partAngle[PART_COUNT] = {};
    int32_t m_partTarget[PART_COUNT] = {};
    int32_t m_ringX[RINGS] = {}, m_ringY[RINGS] = {};
    int32_t m_spoke[RINGS] = {0, 455, 910};
    int32_t m_radius[RINGS] = {}, m_ringDir[RINGS] = {}, m_spin[RINGS] = {};
    int32_t m_aim = 0, m_aimCount = 0;
    int32_t m_chainPhase = 0;
    int32_t m_chainDirs[PART_COUNT];
    int32_t m_stage = 0;

protected:
    bool Phase() override;

private:
    void Launch();
    void FaceMiddle();
    void FlyToMiddle();
    void Gather();
    void Spread();
    bool Rings();
    void PlaceRing(int j, bool facing);
    void DrawChains(int i, bool under) const;
    // The over-chains are drawn after every attack has moved, from whatever the last turn of their cells
    // left; so those turns wait for the first ring attack's draw of the frame, and of the turns several
    // standing attacks ask of one part's cells in a frame only the last is made.
    static void TurnOverChains();
    void Zones();
    void AimBoss();
};

class CAttack16Shot final : public CShotBase {
public:
    CAttack16Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;

    int32_t m_vxOutside, m_vyOutside, m_vxInside, m_vyInside;
};

// ---- Bit 16: auras and trails --------------------------------------------------------------------------

struct AuraRecord {
    int32_t m_scale = 0, m_count = 0;
    int32_t m_x = 0, m_y = 0;
    int32_t m_anim = 0;
};
// The auras are shared with the emitters, which read their last state after the attack has ended.
using AuraRecords = std::shared_ptr<std::vector<AuraRecord>>;

class CAttack32 final : public CAttackBase {
public:
    CAttack32(CBossFrame& boss, const AttackRow& row);
    CAttack32(const CAttack32&) = delete;
    CAttack32& operator=(const CAttack32&) = delete;

    int32_t m_stage = 0;
    AuraRecords m_auras;

protected:
    bool Phase() override;

private:
    CMinion* Minion(int i) const;
    void ReleaseMinions() const;
    void StepAuras();

    CBoss* m_boss;
};

// An emitter lays a shot every frame until it leaves the field: one made every frame that never leaves
// would pile up to the play list's thousands. No more than EMITTERS_MOST stand at once, the auras making
// none meanwhile; a stage's emitters, periods apart and leaving within a few hundred frames, stand a few
// dozen at a time (forged data, every attack forced on HARD, forty; with the emitting four times as long,
// two hundred).
inline constexpr int32_t EMITTERS_MOST = 256;
inline CWorkBound gEmittersBound{"vt130 emitters"};
// Each emitter tests the auras of its attack, one for each minion the attack holds: the tests of a frame
// are held to AURA_PULLS_MOST, shared out among the emitters that stand, each testing its share of the
// auras in order (forged play tests a few hundred a frame).
inline constexpr int32_t AURA_PULLS_MOST = 16384;
inline CWorkBound gAuraPullsBound{"vt130 aura pulls"};

class CAttack32Emitter final : public CTask, public StandingCount<CAttack32Emitter> {
public:
    CAttack32Emitter(int32_t x, int32_t y, int32_t angle, AuraRecords auras);
    CAttack32Emitter(const CAttack32Emitter&) = delete;
    CAttack32Emitter& operator=(const CAttack32Emitter&) = delete;
    bool Update() override;
    void Draw() override {}

    AuraRecords m_auras;
    int32_t m_x, m_y, m_angle, m_speed;
};

class CAttack32Shot final : public CTask {
public:
    CAttack32Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_cell;
    int32_t m_age = 0;
};

} // namespace vt130
