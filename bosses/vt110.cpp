#include "bosses/vt110.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt110_attacks.h"
#include "bosses/vt110_unit.h"

namespace vt110 {

namespace {

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set             plane   cells cols  x0   y0   w    h  hit            hitX hitY  hw  hh  hot      masks
    {&mBossSet,       PLANE_A, 16,   6,    0,   0,  96, 128, HIT_SYMMETRIC,   0,   0,  0,  0, 48, 64},
    {&mMinionSet,     PLANE_B, 16,   8,    0,   0,  64,  64, HIT_SYMMETRIC,  96,   0,  0,  0, 32, 32},
    {&mSatelliteSet,  PLANE_B, 16,  16,    0, 400,  32,  32, HIT_SQUARE,    256,   0,  0,  0, 16, 16},
    {&mArrowSetA,     PLANE_B, 32,  16,    0, 128,  32,  32, HIT_RECT,        0,   0, 32, 32, 16, 16, 1, 0, 128},
    {&mArrowSetB,     PLANE_B, 32,  16,    0, 192,  32,  32, HIT_RECT,        0,   0, 32, 32, 16, 16, 1, 0, 192},
    {&mSmallShotSet,  PLANE_B, 24,  12,    0, 272,  16,  16, HIT_SQUARE,    176,  16,  0,  0,  8,  8},
    {&mRingShotSet,   PLANE_B,  8,   8,  512,  16,  16,  16, HIT_SQUARE,    160,  16,  0,  0,  8,  8},
    {&mOrbShotSet,    PLANE_B, 12,  12,    0, 304,  32,  32, HIT_SQUARE,    192,   0,  0,  0, 16, 16},
    {&mRainSet,       PLANE_B,  2,   2,    0, 368,  32,  32, HIT_SQUARE,    224,   0,  0,  0, 16, 16},
    {&mSparkSetSmall, PLANE_B, 16,  16,  256, 256,   8,   8, HIT_NONE,        0,   0,  0,  0,  4,  4},
    {&mSparkSetLarge, PLANE_B,  8,   8,  384, 256,  16,  16, HIT_NONE,        0,   0,  0,  0,  8,  8},
};
// clang-format on

const UnitResources kResources{
    "vt110",       nullptr, 0,           PALETTE_ENTRY, MASK_ENTRY,
    kPlaneOffsets, mPlanes, PLANE_COUNT, kSets,         static_cast<int>(std::size(kSets))};

// What the reading code needs of the block: the afterimages' period, which a count wraps at, the random
// bounds, animation steps that keep every phase inside its cells, counts of shots per volley it loops over,
// and a stream speed above the 7 pixels that each ring of attack 16 carries outward, without which its
// firing loop would not end. Frame counts and windows that are only compared with the attack's frame (their
// ends in 64 bits), the periods of the timing tests (0 never comes), the fan count, the minions'
// shot count and the end timers take any value: one never met holds the attack until the boss's ceiling
// frees the boss, and the stage clear ends it. The shots are culled once they leave their box, so they take
// any step the cull leaves in 32 bits (0 keeps a shot where it is, a negative step sends it backwards).
// Every other field is held in a range, each for the reason beside it.

// The satellites are never culled and attack 1's fans leave from them: at either sign, a radius stays
// within the field's surroundings (2,048 pixels of the boss), where the shots' flights are reckoned from;
// the radii's difference, and the steps attack 1 sums to it, stay in 32 bits.
inline constexpr int32_t RADIUS_MOST = 2048 << 16;
// A volley is made within one frame, each shot drawing from the stream: more than the play list's 4,096
// tasks can hold would add nothing but draws, and a count of billions would hold the game for minutes.
inline constexpr int32_t VOLLEY_MOST = 4096;
// The most a drop's speed is drawn away from the mean.
inline constexpr int32_t RAIN_SPREAD_MAX = 1 << 29;

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    {P_BOSS_ANIM, PARAM_COUNT, ANIM_CELLS << 16}, // one wrap keeps the cell inside the set
    {P_IDLE_LIMIT, PARAM_ANY},
    // Attack 1 divides its swings by the spin (at a spin of 1 they take up to 5,119 and 2,050 frames); the
    // spin only ever takes 2,048 back from the orbit's angle, so a spin below 0 or above the half turn
    // would run the angle out of 32 bits.
    {P_ORBIT_SPIN, PARAM_RANGE, 1, ORBIT_TURN},
    RangeRule(P_ORBIT_RADIUS, -RADIUS_MOST, RADIUS_MOST), // below 0 each satellite stands opposite
    AtLeastRule(P_AFTERIMAGE_PERIOD, 1),                  // the count's loop: of any length from 1
    // An afterimage ages by its step until its last cell: 0 or below would keep it for ever; the step added
    // to any age below the last cell stays in 32 bits.
    RangeRule(P_AFTERIMAGE_ANIM, 1, INT32_MAX - (AFTERIMAGE_CELLS << 16) + 1),
    {P_MINION_ANIM, PARAM_COUNT, ANIM_CELLS << 16}, // one wrap keeps the cell inside the set
    AnyRule(P_MINION_SHOTS),                        // its last shot's time in 64 bits; 0 or below fires none
    AnyRule(P_MINION_SHOT_GAP),                     // the divisor of the shot times; below 1 they fire none
    StepRule(P_MINION_SHOT_SPEED),
    {P_MINION_SHOT_ANIM, PARAM_COUNT, SHOT_CELLS << 16}, // one wrap keeps the cell inside the set
    AnyRule(P_A1_END_TIMER),
    RangeRule(P_A1_RADIUS, -RADIUS_MOST, RADIUS_MOST), // as the orbit's radius
    // Only compared with the frame: a firing never met keeps the satellites standing and firing until the
    // stage clear, while the ceiling frees the boss.
    AnyRule(P_A1_LENGTH),
    AnyRule(P_A1_RING_AFTER),
    AnyRule(P_A1_RING_PERIOD),
    AnyRule(P_A1_FAN_PERIOD),
    StepRule(P_A1_RING_SPEED),
    {P_A1_RING_ANIM, PARAM_COUNT, RING_CELLS << 16}, // one wrap keeps the cell inside the set
    StepRule(P_A1_FAN_SPEED),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_START),
    AnyRule(P_A2_LENGTH),
    AnyRule(P_A2_PERIOD),
    RangeRule(P_A2_DROPS, INT32_MIN, VOLLEY_MOST), // 0 or below: none
    // A drop falls at the mean speed give or take the spread (a spread of at least 1: twice it bounds a
    // draw); one that comes out negative rises and leaves at once. Its speed, and its first step from
    // above the field or its last from the bottom, stay in 32 bits.
    RangeRule(P_A2_SPEED, INT32_MIN + (16 << 16) + RAIN_SPREAD_MAX,
              INT32_MAX - (496 << 16) - RAIN_SPREAD_MAX),
    RangeRule(P_A2_SPEED_SPREAD, 1, RAIN_SPREAD_MAX),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_START),
    AnyRule(P_A4_LENGTH),
    AnyRule(P_A4_PERIOD),
    RangeRule(P_A4_SHOTS, INT32_MIN, VOLLEY_MOST), // 0 or below: none
    StepRule(P_A4_SPEED),
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A8_START),
    AnyRule(P_A8_PERIOD),
    AnyRule(P_A8_LENGTH),
    StepRule(P_A8_SPEED),
    {P_A8_ANIM, PARAM_COUNT, SHOT_CELLS << 16}, // one wrap keeps the cell inside the set
    AnyRule(P_A16_END_TIMER),
    AnyRule(P_A16_START),
    AnyRule(P_A16_LENGTH),
    AnyRule(P_A16_PERIOD),
    AnyRule(P_A16_SPREAD_AFTER),
    // The streams' spread, its widest and its step: widened in 64 bits up to the widest, the angles about
    // the aim wrapped; a negative spread swaps the streams' sides, a negative step closes them.
    AnyRule(P_A16_SPREAD),
    AnyRule(P_A16_SPREAD_MAX),
    AnyRule(P_A16_SPREAD_STEP),
    // Above the 7 pixels a ring carries outward, or the firing loop would not end; a firing's first ring
    // stands as far out as the speed, within the surroundings where the culled shots' steps stay in 32 bits.
    RangeRule(P_A16_SPEED, 0x70001, 2048 << 16),
    AnyRule(P_A16_CHIP_SPEED),        // the chip wraps its steps and leaves the field at any speed
    AtLeastRule(P_A16_CHIP_RANGE, 1), // a random bound; the chip's angle about the shot's wraps
    AnyRule(P_A16_BURST),
    AnyRule(P_A32_END_TIMER),
    AnyRule(P_A32_WAIT),
    AnyRule(P_A32_FAN_PERIOD),
    AnyRule(P_A32_FANS), // a count never met fires fans until the stage clear
    AnyRule(P_A32_PAUSE),
    AnyRule(P_A32_VOLLEY_LENGTH),
    AnyRule(P_A32_VOLLEY_PERIOD),
    AnyRule(P_A32_SINGLE_LENGTH),
    AnyRule(P_A32_SINGLE_PERIOD),
    AnyRule(P_A32_ORB_PERIOD),
    AnyRule(P_A32_ORB_LENGTH),
    StepRule(P_A32_FAN_SPEED),
    {P_A32_FAN_ANIM, PARAM_COUNT, SHOT_CELLS << 16}, // one wrap keeps the cell inside the set
    StepRule(P_A32_ORB_SPEED),
    {P_A32_ORB_ANIM, PARAM_COUNT, SHOT_CELLS << 16}, // one wrap keeps the cell inside the set
    AnyRule(P_A64_END_TIMER),
    AnyRule(P_A64_START),
    AnyRule(P_A64_VOLLEY_START),
    AnyRule(P_A64_LENGTH),
    AnyRule(P_A64_RING_PERIOD),
    AnyRule(P_A64_VOLLEY_PERIOD),
    StepRule(P_A64_SPEED),
    // Fields no code of the unit reads: held at 0.
    UnreadRule(2),
    UnreadRule(66),
    UnreadRule(67),
    UnreadRule(68),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt110
