#include "bosses/vt120.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt120_attacks.h"
#include "bosses/vt120_unit.h"

namespace vt120 {

namespace {

const int kSounds[] = {SE_INTRO, SE_BEAM, SE_VOLLEY, SE_MISSILE_BURST};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_0_ENTRY.mOffset, PLANE_1_ENTRY.mOffset,
                                             PLANE_2_ENTRY.mOffset, PLANE_3_ENTRY.mOffset,
                                             PLANE_4_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set                  plane    cells cols  x0   y0    w    h  hit         hitX hitY hitW hitH hot     masks: on x0 y0   stepX stepY cols first stacked
    {&mTurretSprites,       PLANE_0,   1,  1,    0, 288, 128, 128, HIT_SQUARE,   0,   0,  0,  0, 64, 64},
    {&mTreadSpritesA,       PLANE_0,  12,  8,    0,   0,  80,  96, HIT_NONE,     0,   0,  0,  0, 80, 32},
    {&mTreadSpritesB,       PLANE_0,  12,  8,    0,   0,  80,  96, HIT_NONE,     0,   0,  0,  0,  0, 32, 0,  0,   0,  0,  0,  0,  12},
    {&mBarrelSprites,       PLANE_0,   1,  1,  128, 288, 160,  64, HIT_NONE,     0,   0,  0,  0, 80, 80},
    {&mRotateBuffer,        PLANE_0,   1,  1,  288, 288, 192, 192, HIT_NONE,     0,   0,  0,  0, 96, 96},
    {&mMinionSprites,       PLANE_1,  32, 10,    0,   0,  64,  64, HIT_SQUARE, 128,   0,  0,  0, 32, 32},
    {&mShotBSprites,        PLANE_3,  32, 10,    0,   0,  64,  64, HIT_NONE,     0,   0,  0,  0, 32, 32},
    {&mShotBMasks,          PLANE_3,  32,  1,    0,   0,  32,  32, HIT_RECT,     0,   0, 32, 32, 16, 16, 1,  0, 352,  0,  0, 16,   0,  1},
    {&mShotASprites,        PLANE_3,  32, 10,    0,   0,  64,  64, HIT_NONE,     0,   0,  0,  0, 32, 32, 0,  0,   0,  0,  0,  0,  32},
    {&mShotAMasks,          PLANE_3,  32,  1,    0,   0,  32,  32, HIT_RECT,     0,   0, 32, 32, 16, 16, 1,  0, 416,  0,  0, 16,   0,  1},
    {&mFanShotSprites,      PLANE_2,  32, 16,    0, 240,  32,  32, HIT_SQUARE,   0, 128,  0,  0, 16, 16},
    {&mBeamSprites,         PLANE_2,   9,  1,  520,   8,  32,  32, HIT_SQUARE, 136,  72,  0,  0, 16, 16},
    {&mBeamSegment,         PLANE_2,   1,  1,  432, 304,  32,  32, HIT_NONE,     0,   0,  0,  0, 16, 16},
    {&mMuzzleFlashSprites,  PLANE_2,   9,  9,    0, 304,  32,  32, HIT_NONE,     0,   0,  0,  0, 16, 16},
    {&mVolleyShotSprites,   PLANE_2,  32, 32,    0, 336,  16,  16, HIT_SQUARE,  16, 160,  0,  0,  8,  8},
    {&mRingSprites,         PLANE_2, 480, 32,    0,   0,  16,  16, HIT_SQUARE,  32, 128,  0,  0,  8,  8},
    {&mBlastSprites,        PLANE_1,   8,  6,    0, 256,  96,  96, HIT_SQUARE, 288,   0,  0,  0, 48, 48},
    {&mMissileSprites,      PLANE_3,  14, 14,    0, 448,  32,  32, HIT_SQUARE, 256,   0,  0,  0, 16, 16},
    {&mShellSprites,        PLANE_4,  64, 10,    0,   0,  64,  64, HIT_NONE,     0,   0,  0,  0, 32, 32},
    {&mShellMasks,          PLANE_4,  64, 10,   16,  16,  32,  32, HIT_RECT,     0,   0, 32, 32, 16, 16, 1,  0, 224, 64, 64, 16},
    {&mPelletSprites,       PLANE_2,  13, 13,    0, 416,  16,  16, HIT_SQUARE,  48, 128,  0,  0,  8,  8},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt120", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block: the divisors and the periods of counters that would run away
// below 1, and the steps without which a beam, a ring, a mark, a puff or a missile would never end. While the
// tank drives on during an attack, each frame it waits at a wall to turn holds off the boss's ceiling by a
// frame, so that only the attack can free the boss: the lengths of those attacks (and the end timer of the
// beams, through which it drives on) stay well below the ceiling, and the turret must turn back onto the hull
// (a step of at least 1). The other waits, lengths and firing windows, the periods of counters that start
// again at 0 and the end timers take any value: one that never comes holds the attack until the ceiling frees
// the boss. Every shot is culled once it leaves its box, so it takes any step that the cull leaves in 32 bits
// (0 keeps it where it is, a negative step sends it backwards). A blast's frame is reckoned in 64 bits. The
// rest is held where the code needs it: ageing and fading steps that must end a mark, a puff or a ring and
// whose sums stay in 32 bits, tread and turn steps that are negated and wrapped, and offsets that keep the
// muzzles and pods within the surroundings where a culled shot's step stays in 32 bits.
inline constexpr int32_t FRAMES_MAX = 1200;
// A muzzle or pod lies ahead of and beside the tank on the field: two offsets of this many pixels put it
// less than 1,408 pixels from the field, inside the 2,048 within which a culled shot's step stays in 32 bits.
inline constexpr int32_t OFFSET_MAX = 985;
// A ring circles its muzzle at twice its radius at most: that much from a muzzle in the surroundings stays
// inside the 32,767 pixels a 16.16 position holds.
inline constexpr int32_t RING_RADIUS_MAX = (32767 - 2048) / 2;
// An angle step added to a heading or orbit of 0 .. 4095 (and taken from it) before it is wrapped.
inline constexpr int32_t ANGLE_STEP_MAX = INT32_MAX - 4095;
// An age step added to an age below cells whole cells stays in 32 bits; below 1 the thing would never end.
constexpr ParamRule EndingAgeRule(int index, int32_t cells) {
    return RangeRule(index, 1, INT32_MAX - (cells << 16) + 1);
}

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    {P_IDLE_LIMIT, PARAM_ANY},
    // Tread steps are added in 64 bits and wrapped; the pivot step is negated for the other tread.
    RangeRule(P_PIVOT_STEP, -INT32_MAX, INT32_MAX),
    RangeRule(P_TREAD_STEP, -INT32_MAX, INT32_MAX),
    RangeRule(P_OUTER_TREAD, -INT32_MAX, INT32_MAX),
    // Within the surroundings, where the shots fired from them are culled (the side is also negated).
    {P_MUZZLE_SIDE_A, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    {P_MUZZLE_SIDE_B, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    {P_MUZZLE_FORWARD, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    AnyRule(P_A1_WAIT),
    AnyRule(P_A1_VOLLEY_PERIOD),
    AnyRule(P_A1_LEAST_FIRING),
    AnyRule(P_A1_AFTER_TURN),
    AnyRule(P_A1_END_TIMER),
    RangeRule(P_A1_SPREAD, -ANGLE_STEP_MAX, ANGLE_STEP_MAX), // added to and taken from the heading
    StepRule(P_A1_SHOT_SPEED),
    // The orbit step turns the rings either way (0: they stand); the pairs' timing takes it as at least 1.
    RangeRule(P_RING_ORBIT, -ANGLE_STEP_MAX, ANGLE_STEP_MAX),
    RangeRule(P_RING_RADIUS, -RING_RADIUS_MAX, RING_RADIUS_MAX), // below 0 the ring circles the other side
    // A fading ring steps by half the fade step, at least 1, or it would never end; below the end, so that
    // a ring taking its first fade step still draws a cell of its set.
    RangeRule(P_RING_FADE, 2, RING_FADE_END - 1),
    AnyRule(P_A2_WAIT),
    {P_A2_LENGTH, PARAM_RANGE, 1, FRAMES_MAX}, // the tank drives on meanwhile
    AnyRule(P_A2_BEAM_PERIOD),                 // a pair on each multiple of either sign; 0 fires none
    AnyRule(P_A2_FIRING),
    // At least the hull's own turn step: the beams end only once the turret is back on the hull, and a
    // slower turret falls behind a wandering hull for good.
    AtLeastRule(P_A2_TURRET_TURN, 1), // below 1 the turret would never come back while the tank drives
    AnyRule(P_A2_FAN_PERIOD),
    RangeRule(P_A2_END_TIMER, INT32_MIN, FRAMES_MAX), // the tank still drives on meanwhile
    StepRule(P_A2_SHOT_SPEED),
    // A beam widens until 9 cells, holds and narrows below 0: below 1 it would never end, and the step
    // added to a width below 9 cells stays in 32 bits.
    EndingAgeRule(P_BEAM_WIDTH_STEP, 9),
    // The warning and hold are compared with a count from 0 (0: at once); below 0 the beam would never end
    // and its count would run out of 32 bits.
    AtLeastRule(P_BEAM_HOLD, 0),
    // Walked in 64 bits, a negative step back from the muzzle; a step of 0 would walk its points for ever.
    NotZeroRule(P_BEAM_STEP),
    AtLeastRule(P_BEAM_WARNING, 0),
    AnyRule(P_A4_WAIT),
    {P_A4_LENGTH, PARAM_RANGE, 1, FRAMES_MAX}, // the tank drives on meanwhile
    AnyRule(P_A4_FIRING),
    AnyRule(P_A4_END_TIMER),
    AtLeastRule(P_A4_SHELL_PERIOD, 1),  // a counter that runs away below 1
    AtLeastRule(P_A4_PELLET_PERIOD, 1), // a counter that runs away below 1
    // The pods' offsets, like the muzzles': their shells are culled shots.
    {P_A4_POD_SIDE_A, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    {P_A4_POD_SIDE_B, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    {P_A4_POD_FORWARD_A, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    {P_A4_POD_FORWARD_B, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    StepRule(P_SHELL_SPEED),
    StepRule(P_PELLET_SPEED),
    EndingAgeRule(P_PELLET_MARK_AGE, 13),
    // A count that starts again at 0 once it meets the period: below 1 it would never, and a standing
    // pellet's count would run out of 32 bits.
    AtLeastRule(P_PELLET_MARK_PERIOD, 1),
    AnyRule(P_A8_WAIT),
    {P_A8_LENGTH, PARAM_RANGE, 1, FRAMES_MAX}, // the tank drives on meanwhile
    AnyRule(P_A8_FIRING),
    AnyRule(P_A8_END_TIMER),
    AtLeastRule(P_A8_SHELL_PERIOD, 1),   // a counter that runs away below 1
    AtLeastRule(P_A8_MISSILE_PERIOD, 1), // a counter that runs away below 1
    {P_A8_POD_SIDE_A, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    {P_A8_POD_SIDE_B, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    {P_A8_POD_FORWARD_A, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    {P_A8_POD_FORWARD_B, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},
    StepRule(P_MISSILE_SPEED),
    AnyRule(P_SMOKE_PERIOD), // the count is never INT32_MIN, so any remainder is defined (0: no smoke)
    // The distance flown, below the range, plus one culled step stays in 32 bits (0 or below: it bursts at
    // once).
    RangeRule(P_MISSILE_RANGE, INT32_MIN, (2048 << 16) + 1),
    EndingAgeRule(P_SMOKE_AGE, 14),
    // A blast's frame is reckoned in 64 bits: any growth, wrap and step. One that never grows to 8 cells
    // stands (and hurts) until a bomb or the stage clear; a life of 0 or below ends it once it has grown.
    AnyRule(P_BLAST_GROW),
    AnyRule(P_BLAST_WRAP),
    AnyRule(P_BLAST_STEP),
    AnyRule(P_BLAST_LIFE),
    AnyRule(P_A16_WAIT),
    AnyRule(P_A16_PAUSE),
    AnyRule(P_A16_FIRING),
    AnyRule(P_A16_VOLLEY_PERIOD),
    AnyRule(P_A16_END_TIMER),
    StepRule(P_A16_SHOT_A_SPEED),
    StepRule(P_A16_SHOT_B_SPEED),
    // Fields no code of the unit reads: held at 0.
    UnreadRule(1),
    UnreadRule(11),
    UnreadRule(16),
    UnreadRule(17),
    UnreadRule(68),
    UnreadRule(70),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

// What Load keeps besides the table.
void AfterLoad() {
    gaMuzzle[0] = gaMuzzle[1] = POINT{};
    mVolleyActive = 0;
    mIntroSound = 0;
}

} // namespace

BOSS_UNIT_HOOKS_THEN(UNIT_ROW, kResources, kParams, CBoss, AfterLoad)

} // namespace vt120
