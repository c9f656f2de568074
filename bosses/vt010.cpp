#include "bosses/vt010.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt010_attacks.h"
#include "bosses/vt010_unit.h"
#include "platform/error_log.h"
#include "play/field_map.h"
#include "play/mission.h"

namespace vt010 {

namespace {

const int kSounds[] = {SE_BEAM,       SE_DRUM_JUMP, SE_DRUM_FALL, SE_IMPACT,
                       SE_FAN_VOLLEY, SE_RING_MADE, SE_RING_TICK};
const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset,
                                             PLANE_C_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set             plane    cells cols  x0   y0   w   h   hit            hitX hitY      hot
    {&mHeadSet,       PLANE_A, 14,  6,    0,   0, 96, 96, HIT_SYMMETRIC,  0,   0, 0, 0, 48, 48},
    {&mDrumSet,       PLANE_C,  3,  3,    0,   0, 96, 96, HIT_SQUARE,    96,   0, 0, 0, 48, 48},
    {&mTailSet,       PLANE_C,  5,  5,    0,  96, 96, 96, HIT_SQUARE,   192,   0, 0, 0, 48, 48},
    {&mMinionSet,     PLANE_B, 18,  9,    0,   0, 64, 64, HIT_SYMMETRIC,  0,  96, 0, 0, 32, 32},
    {&mFanSet,        PLANE_B, 16, 16,    0, 160, 32, 32, HIT_SQUARE,     0, 160, 0, 0, 16, 16},
    {&mAccelSet,      PLANE_B, 16, 16,    0, 192, 32, 32, HIT_SQUARE,     0, 192, 0, 0, 16, 16},
    {&mHomingSet,     PLANE_B, 16, 16,    0, 224, 32, 32, HIT_SQUARE,     0, 224, 0, 0, 16, 16},
    {&mBeamSet,       PLANE_B, 16, 16,    0, 256, 32, 32, HIT_SQUARE,     0, 256, 0, 0, 16, 16},
    {&mMinionShotSet, PLANE_B,  8,  8,   32, 128, 16, 16, HIT_SQUARE,     0, 288, 0, 0,  8,  8},
    {&mMarkSet,       PLANE_B,  1,  1,    0, 128, 32, 32, HIT_NONE,       0,   0, 0, 0, 16, 16},
    {&mJumpSet,       PLANE_A,  4,  4,    0, 288, 64, 64, HIT_NONE,       0,   0, 0, 0, 32, 56},
    {&mImpactSet,     PLANE_A,  2,  2,    0, 352, 64, 64, HIT_SQUARE,     0, 304, 0, 0, 32, 32},
    {&mRingSet,       PLANE_B, 32, 32,    0, 288, 16, 16, HIT_NONE,       0,   0, 0, 0,  8,  8},
    // the burst's cells are placed by PlaceBurstCells
    {&mBurstSet,      PLANE_B, 21, 21,    0,   0, 64, 64, HIT_SQUARE,     0, 368, 0, 0, 32, 32},
    {&mStreamSet,     PLANE_B,  8,  8,  160, 128, 32, 32, HIT_SQUARE,    32, 160, 0, 0, 16, 16},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt010", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block. Positions, speeds, spreads and scales are 32-bit sums and
// products that wrap, as the coordinates they move do, so they take every value. Counts stay within their
// arrays; looping animation steps take every value, the loop step keeping the accumulator inside its cells
// (backward too); frame fields are only compared with a frame (their sums are taken in 64 bits) and periods
// by their remainder (0 never comes, a negative one on the multiples of its size), so both take every value:
// a moment that never comes leaves the attack to the boss's attack ceiling or the stage's end. Turn steps are the half width of a clamp, so they are never negative. The burst
// animation moves forward. The beam's length in segments is walked every frame. A drum's rise is only
// compared with its phase's count (its scale's divisor is held at 1 at least). Minions walk their speed
// through a wrapping budget, so any speed walks (0 or below stands). A drum's spread draws from a range of
// at least 1.
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    RangeRule(P_MINIONS, INT32_MIN, MINION_CAPACITY), // the boss's minion arrays (0 or below: none)
    AnyRule(P_HEAD_ANIM),
    AnyRule(P_TAIL_ANIM), // masked into its four cells
    AnyRule(P_IDLE_LIMIT),
    AnyRule(P_AIM_PERIOD),
    AtLeastRule(P_AIM_TURN, 0), // clamps a turn to -step..step: below 0 the ends cross
    UnreadRule(7),
    UnreadRule(8),
    UnreadRule(9),
    UnreadRule(10),
    AnyRule(P_MINION_ANIM),
    AnyRule(P_MINION_SPEED),
    AnyRule(P_HOLD_INTERVAL),
    AnyRule(P_MINION_SHOT_SPEED),
    AnyRule(P_MINION_SHOT_ANIM),
    AnyRule(P_FAN_LENGTH),
    AnyRule(P_A2_END),
    AnyRule(P_A2_BEAM),
    AnyRule(P_A2_PAIRS),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_OUTER_DELAY),
    AnyRule(P_A0_END),
    AnyRule(P_A0_BEAM),
    AnyRule(P_A0_VOLLEY),
    AnyRule(P_A0_END_TIMER),
    AnyRule(P_FAN_SPEED),
    AnyRule(P_FAN_START),
    AnyRule(P_FAN_WINDOW),
    AnyRule(P_FAN_PERIOD),
    AnyRule(P_ACCEL_SPEED),
    AnyRule(P_ACCEL_AGE),
    AnyRule(P_ACCEL_EARLY),
    AnyRule(P_ACCEL_LATE),
    AnyRule(P_ACCEL_TOP),
    AnyRule(P_SIDE_START),
    AnyRule(P_SIDE_WINDOW),
    AnyRule(P_SIDE_PERIOD),
    AnyRule(P_SIDE_OUTER_DELAY),
    UnreadRule(39),
    UnreadRule(40),
    UnreadRule(41),
    // The beam moves on a wrapping coordinate, so a segment of any length or sign is its step (one that
    // rounds to 0 stands until an erase or the stage's clear).
    AnyRule(P_BEAM_SEGMENT),
    // 0 stands with no segments until an erase or the stage's clear; below 0 the head runs behind the tail
    // and the walk from the tail meets it only after up to 2^32 steps in one frame. A beam holds at most
    // BEAM_SEGMENTS_MOST segments, which one frame's head step may not pass.
    RangeRule(P_BEAM_HEAD_STEPS, 0, BEAM_SEGMENTS_MOST),
    UnreadRule(44),
    // Only compared with the beam's age: below 0 its tail runs with the head from the first frame (no
    // segments); a hold past the beam's room lets the tail follow once the beam is full.
    AnyRule(P_BEAM_HOLD),
    AnyRule(P_HOMING_SPEED),
    AnyRule(P_HOMING_TURNS),
    AtLeastRule(P_HOMING_STEP, 0), // clamps a turn to -step..step: below 0 the ends cross
    UnreadRule(49),
    UnreadRule(50),
    UnreadRule(51),
    UnreadRule(52),
    AnyRule(P_HOMING_START),
    AnyRule(P_HOMING_WINDOW),
    AnyRule(P_HOMING_PERIOD),
    AnyRule(P_DRUM_CREDIT),
    {P_DRUM_COUNT, PARAM_COUNT, 64}, // the release order holds 64 drums
    AnyRule(P_DRUM_LAUNCH),
    AnyRule(P_DRUM_PERIOD),
    AtLeastRule(P_DRUM_SPREAD, 1), // a bound of Random1, which has no draw from 0 (it logs the fault)
    AnyRule(P_DRUM_RISE),          // below 0 the drum rises on until an erase or the stage's clear
    // Only compared with a phase's count, which starts at 1: one below 1 is never met, and the drum flies
    // (or hovers) on until an erase or the stage's clear; a fall frame below 1 or past the life makes no
    // impact.
    AnyRule(P_DRUM_FLIGHT),
    AnyRule(P_DRUM_HOVER),
    AnyRule(P_DRUM_FALL),
    // Only compared with the fall's count, which starts at 1: one below 1 is never met, and the drum falls on
    // until an erase or the stage's clear (a scale of 0 or below is not drawn).
    AnyRule(P_DRUM_LIFE),
    AnyRule(P_DRUM_SCALE), // replaced by the drum's first update, in the frame it is made, before a draw
    AnyRule(P_IMPACT_LIFE),
    AnyRule(P_RING_RELEASE),
    AnyRule(P_RING_MADE),
    AnyRule(P_RING_END_TIMER),
    AnyRule(P_RING_BRAKE),
    AnyRule(P_RING_STOP_AGE),
    AnyRule(P_RING_STOP_SPEED),
    AnyRule(P_RING_MINE_AGE),
    AnyRule(P_RING_BRAKE_AGE),
    AtLeastRule(P_BURST_ANIM, 0), // a step below 0 draws before its first cell
    AnyRule(P_BURST_HARM_FROM),
    AnyRule(P_BURST_HARM_TO),
    AnyRule(P_A6_WAIT),
    AnyRule(P_A6_AIM_PERIOD),
    AtLeastRule(P_A6_AIM_TURN, 0), // clamps a turn to -step..step: below 0 the ends cross
    AnyRule(P_A6_V_PERIOD),
    AnyRule(P_A6_STREAM_PERIOD),
    AnyRule(P_A6_V_SPREAD),
    AnyRule(P_A6_STREAM_SPREAD),
    AnyRule(P_A6_LENGTH),
    AnyRule(P_A6_END_TIMER),
    AnyRule(P_A6_V_SPEED),
    AnyRule(P_STREAM_SPEED),
    AnyRule(P_STREAM_ANIM),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

// The burst's cells do not lie on one grid: the resting mine stands apart from the twenty burst frames.
void PlaceBurstCells() {
    SpriteSet* set = mBurstSet.get();
    if (!set) {
        return;
    }
    const RECT hit = set->HitRect();
    for (int i = 0; i < BURST_CELLS; ++i) {
        const RECT r = BurstCellRect(i);
        set->SetCell(i, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // Setting cells resets the draw rectangle: the fitted hit rectangle goes back and the hot spot again.
    set->SetHitRect(hit.left + 32, hit.top + 32, hit.right - hit.left, hit.bottom - hit.top);
    set->SetHotSpot(32, 32);
}

} // namespace

RECT BurstCellRect(int i) {
    if (i <= 0) {
        return {576, 240, 640, 304};
    }
    const int k = std::min(i, BURST_CELLS - 1) - 1;
    const int x = 64 * (k % 10);
    const int y = 304 + 64 * (k / 10);
    return {x, y, x + 64, y + 64};
}

const UnitResources& Resources() {
    return kResources;
}

const ParamSpec& Params() {
    return kParams;
}

void Load() {
    mUnit.mRow = 0;
    LoadBossUnit(mUnit, kParams, kResources);
    PlaceBurstCells();
    mReleaseId = -1;
    vlt::mCapturedBossCheck = TaikoIsCaptured;
}

void Release() {
    if (vlt::mCapturedBossCheck == TaikoIsCaptured) {
        vlt::mCapturedBossCheck = nullptr;
    }
    ReleaseBossUnit(mUnit, kResources);
}

void CreateBoss(TaskList* list) {
    AddBoss(list, std::make_unique<CBoss>()); // the boss names itself in mBoss while it lives
}

bool TaikoIsCaptured() {
    if (!mBoss) {
        CErrorLog::Out("たいこさん、いないよ・・・");
        return false;
    }
    return mBoss->IsBodyOutsideEnemyArea();
}

} // namespace vt010
