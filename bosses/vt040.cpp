#include "bosses/vt040.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt040_unit.h"

namespace vt040 {

namespace {

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset,
                                             PLANE_B_ENTRY.mOffset,
                                             PLANE_C_ENTRY.mOffset,
                                             PLANE_D_ENTRY.mOffset,
                                             PLANE_E_ENTRY.mOffset,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0};

const int kSounds[] = {16, 17, 6, 23, 26};

// The beam's rotated piece: the table lays the set's cells in one row, and its last cell is moved to its
// own place once the set is built.
inline constexpr int BEAM_TURN_CELL = 10;
inline constexpr int BEAM_TURN_X = 0, BEAM_TURN_Y = 352;

// clang-format off
#define VT040_BURST(i) \
    {&mBurstSets[i], PLANE_D, 1, 1, ((i) % 8) * 80, ((i) / 8) * 80 + 192, 80, 80, HIT_SQUARE, ((i) % 8) * 80, ((i) / 8) * 80, 0, 0, 40, 40, 0, 0, 0, 0, 0, 0, 0, 0, 1}
#define VT040_PUFF(k) \
    {&mPuffSets[k], PLANE_E, 32, 16, 0, 64 * (k), 32, 32, HIT_SQUARE, 96, 288, 0, 0, 16, 16}
#define VT040_TURN(k) \
    {&mSerpentTurnSets[k], PLANE_G + (k), 48, 8, 0, 0, 80, 80, HIT_NONE, 0, 0, 0, 0, 40, 40}
const SpriteSetRow kSets[] = {
    // set              plane    cells cols  x0   y0    w    h   hit            hitX hitY       hot
    {&mHeadSet,        PLANE_A,  5,  5,    0,   0, 128, 128, HIT_SQUARE,      0,   0, 0, 0, 64, 64},
    {&mBodySet,        PLANE_A,  9,  9,    0, 128,  64,  64, HIT_SQUARE,      0, 128, 0, 0, 32, 32},
    {&mMinionSet,      PLANE_B,  2,  2,   64,  48,  64,  64, HIT_SYMMETRIC,  64, 128, 0, 0, 32, 32},
    {&mSatelliteSet,   PLANE_B,  2,  2,    0,  48,  32,  32, HIT_SYMMETRIC,   0, 192, 0, 0, 16, 16},
    {&mBlobSet,        PLANE_B, 512, 32,   0, 224,  16,  16, HIT_SQUARE,     64, 192, 0, 0,  8,  8},
    {&mFanShotSet,     PLANE_D, 32, 16,    0,   0,  32,  32, HIT_SQUARE,    128, 208, 0, 0, 16, 16},
    {&mFanEdgeShotSet, PLANE_D, 32, 16,    0,  64,  32,  32, HIT_SQUARE,    160, 208, 0, 0, 16, 16},
    {&mMinionShotSet,  PLANE_B,  3,  3,  256,   0,  16,  16, HIT_SQUARE,     96, 192, 0, 0,  8,  8},
    {&mWheelSourceSet, PLANE_C,  2,  2,    0,   0,  64,  96, HIT_NONE,        0,   0, 0, 0, 32, 48},
    {&mWheelSet,       PLANE_F, 30,  6,    0,   0,  96,  96, HIT_NONE,        0,   0, 0, 0, 48, 48},
    {&mWheelHitSet,    PLANE_C,  1,  1,    0,   0,  32,  32, HIT_SQUARE,     32, 224, 0, 0, 16, 16},
    {&mPairShotSet,    PLANE_B, 16, 16,    0,   0,  16,  16, HIT_SQUARE,     80, 192, 0, 0,  8,  8},
    {&mBeamChargeSet,  PLANE_C,  1,  1,    0, 192, 192, 160, HIT_NONE,        0,   0, 0, 0, 96, 80},
    {&mBeamOrbSet,     PLANE_C,  1,  1,  192, 192, 192, 192, HIT_SQUARE,    192,   0, 0, 0, 96, 96},
    {&mBeamSet,        PLANE_C, 11, 11,    0, 416,  64,  64, HIT_SQUARE,    128,   0, 0, 0, 32, 32},
    {&mSerpentHeadSet, PLANE_A,  2,  1,    8, 200, 112, 112, HIT_SQUARE,      8, 328, 0, 0, 56, 56},
    {&mSerpentBodySet, PLANE_A,  2,  1,  264, 200,  80,  80, HIT_SQUARE,    264, 328, 0, 0, 40, 40},
    {&mSerpentTailSet, PLANE_A,  2,  1,  136, 200, 112, 112, HIT_SQUARE,    136, 328, 0, 0, 56, 56},
    VT040_TURN(0), VT040_TURN(1), VT040_TURN(2), VT040_TURN(3),
    {&mOptionSet,      PLANE_B,  8,  8,    0, 144,  48,  48, HIT_SQUARE,     96, 240, 0, 0, 24, 24},
    {&mWarpShotSet,    PLANE_B, 13, 13,    0, 112,  32,  32, HIT_SQUARE,     96, 208, 0, 0, 16, 16},
    {&mRingShotSet,    PLANE_B,  4,  4,    0,  80,  16,  16, HIT_SQUARE,    112, 192, 0, 0,  8,  8},
    {&mBurstShotSet,   PLANE_D, 32, 16,    0, 128,  32,  32, HIT_SQUARE,    192, 208, 0, 0, 16, 16},
    VT040_BURST(0), VT040_BURST(1), VT040_BURST(2), VT040_BURST(3), VT040_BURST(4), VT040_BURST(5),
    VT040_BURST(6), VT040_BURST(7), VT040_BURST(8), VT040_BURST(9), VT040_BURST(10), VT040_BURST(11),
    VT040_BURST(12), VT040_BURST(13), VT040_BURST(14), VT040_BURST(15), VT040_BURST(16), VT040_BURST(17),
    VT040_BURST(18),
    {&mSegmentSet,     PLANE_C,  8,  8,  128,   0,  64,  64, HIT_SQUARE,    128, 128, 0, 0, 32, 32},
    VT040_PUFF(0), VT040_PUFF(1), VT040_PUFF(2), VT040_PUFF(3), VT040_PUFF(4),
};
#undef VT040_BURST
#undef VT040_PUFF
#undef VT040_TURN

const UnitResources kResources =
    UnitResourceTable("vt040", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets, MASK2_ENTRY);
// clang-format on

// What the reading code needs of the block. Counts stay within their arrays. Looping animation steps take
// every value: the loop step keeps the accumulator inside its cells whatever the step, backward too. A step
// toward an end is never negative, and 0 leaves the blob, warp shot, burst or puff as it is until the stage
// ends or a bomb takes it. Frame fields are only compared with a frame (their sums and products in 64 bits),
// periods by their remainder (0 never comes) and turn steps through TurnHeading, which holds a negative one
// at 0: all of these take every value, and a moment that never comes leaves the attack to the boss's attack
// ceiling. The segments' stagger divides; the options' turn limit is the half width of a clamp. Positions,
// radii, speeds and their changes are 32-bit sums and products that wrap, as the coordinates they move do,
// so they take every value: a shot's step of 0 stands, a negative one flies backwards, and what nothing culls
// flies on until the stage's clear.
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    RangeRule(P_MINIONS, INT32_MIN, MINION_CAPACITY), // the boss's minion arrays (0 or below: none)
    AnyRule(P_HEAD_ANIM),
    AnyRule(P_BODY_ANIM),
    AnyRule(P_IDLE_LIMIT),
    AnyRule(P_SATELLITE_SPIN),
    AnyRule(P_SATELLITE_RADIUS),
    AnyRule(P_MINION_SHOT_SPEED),
    AnyRule(P_MINION_SHOT_ANIM),
    AnyRule(P_PAIR_LAST),
    AnyRule(P_PAIR_PERIOD),
    AnyRule(P_PAIR_FIRST),
    AnyRule(P_PAIR_SHOT_SPEED),
    AnyRule(P_A0_LAST),
    AnyRule(P_A0_FIRST),
    AnyRule(P_A0_PERIOD),
    AnyRule(P_A0_END),
    AnyRule(P_FAN_SHOT_SPEED),
    AnyRule(P_A1_LAST),
    AnyRule(P_A1_FIRST),
    AnyRule(P_A1_PERIOD),
    AnyRule(P_A1_END),
    AnyRule(P_WHEEL_SPEED),
    AnyRule(P_A2_LAST),
    AnyRule(P_A2_FIRE),
    AnyRule(P_A2_END),
    AnyRule(P_EMITTER_SPEED),
    AtLeastRule(P_BLOB_ANIM, 0), // a step toward its end: below 0 it draws before its first cell
    AnyRule(P_BLOB_HARMLESS),
    AnyRule(P_A3_BEAM),
    AnyRule(P_A3_END),
    AnyRule(P_A3_AIM),
    AnyRule(P_A3_TURN),
    AnyRule(P_A3_WIDEN),
    AnyRule(P_A3_CHARGE),
    AnyRule(P_A5_SPARKS),
    AnyRule(P_A5_SECOND),
    AnyRule(P_A5_TURN),
    AnyRule(P_A5_BACK),
    AnyRule(P_A5_LAST),
    // The pieces' ring entries are the head's entry and multiples of the spacing taken round the ring by
    // its mask, which keeps any sum inside the ring (a spacing past the ring, or below 0, wraps round it).
    AnyRule(P_SERPENT_SPACING),
    // Nothing culls a serpent until it flies off: it homes on a wrapping coordinate (a homing never ended
    // keeps it until the stage's clear).
    AnyRule(P_SERPENT_SPEED),
    AnyRule(P_SERPENT_HOMING),
    AnyRule(P_SERPENT_TURN),
    AnyRule(P_SERPENT_REAIM),
    AnyRule(P_OPTION_FRAME),
    AnyRule(P_OPTION_FRAME_1),
    AnyRule(P_OPTION_FRAME_2),
    AnyRule(P_OPTION_FRAME_3),
    AnyRule(P_OPTION_FRAME_4),
    // Nothing culls an option: it flies on a wrapping coordinate, and one that never comes back to its slot
    // flies on until the stage's clear.
    AnyRule(P_OPTION_TOP_SPEED),
    AnyRule(P_OPTION_LOW_SPEED),
    AnyRule(P_OPTION_BRAKE),
    AnyRule(P_OPTION_ACCEL),
    AtLeastRule(P_OPTION_TURN, 0), // the half width of a clamp: below 0 the ends cross
    AnyRule(P_OPTION_ANIM),
    AnyRule(P_A6_WAIT),
    AnyRule(P_A6_LENGTH),
    AnyRule(P_A6_END),
    AnyRule(P_A6_RING_PERIOD),
    AnyRule(P_A6_WARP_PERIOD),
    AnyRule(P_HOLD_PERIOD),
    AnyRule(P_WARP_SPEED),
    AtLeastRule(P_WARP_ANIM, 0), // a step toward its end: below 0 it draws before its first cell
    AnyRule(P_RING_SHOT_SPEED),
    AnyRule(P_RING_SHOT_ANIM),
    AnyRule(P_BURST_SPEED),
    AnyRule(P_BURST_KEEP),
    AnyRule(P_BURST_RANGE),
    AnyRule(P_BURST_SLOWEST),
    AtLeastRule(P_BURST_ANIM, 0), // a step toward its end: below 0 it draws before its first cell
    AtLeastRule(P_A4_STAGGER, 1), // divides
    AnyRule(P_A4_CHARGE),
    // A segment that hunts for ever or never finds its way home is freed with the boss by its attack
    // ceiling: it takes its place on the body again.
    AnyRule(P_A4_HUNT),
    AnyRule(P_A4_ANIM),
    AnyRule(P_A4_START_SPEED),
    AnyRule(P_A4_LAUNCH),
    AnyRule(P_A4_REAIM),
    AnyRule(P_A4_HUNT_TURN),
    AnyRule(P_A4_RETURN_TURN),
    AnyRule(P_A4_TOP_SPEED),
    AnyRule(P_A4_LOW_SPEED),
    AnyRule(P_A4_BRAKE),
    AnyRule(P_A4_ACCEL),
    AtLeastRule(P_PUFF_ANIM, 0), // a step toward its end: below 0 it draws before its first cell
    AnyRule(P_PUFF_HURTS),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

// Moves a built set's cell without touching its hot spot or hit rectangle.
void MoveCell(SpriteSet& set, int cell, int x, int y, int hotX, int hotY) {
    const RECT hit = set.HitRect();
    const RECT& old = set.Cell(cell);
    set.SetCell(cell, x, y, old.right - old.left, old.bottom - old.top);
    set.SetHotSpot(hotX, hotY);
    set.SetHitRect(hit.left, hit.top, hit.right - hit.left, hit.bottom - hit.top);
}

// What Load sets up beyond the table: the beam's turned piece in its place, and the wheel pictures and
// serpents of a new stage.
void AfterLoad() {
    if (mBeamSet) {
        MoveCell(*mBeamSet, BEAM_TURN_CELL, BEAM_TURN_X, BEAM_TURN_Y, 32, 32);
    }
    mWheelCellBase = 0;
    mSerpentFlags = 0;
}

} // namespace

BOSS_UNIT_HOOKS_THEN(UNIT_ROW, kResources, kParams, CBoss, AfterLoad)

} // namespace vt040
