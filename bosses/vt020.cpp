#include "bosses/vt020.h"

#include <array>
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
// only compared with a frame (a period of 0 never comes), so they take every value: a moment that never
// comes leaves the attack to the boss's attack ceiling. Aim limits and the arm's turn back to rest are the
// half widths of a clamp, so they are never negative (0 waits for an exact aim). Periods the code divides a
// count by are at least 1 and otherwise any length. Turns added to an angle of 0 .. 4095 take either sign
// up to what the sum carries. The remaining bounds are written beside their rules.
constexpr int32_t kArmCatchLeast = 8 << 16;
// Minions walk their speed through a wrapping budget, so any speed walks (0 or below stands). Shots culled
// near the screen take steps of either sign (0 stands, a negative one flies backwards) up to what one step
// from there carries; the orb shot is culled only after 240 frames, the big shot's debris flies uncut for up
// to 134 frames at a tenth of its speed, and a laser moves up to four steps between two looks at the
// screen, so theirs are bounded by those flights.
constexpr int32_t kOrbShotStepMost = PARAM_STEP_MAX / 241;
constexpr int32_t kBigShotStepMost = PARAM_STEP_MAX / 14;
constexpr int32_t kLaserStepMost = PARAM_STEP_MAX / 4;
// A turn added to or taken from an angle of 0 .. 4095.
constexpr int32_t kTurnMost = INT32_MAX - 4095;
constexpr ParamRule TurnStepRule(int index) {
    return RangeRule(index, -kTurnMost, kTurnMost);
}
// The ring's bullets, each drawn and tested every frame of every ring.
constexpr int32_t kRingBulletsMost = 64;
// A flying ring is culled once its centre is a full radius beyond the screen; one step of a culled shot
// (PARAM_STEP_MAX) from there stays in 32 bits.
constexpr int32_t kRingReachMost = (2048 - 639) << 16;
// The orbs are never culled and the orb shots leave from them: both stay within the field's surroundings
// (2,048 pixels of the boss), where the shots' flights are reckoned from.
constexpr int32_t kOrbReachMost = 2048;
// The helix and its strands stand within three steps of the screen, where a 16.16 position holds.
constexpr int32_t kHelixStepMost = ((32767 - 640 - 120) / 4) << 16;
// A step added to a counter kept below limit by a remainder or a cap stays in 32 bits.
constexpr int32_t StepBelow(int32_t limit) {
    return INT32_MAX - limit + 1;
}

// One missile's rules; missile B's fields are missile A's at kMissileB further on. A missile drifts uncut
// for up to PARAM_FRAMES_MAX frames at up to PARAM_SPEED_MAX, so its flight, culled once it leaves the
// screen, starts at most that far from the field's surroundings: its speeds are the steps one flight step
// from there carries. Its speed's sums and the puffs' speed are reckoned in 64 bits, and the puffs' flight
// wraps. The moments and periods are only compared with the missile's frame (a period of 0 never comes):
// one that never comes keeps the missile standing or circling until a bomb or the stage clear.
constexpr int32_t kMissileStepMost = INT32_MAX - ((2048 + PARAM_FRAMES_MAX * (PARAM_SPEED_MAX >> 16)) << 16);
constexpr ParamRule kMissileRules[] = {
    FramesRule(P_M_DRIFT),         // the drift is not culled
    SpeedRule(P_M_DRIFT_SPEED, 0), // steps of the uncut drift
    AnyRule(P_M_IGNITION),
    AnyRule(P_M_IGNITION_PUFF),
    AnyRule(P_M_FLIGHT_PUFF),
    // The speed is held to the top speed as it gains and to the homing speed as it loses: a negative step
    // would take it past either without end.
    AtLeastRule(P_M_ACCEL, 0),
    RangeRule(P_M_TOP_SPEED, -kMissileStepMost, kMissileStepMost),
    AtLeastRule(P_M_DECEL, 0),
    RangeRule(P_M_HOMING_SPEED, -kMissileStepMost, kMissileStepMost),
    AnyRule(P_M_TOLERANCE), // the turn off course and its damping in 64 bits, the angle wrapped
    AnyRule(P_M_REAIM),
    AnyRule(P_M_HOMING_FRAMES),
    AnyRule(P_M_DAMPING),
    AnyRule(P_M_LOW_PUFF), // held to the top speed
    UnreadRule(P_M_ACCEL + 1),
};

// clang-format off
constexpr ParamRule kOwnRules[] = {
    AnyRule(P_ATTACK_MASK),
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT}, // the minions' array
    // The arm is never culled: its distance, flight and speeds move it, and its return is never faster
    // than the distance it is caught within, so it cannot step over the boss for ever.
    PixelsRule(P_ARM_DISTANCE),
    TurnStepRule(P_ARM_SPIN),
    UnreadRule(4),
    FramesRule(P_ARM_FLIGHT, 0),
    SpeedRule(P_ARM_FLIGHT_SPEED, 0),
    RangeRule(P_ARM_RETURN_SPEED, PARAM_SPEED_LEAST, kArmCatchLeast),
    RangeRule(P_ARM_CATCH, kArmCatchLeast, 64 << 16),
    SpeedRule(P_ARM_WANDER_SPEED, 0),
    {P_ARM_JITTER, PARAM_PERIOD}, // divides the wander count
    AnyRule(P_ARM_RECALL_WAIT), // 0 and below: a recall leaves the arm wandering
    RangeRule(P_ORB_RADIUS, -kOrbReachMost, kOrbReachMost),
    TurnStepRule(P_ORB_SPIN),
    RangeRule(P_ORB_CATCH_UP, 1, kTurnMost), // attack 2 waits for the orbs to catch up
    {P_ORB_ANIM, PARAM_COUNT, 16 << 16}, // one wrap keeps the cell among the sixteen
    TurnStepRule(P_ORB_SHOT_SPREAD),
    RangeRule(P_ORB_START_RADIUS, -kOrbReachMost, kOrbReachMost),
    RangeRule(P_ORB_GROWTH, 0, StepBelow(kOrbReachMost) - 1), // a shrinking radius would never stop
    {P_BODY_ANIM, PARAM_COUNT, 6 << 16}, // one wrap keeps the cell among the six
    AnyRule(P_IDLE_LIMIT),
    AtLeastRule(P_ARM_REST_TURN, 0),
    RangeRule(P_MINION_ANIM, 0, StepBelow(8 << 16)), // a negative remainder names no cell
    UnreadRule(23),
    {P_MINION_FACING, PARAM_COUNT, 12}, // the facing offset keeps the cell among the 24
    AnyRule(P_MINION_SPEED),
    StepRule(P_MINION_SHOT_SPEED),
    RangeRule(P_MINION_SHOT_ANIM, 0, StepBelow(8 << 16)), // a negative remainder names no cell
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
    AnyRule(P_A1_BOUNCE), // only compared with the age: a young shot bounces until the stage clear erases it
    // The trail fades where it was left: a step below 1 would never fade it (one more each frame of the
    // shot's flight), and the step added to an age below its last cell stays in 32 bits.
    RangeRule(P_A1_TRAIL_STEP, 1, StepBelow(16 << 16)),
    AnyRule(P_A1_TRAIL_HARM), // only compared
    AnyRule(P_A2_WAIT),
    AnyRule(P_A2_BEAM),
    AtLeastRule(P_A2_AIM, 0),
    AnyRule(P_A2_END_TIMER),
    // The helix leaves the boss and is culled only at a full twist, after a step of the old length and one
    // of the new, its strands standing a step from it: steps of either sign up to kHelixStepMost keep them
    // all in 32 bits (0 holds the helix in place until a bomb or the stage clear). Its phase, taken back
    // to 0 at each twist, stays in 32 bits with the spin added; a spin of 0 never twists it on, one below 0
    // would run the phase out of 32 bits. The moment the late spin starts is only compared.
    RangeRule(P_HELIX_FIRST_STEP, -kHelixStepMost, kHelixStepMost),
    RangeRule(P_HELIX_STEP, -kHelixStepMost, kHelixStepMost),
    RangeRule(P_HELIX_SPIN, 0, StepBelow(2048)),
    AnyRule(P_HELIX_SPIN_FRAME),
    RangeRule(P_HELIX_LATE_SPIN, 0, StepBelow(2048)),
    {P_ORB_TRAIL_LAYER, PARAM_COUNT, TASK_LAYER_LIMIT - 1}, // leaves room for the layer above it
    UnreadRule(53),
    // The strands stand where they were left: their life and harm are only compared with their age (a
    // life never met keeps one until a bomb or the stage clear).
    AnyRule(P_STRAND_LIFE),
    AnyRule(P_STRAND_HARM),
    RangeRule(P_ORB_SHOT_SPEED, -kOrbShotStepMost, kOrbShotStepMost),
    RangeRule(P_ORB_TRAIL_ANIM, 1, StepBelow(16 << 16)), // as the first shot's trail
    {P_ORB_TRAIL_PERIOD, PARAM_PERIOD}, // divides the shot's age
    AnyRule(P_A2_SPRAY),
    AnyRule(P_A2_LAST),
    AnyRule(P_A3_FIRST),
    AnyRule(P_A3_END_TIMER),
    AnyRule(P_A3_PERIOD),
    UnreadRule(64),
    AnyRule(P_A3_END),
    // The ring grows uncut in place until it is full, then is culled a full radius beyond the screen: its
    // radii of either sign reach as far as one culled step from there carries (below 0 the bullets stand
    // opposite). A growth below 1 would never fill it (and below 0 take the radius out of 32 bits).
    RangeRule(P_RING_RADIUS, -kRingReachMost, kRingReachMost),
    RangeRule(P_RING_GROWTH, 1, StepBelow(kRingReachMost + 1)),
    RangeRule(P_RING_FULL, -kRingReachMost, kRingReachMost),
    TurnStepRule(P_RING_SPIN),
    {P_RING_BULLETS, PARAM_COUNT, kRingBulletsMost}, // each is drawn and tested every frame
    AnyRule(P_RING_GAP),                             // i gaps reckoned in 64 bits, the angle wrapped
    StepRule(P_RING_SPEED),
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_PAIR_PERIOD),
    AtLeastRule(P_A4_AIM, 0),
    AnyRule(P_A4_LAST),
    // The blades are not culled: they rise and spread for frames these bound, at most a screen away, where
    // their turn about the boss stays in 32 bits (the rise, the spread and their frames share that reach).
    // The ends of the spread and the fire phases and the firing moments are only compared (their products
    // in 64 bits): one never met keeps the blade standing until a bomb or the stage clear. The turn is the
    // half width of a clamp, never negative (0 waits for an exact aim).
    RangeRule(P_BLADE_RISE, -(2 << 16), 2 << 16),
    RangeRule(P_BLADE_SPREAD, 0, 1 << 16),
    RangeRule(P_BLADE_SPREAD_FRAMES, 0, 240),
    AnyRule(P_BLADE_SPREAD_PHASE),
    AtLeastRule(P_BLADE_TURN, 0),
    AnyRule(P_BLADE_FIRE_GAP),
    AnyRule(P_BLADE_REMOVE),
    RangeRule(P_BLADE_RISE_FRAMES, 0, 120),
    // The flashes stand where they were left: their life and the laser's moment are only compared with
    // their frame, and their animation is reckoned in 64 bits, its cell held inside the set.
    AnyRule(P_FLASH_LIFE),
    AnyRule(P_FLASH_LASER),
    AnyRule(P_FLASH_ANIM),
    AnyRule(P_FLASH_LOOP),
    RangeRule(P_LASER_SPEED, -kLaserStepMost, kLaserStepMost),
    // The turning age and the trail's life are only compared; a pause counts down from its value once, and
    // a laser whose pause leaves it short of 0 stands (its trail growing) until a bomb or the stage clear.
    AnyRule(P_LASER_TURN_AGE),
    {P_LASER_TURN_CHANCE, PARAM_RANDOM}, // a draw bound
    RangeRule(P_LASER_PAUSE, INT32_MIN + 1, INT32_MAX),
    AnyRule(P_LASER_TRAIL_LIFE),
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
    {P_A8_SIZE_LIMIT, PARAM_COUNT, GROW_SIZES << 16}, // the size counter stays below it
    RangeRule(P_A8_SIZE_STEP, 0, StepBelow(GROW_SIZES << 16)), // a shrinking size never stops
    UnreadRule(107),
    AnyRule(P_A6_WAIT),
    AtLeastRule(P_A6_AIM, 0),
    AnyRule(P_A6_MISSILE),
    AnyRule(P_A6_END_TIMER),
    AnyRule(P_A6_END),
    UnreadRule(113),
    // An exhaust puff's flight wraps, so it flies at any speed while it fades: a step below 1 would never
    // fade it (nor would a bomb), and the step added to an age below its last cell stays in 32 bits.
    RangeRule(P_EXHAUST_EARLY, 1, StepBelow(20 << 16)),
    RangeRule(P_EXHAUST_LATE, 1, StepBelow(20 << 16)),
    AnyRule(P_EXHAUST_SWITCH), // only compared with the age
    UnreadRule(P_M_DRIFT - 1 + kMissileB),
};
// clang-format on

// The unit's own rules, then missile A's and missile B's.
constexpr auto kRules = [] {
    std::array<ParamRule, std::size(kOwnRules) + 2 * std::size(kMissileRules)> rules{};
    size_t n = 0;
    for (const ParamRule& rule : kOwnRules) {
        rules[n++] = rule;
    }
    for (const int32_t offset : {0, kMissileB}) {
        for (ParamRule rule : kMissileRules) {
            rule.mIndex += offset;
            rules[n++] = rule;
        }
    }
    return rules;
}();
const ParamSpec kParams{P_FIELDS, kRules.data(), static_cast<int>(kRules.size())};

} // namespace

BOSS_UNIT_HOOKS(kUnitRow, kResources, kParams, CBoss)

bool IsSecondHalf() {
    const StageRecord* record = GetStageRecord(vlt::mStageId);
    return record && record->mEx == 1;
}

} // namespace vt020
