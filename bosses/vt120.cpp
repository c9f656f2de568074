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
// below 1, the steps without which a ring, a mark or a puff would never end, the cells of what ages inside
// their sets, and the turret's step, which must turn it back onto the hull (at least 1). Places, offsets,
// radii, steps and speeds wrap in 32 bits as the sums they are: a muzzle or pod set far out stands where
// its sum puts it, and every shot is culled once it leaves its box (0 keeps it where it is, a negative step
// sends it backwards). The waits, lengths and firing windows, the warnings and holds, the periods of
// counters that start again at 0 and the end timers take any value: one that never comes holds the attack
// until the ceiling frees the boss (a tank waiting at a wall holds off the ceiling a frame at a time, so it
// comes later, never not at all). A blast's frame is reckoned in 64 bits.

// An age step added to an age below cells whole cells: a step that wraps past INT32_MAX would draw a cell
// before the set; below 1 the thing would never end.
constexpr ParamRule EndingAgeRule(int index, int32_t cells) {
    return RangeRule(index, 1, INT32_MAX - (cells << 16) + 1);
}

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    {P_IDLE_LIMIT, PARAM_ANY},
    // Tread steps are added in 64 bits and kept inside the loop of cells; the pivot step is negated for the
    // other tread and doubled and halved by the sweep, wrapping.
    AnyRule(P_PIVOT_STEP),
    AnyRule(P_TREAD_STEP),
    AnyRule(P_OUTER_TREAD),
    AnyRule(P_MUZZLE_SIDE_A), // the side is negated for the other muzzle or pod, wrapping
    AnyRule(P_MUZZLE_SIDE_B),
    AnyRule(P_MUZZLE_FORWARD),
    AnyRule(P_A1_WAIT),
    AnyRule(P_A1_VOLLEY_PERIOD),
    AnyRule(P_A1_LEAST_FIRING),
    AnyRule(P_A1_AFTER_TURN),
    AnyRule(P_A1_END_TIMER),
    AnyRule(P_A1_SPREAD), // added to and taken from the heading, wrapping
    AnyRule(P_A1_SHOT_SPEED),
    // The orbit step turns the rings either way (0: they stand); the pairs' timing divides a constant by it
    // (at 0 timed as 1).
    AnyRule(P_RING_ORBIT),
    AnyRule(P_RING_RADIUS), // below 0 the ring circles the other side
    // A fading ring steps by half the fade step, at least 1, or it would never end; below the end, so that
    // a ring taking its first fade step still draws a cell of its set.
    RangeRule(P_RING_FADE, 2, RING_FADE_END - 1),
    AnyRule(P_A2_WAIT),
    AnyRule(P_A2_LENGTH),
    AnyRule(P_A2_BEAM_PERIOD), // a pair on each multiple of either sign; 0 fires none
    AnyRule(P_A2_FIRING),
    // At least the hull's own turn step: the beams end only once the turret is back on the hull, and a
    // slower turret falls behind a wandering hull for good.
    AtLeastRule(P_A2_TURRET_TURN, 1), // below 1 the turret would never come back while the tank drives
    AnyRule(P_A2_FAN_PERIOD),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_SHOT_SPEED),
    // A beam widens until 9 cells, holds and narrows below 0: below 1 it would never end, and a step that
    // wraps a width below 9 cells past INT32_MAX would draw a cell before the set.
    EndingAgeRule(P_BEAM_WIDTH_STEP, 9),
    // The warning and hold are compared with a count from 0 (0: at once); one never met holds the beam
    // (the standing beams' work is bounded by BEAM_WORK_MOST).
    AnyRule(P_BEAM_HOLD),
    // Walked in 64 bits, a negative step back from the muzzle; a step of 0 walks no point (the beam only
    // shows at its muzzles and never hurts).
    AnyRule(P_BEAM_STEP),
    AnyRule(P_BEAM_WARNING),
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_LENGTH),
    AnyRule(P_A4_FIRING),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_SHELL_PERIOD),  // counted to, and 0 or below never comes round
    AnyRule(P_A4_PELLET_PERIOD), // (as the shells')
    AnyRule(P_A4_POD_SIDE_A),    // the pods' offsets, like the muzzles'
    AnyRule(P_A4_POD_SIDE_B),
    AnyRule(P_A4_POD_FORWARD_A),
    AnyRule(P_A4_POD_FORWARD_B),
    AnyRule(P_SHELL_SPEED),
    AnyRule(P_PELLET_SPEED),
    EndingAgeRule(P_PELLET_MARK_AGE, 13),
    // A count that starts again at 0 once it meets the period: 0 or below marks none (and is not counted).
    AnyRule(P_PELLET_MARK_PERIOD),
    AnyRule(P_A8_WAIT),
    AnyRule(P_A8_LENGTH),
    AnyRule(P_A8_FIRING),
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A8_SHELL_PERIOD),   // (as bit 4's)
    AnyRule(P_A8_MISSILE_PERIOD), // (as bit 4's)
    AnyRule(P_A8_POD_SIDE_A),
    AnyRule(P_A8_POD_SIDE_B),
    AnyRule(P_A8_POD_FORWARD_A),
    AnyRule(P_A8_POD_FORWARD_B),
    AnyRule(P_MISSILE_SPEED),
    AnyRule(P_SMOKE_PERIOD),  // the count is never INT32_MIN, so any remainder is defined (0: no smoke)
    AnyRule(P_MISSILE_RANGE), // compared with the distance flown, which wraps (0 or below: it bursts at once)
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
    AnyRule(P_A16_SHOT_A_SPEED),
    AnyRule(P_A16_SHOT_B_SPEED),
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
