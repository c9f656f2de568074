#include "bosses/vt020.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt020_attacks.h"
#include "bosses/vt020_unit.h"
#include "play/game_state.h"
#include "play/stage_table.h"

namespace vt020 {

namespace {

constexpr int kUnitRow = 1;

const int kSounds[] = {SE_LASER,      SE_MISSILE,   SE_CHARGE, SE_BIG_SHOT,
                       SE_ARM_CAUGHT, SE_ARM_THROW, SE_HELIX,  SE_VOLLEY};
const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_C_ENTRY.mOffset,
                                             PLANE_B_ENTRY.mOffset, 0};

constexpr int GrowX(int j) {
    return 512 + 48 * (j % 2);
}
constexpr int GrowY(int j) {
    return 128 + 48 * (j / 2);
}
#define VT020_GROW_ROW(j)                                                                                    \
    { &mGrowSets[j], PLANE_C, 1, 1, GrowX(j), GrowY(j), 48, 48, HIT_SQUARE, GrowX(j), GrowY(j), 0, 0, 24, 24 }

// clang-format off
const SpriteSetRow kSets[] = {
    // set              plane    cells cols  x0   y0    w    h  hit            hitX hitY        hot
    {&mBossSet,        PLANE_A,  18,   6,    0,   0,  96,  96, HIT_SYMMETRIC,   0,   0, 0, 0, 48, 48},
    {&mTurnSet,        PLANE_D,   1,   1,    0,   0, 112, 112, HIT_NONE,        0,   0, 0, 0, 56, 56},
    {&mArmSet,         PLANE_A,   9,   6,    0, 288,  96,  96, HIT_SQUARE,     96,   0, 0, 0, 48, 48},
    {&mMinionSet,      PLANE_C,  24,  10,    0,   0,  64,  64, HIT_SYMMETRIC, 288,   0, 0, 0, 32, 32},
    {&mOrbSet,         PLANE_C,  16,  16,    0, 192,  32,  32, HIT_SQUARE,      0, 304, 0, 0, 16, 16},
    {&mBladeSet,       PLANE_B,  16,  16,    0, 432,  32,  32, HIT_SQUARE,      0, 256, 0, 0, 16, 16},
    {&mTrailSet,       PLANE_C, 512,  32,    0, 224,  16,  16, HIT_SQUARE,     16, 160, 0, 0,  8,  8},
    {&mStrandSet,      PLANE_B,  64,  16,    0,   0,  32,  32, HIT_SQUARE,      0,  96, 0, 0, 16, 16},
    {&mFlameSet,       PLANE_B,  20,  10,    0, 128,  64,  64, HIT_NONE,        0,   0, 0, 0, 32, 32},
    {&mFlashSet,       PLANE_B,  10,  10,    0, 256,  32,  32, HIT_NONE,        0,   0, 0, 0, 16, 16},
    {&mMinionShotSet,  PLANE_B,   8,   8,  512,   0,  16,  16, HIT_SQUARE,      0, 160, 0, 0,  8,  8},
    {&mLaserSet,       PLANE_B,  32,  32,    0, 288,  16,  16, HIT_SQUARE,      0, 176, 0, 0,  8,  8},
    {&mRingSet,        PLANE_B,  32,  32,    0, 304,  16,  16, HIT_SQUARE,      0, 192, 0, 0,  8,  8},
    {&mMissileSet,     PLANE_B,  32,  16,    0, 320,  32,  32, HIT_SQUARE,      0, 208, 0, 0, 16, 16},
    {&mLaserTrailSet,  PLANE_B,  32,  32,    0, 384,  16,  16, HIT_SQUARE,      0, 240, 0, 0,  8,  8},
    {&mBigShotSet,     PLANE_B,   1,   1,  512,  32,  96,  96, HIT_SQUARE,    192,   0, 0, 0, 48, 48},
    {&mParticleSet,    PLANE_B,  25,  25,    0, 400,  16,  16, HIT_NONE,        0,   0, 0, 0,  8,  8},
    {&mOrbShotSet,     PLANE_C,  32,  16,  256, 128,  16,  16, HIT_SQUARE,      0, 288, 0, 0,  8,  8},
    {&mSparkSets[0],   PLANE_C,  16,  16,  256, 160,   8,   8, HIT_NONE,        0,   0, 0, 0,  4,  4},
    {&mSparkSets[1],   PLANE_C,  16,  16,  256, 176,   8,   8, HIT_NONE,        0,   0, 0, 0,  4,  4},
    VT020_GROW_ROW(0), VT020_GROW_ROW(1), VT020_GROW_ROW(2), VT020_GROW_ROW(3), VT020_GROW_ROW(4),
    VT020_GROW_ROW(5), VT020_GROW_ROW(6), VT020_GROW_ROW(7), VT020_GROW_ROW(8), VT020_GROW_ROW(9),
    VT020_GROW_ROW(10), VT020_GROW_ROW(11), VT020_GROW_ROW(12), VT020_GROW_ROW(13),
};
// clang-format on
#undef VT020_GROW_ROW

const UnitResources kResources =
    UnitResourceTable("vt020", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

constexpr int32_t kMissileB = MISSILE_B_OFFSET;

// What the reading code needs of the block. The attacks' waits, moments, end-timer frames and periods are
// only compared with a frame (periods are "never" below 1), so they take every value: a moment that never
// comes leaves the attack to the boss's attack ceiling. Aim limits and the arm's turn back to rest are the
// half widths of a clamp, so they are never negative (0 waits for an exact aim). Elsewhere every field is
// bounded from both sides: divisors and random bounds are at least 1; counts stay within the arrays and cell
// ranges they index; the speeds of the arm and the missiles, which are not culled at once, keep a floor and a
// top; the returning arm is never faster than the distance it is caught within, so it cannot step over the
// boss for ever; the orb trail's layer leaves room for the one above it; the helix twists and the ring grows,
// so both move on.
constexpr int32_t kArmCatchLeast = 8 << 16;
// Minions walk their speed through a wrapping budget, so any speed walks (0 or below stands). Shots culled
// near the screen take steps of either sign (0 stands, a negative one flies backwards) up to what one step
// from there carries; the orb shot is culled only after 240 frames, the big shot's debris flies uncut for up
// to 134 frames at a tenth of its speed, and a laser moves up to four steps between two looks at the
// screen, so theirs are bounded by those flights.
constexpr int32_t kOrbShotStepMost = PARAM_STEP_MAX / 241;
constexpr int32_t kBigShotStepMost = PARAM_STEP_MAX / 14;
constexpr int32_t kLaserStepMost = PARAM_STEP_MAX / 4;
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT},
    PixelsRule(P_ARM_DISTANCE),
    TurnRule(P_ARM_SPIN),
    UnreadRule(4),
    FramesRule(P_ARM_FLIGHT, 0),
    SpeedRule(P_ARM_FLIGHT_SPEED, 0),
    RangeRule(P_ARM_RETURN_SPEED, PARAM_SPEED_LEAST, kArmCatchLeast),
    RangeRule(P_ARM_CATCH, kArmCatchLeast, 64 << 16),
    SpeedRule(P_ARM_WANDER_SPEED, 0),
    PeriodRule(P_ARM_JITTER),
    AnyRule(P_ARM_RECALL_WAIT), // 0 and below: a recall leaves the arm wandering
    {P_ORB_RADIUS, PARAM_COUNT, 320},
    TurnRule(P_ORB_SPIN),
    TurnRule(P_ORB_CATCH_UP, 1),
    {P_ORB_ANIM, PARAM_COUNT, 16 << 16},
    TurnRule(P_ORB_SHOT_SPREAD),
    {P_ORB_START_RADIUS, PARAM_COUNT, 320},
    {P_ORB_GROWTH, PARAM_COUNT, 320},
    {P_BODY_ANIM, PARAM_COUNT, 6 << 16},
    AnyRule(P_IDLE_LIMIT),
    AtLeastRule(P_ARM_REST_TURN, 0),
    {P_MINION_ANIM, PARAM_COUNT, 4 << 16},
    UnreadRule(23),
    {P_MINION_FACING, PARAM_COUNT, 12},
    AnyRule(P_MINION_SPEED),
    StepRule(P_MINION_SHOT_SPEED),
    {P_MINION_SHOT_ANIM, PARAM_COUNT, 8 << 16},
    AnyRule(P_A0_WAIT),
    AnyRule(P_A0_READY),
    AnyRule(P_A0_THROW),
    AnyRule(P_A0_PHASE_END),
    AtLeastRule(P_A0_AIM, 0),
    AnyRule(P_A0_END_TIMER),
    AnyRule(P_A1_WAIT),
    AnyRule(P_A1_VOLLEY),
    AnyRule(P_A1_VOLLEY_PHASE),
    AtLeastRule(P_A1_AIM, 0),
    AnyRule(P_A1_END_TIMER),
    StepRule(P_A1_SPEED),
    FramesRule(P_A1_BOUNCE, 0),
    RangeRule(P_A1_TRAIL_STEP, 1 << 11, 16 << 16), // the trail fades within PARAM_FRAMES_MAX
    RangeRule(P_A1_TRAIL_HARM, 0, 16 << 16),
    AnyRule(P_A2_WAIT),
    AnyRule(P_A2_BEAM),
    AtLeastRule(P_A2_AIM, 0),
    AnyRule(P_A2_END_TIMER),
    RangeRule(P_HELIX_FIRST_STEP, 1 << 16, 64 << 16),
    RangeRule(P_HELIX_STEP, 1 << 16, 64 << 16),
    RangeRule(P_HELIX_SPIN, 1, 2047),
    FramesRule(P_HELIX_SPIN_FRAME, 0),
    RangeRule(P_HELIX_LATE_SPIN, 1, 2047),
    {P_ORB_TRAIL_LAYER, PARAM_COUNT, TASK_LAYER_LIMIT - 1},
    UnreadRule(53),
    FramesRule(P_STRAND_LIFE),
    FramesRule(P_STRAND_HARM, 0),
    RangeRule(P_ORB_SHOT_SPEED, -kOrbShotStepMost, kOrbShotStepMost),
    RangeRule(P_ORB_TRAIL_ANIM, 1 << 11, 16 << 16),
    PeriodRule(P_ORB_TRAIL_PERIOD),
    AnyRule(P_A2_SPRAY),
    AnyRule(P_A2_LAST),
    AnyRule(P_A3_FIRST),
    AnyRule(P_A3_END_TIMER),
    AnyRule(P_A3_PERIOD),
    UnreadRule(64),
    AnyRule(P_A3_END),
    RangeRule(P_RING_RADIUS, 0, 320 << 16),
    RangeRule(P_RING_GROWTH, PARAM_SPEED_LEAST, 64 << 16),
    RangeRule(P_RING_FULL, 0, 320 << 16),
    TurnRule(P_RING_SPIN),
    {P_RING_BULLETS, PARAM_COUNT, 64},
    TurnRule(P_RING_GAP),
    StepRule(P_RING_SPEED),
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_PAIR_PERIOD),
    AtLeastRule(P_A4_AIM, 0),
    AnyRule(P_A4_LAST),
    // the blades rise and spread at most a screen away, where their turn about the boss stays in 32 bits
    RangeRule(P_BLADE_RISE, -(2 << 16), 2 << 16),
    RangeRule(P_BLADE_SPREAD, 0, 1 << 16),
    RangeRule(P_BLADE_SPREAD_FRAMES, 0, 240),
    FramesRule(P_BLADE_SPREAD_PHASE),
    TurnRule(P_BLADE_TURN, 1),
    FramesRule(P_BLADE_FIRE_GAP, 0),
    FramesRule(P_BLADE_REMOVE),
    RangeRule(P_BLADE_RISE_FRAMES, 0, 120),
    FramesRule(P_FLASH_LIFE),
    FramesRule(P_FLASH_LASER),
    {P_FLASH_ANIM, PARAM_COUNT, 10 << 16},
    RangeRule(P_FLASH_LOOP, 0, 10 << 16),
    RangeRule(P_LASER_SPEED, -kLaserStepMost, kLaserStepMost),
    FramesRule(P_LASER_TURN_AGE, 0),
    RangeRule(P_LASER_TURN_CHANCE, 1, 1 << 16),
    FramesRule(P_LASER_PAUSE),
    FramesRule(P_LASER_TRAIL_LIFE),
    AnyRule(P_A5_WAIT),
    AnyRule(P_A5_CHARGE),
    AtLeastRule(P_A5_AIM, 0),
    AnyRule(P_A5_FIRE),
    AnyRule(P_A5_END_TIMER),
    AnyRule(P_A5_END),
    RangeRule(P_BIG_SHOT_SPEED, -kBigShotStepMost, kBigShotStepMost),
    AnyRule(P_A8_PERIOD),
    StepRule(P_A8_SPEED),
    StepRule(P_A8_TOP_SPEED),
    {P_A8_SIZE_LIMIT, PARAM_COUNT, GROW_SIZES << 16},
    RangeRule(P_A8_SIZE_STEP, 0, 16 << 16),
    UnreadRule(107),
    AnyRule(P_A6_WAIT),
    AtLeastRule(P_A6_AIM, 0),
    AnyRule(P_A6_MISSILE),
    AnyRule(P_A6_END_TIMER),
    AnyRule(P_A6_END),
    UnreadRule(113),
    // missile A, then missile B at kMissileB further on
    FramesRule(P_M_DRIFT),
    SpeedRule(P_M_DRIFT_SPEED, 0),
    FramesRule(P_M_IGNITION),
    PeriodRule(P_M_IGNITION_PUFF),
    PeriodRule(P_M_FLIGHT_PUFF),
    AccelRule(P_M_ACCEL, 0),
    SpeedRule(P_M_TOP_SPEED),
    AccelRule(P_M_DECEL, 0),
    SpeedRule(P_M_HOMING_SPEED),
    TurnRule(P_M_TOLERANCE),
    PeriodRule(P_M_REAIM),
    FramesRule(P_M_HOMING_FRAMES, 0),
    RangeRule(P_M_DAMPING, 0, PARAM_UNIT_SCALE),
    SpeedRule(P_M_LOW_PUFF, 0),
    UnreadRule(P_M_ACCEL + 1),
    FramesRule(P_M_DRIFT + kMissileB),
    SpeedRule(P_M_DRIFT_SPEED + kMissileB, 0),
    FramesRule(P_M_IGNITION + kMissileB),
    PeriodRule(P_M_IGNITION_PUFF + kMissileB),
    PeriodRule(P_M_FLIGHT_PUFF + kMissileB),
    AccelRule(P_M_ACCEL + kMissileB, 0),
    SpeedRule(P_M_TOP_SPEED + kMissileB),
    AccelRule(P_M_DECEL + kMissileB, 0),
    SpeedRule(P_M_HOMING_SPEED + kMissileB),
    TurnRule(P_M_TOLERANCE + kMissileB),
    PeriodRule(P_M_REAIM + kMissileB),
    FramesRule(P_M_HOMING_FRAMES + kMissileB, 0),
    RangeRule(P_M_DAMPING + kMissileB, 0, PARAM_UNIT_SCALE),
    SpeedRule(P_M_LOW_PUFF + kMissileB, 0),
    UnreadRule(P_M_ACCEL + 1 + kMissileB),
    RangeRule(P_EXHAUST_EARLY, 1 << 11, 20 << 16), // the exhaust fades within PARAM_FRAMES_MAX
    RangeRule(P_EXHAUST_LATE, 1 << 11, 20 << 16),
    RangeRule(P_EXHAUST_SWITCH, 0, 20 << 16),
    UnreadRule(P_M_DRIFT - 1 + kMissileB),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(kUnitRow, kResources, kParams, CBoss)

bool IsSecondHalf() {
    const StageRecord* record = GetStageRecord(vlt::mStageId);
    return record && record->mEx == 1;
}

} // namespace vt020
