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

// What the reading code needs of the block. Positions, radii, speeds, turns, spins and animation ages are
// 32-bit sums and products that wrap, as the coordinates they move do, so they take every value: a mover
// that is never culled goes on wrapping, a step of 0 stands (a trail or a puff that never fades stays until
// the stage's clear, the task list's room bounding how many pile up), a negative one runs backwards. The
// attacks' waits, moments, end-timer frames and periods are only compared with a frame or read by their
// remainder (a period of 0 never comes, a negative one on the multiples of its size), so they take every
// value: a moment that never comes leaves the attack to the boss's attack ceiling. Aim limits and the arm's
// turn back to rest are the half widths of a clamp, so they are never negative (0 waits for an exact aim).
// Cells drawn from a counter are checked against their set where they are drawn, or kept among the set's
// cells by the bounds beside their rules.
// The ring's bullets, each drawn and tested every frame of every ring.
constexpr int32_t kRingBulletsMost = 64;
// A step added to a counter kept below limit by a remainder or a cap stays in 32 bits, so that it never
// wraps to a negative remainder that names no cell.
constexpr int32_t StepBelow(int32_t limit) {
    return INT32_MAX - limit + 1;
}

// One missile's rules; missile B's fields are missile A's at kMissileB further on. Its flight and the puffs'
// wrap, its speed's sums are reckoned in 64 bits and held to its top and homing speeds. The moments and
// periods are only compared with the missile's frame (a period of 0 never comes): one that never comes keeps
// the missile standing or circling until a bomb or the stage clear.
constexpr ParamRule kMissileRules[] = {
    AnyRule(P_M_DRIFT),         AnyRule(P_M_DRIFT_SPEED),   AnyRule(P_M_IGNITION),
    AnyRule(P_M_IGNITION_PUFF), AnyRule(P_M_FLIGHT_PUFF),   AnyRule(P_M_ACCEL),
    AnyRule(P_M_TOP_SPEED),     AnyRule(P_M_DECEL),         AnyRule(P_M_HOMING_SPEED),
    AnyRule(P_M_TOLERANCE), // the turn off course and its damping in 64 bits, the angle wrapped
    AnyRule(P_M_REAIM),         AnyRule(P_M_HOMING_FRAMES), AnyRule(P_M_DAMPING),
    AnyRule(P_M_LOW_PUFF), // held to the top speed
    UnreadRule(P_M_ACCEL + 1),
};

// clang-format off
constexpr ParamRule kOwnRules[] = {
    AnyRule(P_ATTACK_MASK),
    RangeRule(P_MINIONS, INT32_MIN, MINION_CAPACITY), // the boss's minion arrays (0 or below: none)
    // The arm is never culled: it wraps. A return faster than twice the distance it is caught within, or a
    // distance of 0 or below, steps over the boss for ever: the arm flies on until the stage's clear.
    AnyRule(P_ARM_DISTANCE),
    AnyRule(P_ARM_SPIN),
    UnreadRule(4),
    AnyRule(P_ARM_FLIGHT),
    AnyRule(P_ARM_FLIGHT_SPEED),
    AnyRule(P_ARM_RETURN_SPEED),
    AnyRule(P_ARM_CATCH),
    AnyRule(P_ARM_WANDER_SPEED),
    AnyRule(P_ARM_JITTER), // read by its remainder: 0 never turns the wandering arm
    AnyRule(P_ARM_RECALL_WAIT), // 0 and below: a recall leaves the arm wandering
    AnyRule(P_ORB_RADIUS),
    AnyRule(P_ORB_SPIN),
    AnyRule(P_ORB_CATCH_UP), // 0 or below never catches up: attack 2 waits for the ceiling
    {P_ORB_ANIM, PARAM_COUNT, 16 << 16}, // one wrap keeps the cell among the sixteen
    AnyRule(P_ORB_SHOT_SPREAD),
    AnyRule(P_ORB_START_RADIUS),
    AnyRule(P_ORB_GROWTH),
    {P_BODY_ANIM, PARAM_COUNT, 6 << 16}, // one wrap keeps the cell among the six
    AnyRule(P_IDLE_LIMIT),
    AtLeastRule(P_ARM_REST_TURN, 0),
    RangeRule(P_MINION_ANIM, 0, StepBelow(8 << 16)), // a negative remainder names no cell
    UnreadRule(23),
    {P_MINION_FACING, PARAM_COUNT, 12}, // the facing offset keeps the cell among the 24
    AnyRule(P_MINION_SPEED),
    AnyRule(P_MINION_SHOT_SPEED),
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
    AnyRule(P_A1_SPEED),
    AnyRule(P_A1_BOUNCE), // only compared with the age: a young shot bounces until the stage clear erases it
    // The trail fades where it was left: a step of 0 keeps it until the stage's clear (or an erase), one
    // below 0 until its age wraps past its last cell.
    AnyRule(P_A1_TRAIL_STEP),
    AnyRule(P_A1_TRAIL_HARM), // only compared
    AnyRule(P_A2_WAIT),
    AnyRule(P_A2_BEAM),
    AtLeastRule(P_A2_AIM, 0),
    AnyRule(P_A2_END_TIMER),
    // The helix leaves the boss and is culled only at a full twist (a step of 0 holds it in place until a
    // bomb or the stage clear); a spin of 0 never twists it on, one below 0 only once its phase wraps. The
    // moment the late spin starts is only compared.
    AnyRule(P_HELIX_FIRST_STEP),
    AnyRule(P_HELIX_STEP),
    AnyRule(P_HELIX_SPIN),
    AnyRule(P_HELIX_SPIN_FRAME),
    AnyRule(P_HELIX_LATE_SPIN),
    {P_ORB_TRAIL_LAYER, PARAM_COUNT, TASK_LAYER_LIMIT - 1}, // leaves room for the layer above it
    UnreadRule(53),
    // The strands stand where they were left: their life and harm are only compared with their age (a
    // life never met keeps one until a bomb or the stage clear).
    AnyRule(P_STRAND_LIFE),
    AnyRule(P_STRAND_HARM),
    AnyRule(P_ORB_SHOT_SPEED),
    AnyRule(P_ORB_TRAIL_ANIM),
    AnyRule(P_ORB_TRAIL_PERIOD), // read by its remainder: 0 leaves no trail
    AnyRule(P_A2_SPRAY),
    AnyRule(P_A2_LAST),
    AnyRule(P_A3_FIRST),
    AnyRule(P_A3_END_TIMER),
    AnyRule(P_A3_PERIOD),
    UnreadRule(64),
    AnyRule(P_A3_END),
    // The ring grows uncut in place until it is full, then is culled a full radius beyond the screen (below
    // 0 the bullets stand opposite). A growth of 0 never fills it: it stands until an erase or the stage's
    // clear; one below 0 fills it once the radius wraps.
    AnyRule(P_RING_RADIUS),
    AnyRule(P_RING_GROWTH),
    AnyRule(P_RING_FULL),
    AnyRule(P_RING_SPIN),
    {P_RING_BULLETS, PARAM_COUNT, kRingBulletsMost}, // each is drawn and tested every frame
    AnyRule(P_RING_GAP),                             // i gaps reckoned in 64 bits, the angle wrapped
    AnyRule(P_RING_SPEED),
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_PAIR_PERIOD),
    AtLeastRule(P_A4_AIM, 0),
    AnyRule(P_A4_LAST),
    // The blades are not culled: they rise, spread and turn about the boss on wrapping coordinates. The
    // ends of the spread and the fire phases and the firing moments are only compared (their products in 64
    // bits): one never met keeps the blade standing until a bomb or the stage clear. The turn is the half
    // width of a clamp, never negative (0 waits for an exact aim).
    AnyRule(P_BLADE_RISE),
    AnyRule(P_BLADE_SPREAD),
    AnyRule(P_BLADE_SPREAD_FRAMES),
    AnyRule(P_BLADE_SPREAD_PHASE),
    AtLeastRule(P_BLADE_TURN, 0),
    AnyRule(P_BLADE_FIRE_GAP),
    AnyRule(P_BLADE_REMOVE),
    AnyRule(P_BLADE_RISE_FRAMES),
    // The flashes stand where they were left: their life and the laser's moment are only compared with
    // their frame, and their animation is reckoned in 64 bits, its cell held inside the set.
    AnyRule(P_FLASH_LIFE),
    AnyRule(P_FLASH_LASER),
    AnyRule(P_FLASH_ANIM),
    AnyRule(P_FLASH_LOOP),
    AnyRule(P_LASER_SPEED),
    // The turning age and the trail's life are only compared; a pause counts down from its value once, and
    // a laser whose pause leaves it short of 0 stands (its trail growing) until a bomb or the stage clear.
    AnyRule(P_LASER_TURN_AGE),
    {P_LASER_TURN_CHANCE, PARAM_RANDOM}, // a draw bound
    AnyRule(P_LASER_PAUSE),
    AnyRule(P_LASER_TRAIL_LIFE),
    AnyRule(P_A5_WAIT),
    AnyRule(P_A5_CHARGE),
    AtLeastRule(P_A5_AIM, 0),
    AnyRule(P_A5_FIRE),
    AnyRule(P_A5_END_TIMER),
    AnyRule(P_A5_END),
    AnyRule(P_BIG_SHOT_SPEED),
    AnyRule(P_A8_PERIOD),
    AnyRule(P_A8_SPEED),
    AnyRule(P_A8_TOP_SPEED),
    AnyRule(P_A8_SIZE_LIMIT), // the size drawn is held among the sizes
    AnyRule(P_A8_SIZE_STEP),
    UnreadRule(107),
    AnyRule(P_A6_WAIT),
    AtLeastRule(P_A6_AIM, 0),
    AnyRule(P_A6_MISSILE),
    AnyRule(P_A6_END_TIMER),
    AnyRule(P_A6_END),
    UnreadRule(113),
    // An exhaust puff's flight wraps, so it flies at any speed while it fades: a step of 0 keeps it until the
    // stage's clear, one below 0 until its age wraps past its last cell.
    AnyRule(P_EXHAUST_EARLY),
    AnyRule(P_EXHAUST_LATE),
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
