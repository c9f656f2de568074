#include "bosses/vt090.h"

#include <iterator>

#include "bosses/boss_frame.h"
#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt090_attacks.h"
#include "bosses/vt090_unit.h"

namespace vt090 {

namespace {

const int kSounds[] = {SE_BLOCKS, SE_FAN, SE_SMOKE_WAVE, SE_FLAME_WAVE};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_0_ENTRY.mOffset, PLANE_1_ENTRY.mOffset,
                                             PLANE_2_ENTRY.mOffset, PLANE_3_ENTRY.mOffset,
                                             PLANE_4_ENTRY.mOffset};

// The flames: ten cells along the top of the plane, then two columns of two below them.
const POINT kFlameCells[FLAME_AGES] = {
    {0, 0},   {64, 0},  {128, 0}, {192, 0}, {256, 0}, {320, 0}, {384, 0},
    {448, 0}, {512, 0}, {576, 0}, {0, 64},  {64, 64}, {0, 128}, {64, 128},
};

// clang-format off
const SpriteSetRow kSets[] = {
    // set               plane    cells cols  x0   y0    w    h   hit           hitX hitY  hitW hitH  hot
    {&mBossSprites,     PLANE_0,  10,  5,    0,   0,  96,  96, HIT_SYMMETRIC,   0,   0,  0,  0,  48,  48},
    {&mMinionSprites,   PLANE_1,  16,  8,  128,  64,  64,  64, HIT_SYMMETRIC,   0,  96,  0,  0,  32,  32},
    {&mMineSprites1,    PLANE_2, 512, 32,    0, 224,  16,  16, HIT_SQUARE,     32, 160,  0,  0,   8,   8},
    {&mMineSprites2,    PLANE_1, 512, 32,    0, 224,  16,  16, HIT_SQUARE,     32, 160,  0,  0,   8,   8},
    {&mDotSprites,      PLANE_1,   1,  1,    0, 208,  16,  16, HIT_SQUARE,     16, 160,  0,  0,   8,   8},
    {&mHeadSprites,     PLANE_1,   1,  1,   16, 192,  32,  32, HIT_SQUARE,      0, 176,  0,  0,  16,  16},
    {&mBlockSprites,    PLANE_3,   2,  2,    0,   0, 256, 256, HIT_SQUARE,     96,   0,  0,  0, 128, 128},
    {&mFlameSprites,    PLANE_1,  14,  1,    0,   0,  64,  64, HIT_SQUARE,      0, 208,  0,  0,  32,  32,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kFlameCells},
    {&mFanShotSprites,  PLANE_1,   1,  1,    0, 192,  16,  16, HIT_SQUARE,      0, 160,  0,  0,   8,   8},
    {&mArmSprites,      PLANE_4,  32,  8,    0,   0,  64,  64, HIT_NONE,        0,   0,  0,  0,  32,  32},
    // The masks are cut from the mask picture where the cells lie in the plane, 64 pixels apart.
    {&mArmMaskSprites,  PLANE_4,  32,  8,  160, 256,  32,  32, HIT_RECT,        0,   0, 32, 32,  16,  16,
     1, 160, 256, 64, 64, 0, 0, 0, 0, 64, 64},
    {&mChildSprites,    PLANE_1,  14, 14,   48, 192,  16,  16, HIT_SQUARE,     48, 160,  0,  0,   8,   8},
    {&mSmokeSprites,    PLANE_2,   7,  7,    0,   0,  64,  64, HIT_NONE,        0,   0,  0,  0,  32,  32},
    {&mMineSprites128,  PLANE_0, 384, 32,    0, 288,  16,  16, HIT_SQUARE,     32, 160,  0,  0,   8,   8},
    // The blob's frames, each with a hit square of its own.
    {&mBlobSprites[0],  PLANE_0,   1,  1,    0, 256,  32,  32, HIT_SQUARE,    352,  96,  0,  0,  16,  16},
    {&mBlobSprites[1],  PLANE_0,   1,  1,   32, 256,  32,  32, HIT_SQUARE,    384,  96,  0,  0,  16,  16},
    {&mBlobSprites[2],  PLANE_0,   1,  1,   64, 256,  32,  32, HIT_SQUARE,    416,  96,  0,  0,  16,  16},
    {&mBlobSprites[3],  PLANE_0,   1,  1,   96, 256,  32,  32, HIT_SQUARE,    448,  96,  0,  0,  16,  16},
    {&mBlobSprites[4],  PLANE_0,   1,  1,  128, 256,  32,  32, HIT_SQUARE,    480,  96,  0,  0,  16,  16},
    {&mBlobSprites[5],  PLANE_0,   1,  1,  160, 256,  32,  32, HIT_SQUARE,    512,  96,  0,  0,  16,  16},
    {&mBlobSprites[6],  PLANE_0,   1,  1,  192, 256,  32,  32, HIT_SQUARE,    544,  96,  0,  0,  16,  16},
    {&mBlobSprites[7],  PLANE_0,   1,  1,  224, 256,  32,  32, HIT_SQUARE,    576,  96,  0,  0,  16,  16},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt090", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block: the periods it divides by and takes remainders of, the counts
// it keeps arrays of, animation steps that stay inside their cells, and the layers it adds tasks at. Age
// steps take any value: an age that passes its last row, or wraps below 0, ends its mover. Frame counts that
// are only compared with an attack's or a mover's frame, and end timers, take any value: one that never comes
// holds the attack until the boss's ceiling frees the boss, or the mover until a bomb or the stage's clear
// erases it (0 acts on the first frame). The movers' positions and speeds, the rings' radii and phases and
// the tails' mark sums wrap in 32 bits as the game's sums do, so that speeds, radii and spans of any value
// and sign are defined.

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    // 0 or below: none; more than the boss's minion array holds would index past it.
    RangeRule(P_MINIONS, INT32_MIN, MINION_CAPACITY),
    AnyRule(P_BOSS_ANIM), // the accumulator stays inside its loop
    {P_IDLE_LIMIT, PARAM_ANY},
    AnyRule(P_MINION_ANIM), // likewise
    AnyRule(P_A1_LAST),
    AnyRule(P_A1_END_TIMER),
    AnyRule(P_A1_LOOP_SPEED), // below 0 the loop runs backwards, mirrored through its launch point
    AnyRule(P_A1_FREE_SPEED),
    AtLeastRule(P_A1_FREE_TURN, 0), // the bounds of std::clamp
    AnyRule(P_A1_MINE_AGE),
    AnyRule(P_A1_MINE_HARM),
    AnyRule(P_A2_LAST),
    AnyRule(P_A2_PERIOD),
    AnyRule(P_A2_END_TIMER),
    // The emitter brakes to the low speed, speeds up past the fast one and flies on at the top speed until
    // it leaves (only the last phase culls). Its speed and its position wrap: a brake or a speed-up of 0, or
    // a speed its phase never passes, keeps it in that phase, never culled, until a bomb or the stage's clear
    // erases it; one below 0 runs the speed away until it wraps past the phase's end.
    AnyRule(P_A2_START_SPEED),
    AnyRule(P_A2_BRAKE),
    AnyRule(P_A2_ACCEL),
    AnyRule(P_A2_LOW_SPEED),
    AnyRule(P_A2_FAST_SPEED),
    AnyRule(P_A2_TOP_SPEED), // below 0 it flies back out
    // Turn limits clamp a turn of half a turn at most, and are negated: from 0 up (0: it flies straight).
    AtLeastRule(P_A2_TURN_SLOW, 0),
    AtLeastRule(P_A2_TURN, 0),
    // The count toward the next aim drops by the period once it reaches it: below 1 the emitter aims once,
    // as it starts, and never again.
    AnyRule(P_A2_AIM_PERIOD),
    AnyRule(P_A2_MINE_AGE),
    AnyRule(P_A2_MINE_HARM),
    AnyRule(P_A4_CHARGE),
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_LAST),
    AnyRule(P_A4_PERIOD),
    AnyRule(P_A4_SPEED), // 0 keeps a block at the boss, below 0 it flies backwards
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A8_PERIOD),
    // The attack ends on its last tail, number tails - 1 (0 or below: tails come until the ceiling).
    AnyRule(P_A8_TAILS),
    AnyRule(P_A8_SPEED),
    // Points dropped from the path's end: below 0 the head would be read past the path.
    AtLeastRule(P_A8_PULL, 0),
    AnyRule(P_A8_POP),         // 0 or below: an erased tail pops nothing and stays
    AnyRule(P_A8_MARK),        // a plain sum: 1.0 or more marks every point, 0 or below none, until it wraps
    AtLeastRule(P_A8_TURN, 0), // a turn limit, like the emitter's
    AnyRule(P_A8_AIM_PERIOD),  // a count dropped by it, like the emitter's (below 1: aims once)
    AnyRule(P_A8_OUT),         // the path grows as the tail goes out; below 0 it never pulls back
    AnyRule(P_A16_LAST),
    AnyRule(P_A16_END_TIMER),
    AnyRule(P_A16_SECOND),
    AnyRule(P_A16_FIRST),
    AnyRule(P_A16_HALF_SIDE), // 0: all four corners start at the boss
    AnyRule(P_A16_SPEED),     // 0: the square stands until erased; below 0 it flies backwards
    AnyRule(P_A16_SPREAD),
    AnyRule(P_FLAME_HARM),
    AnyRule(P_FLAME_AGE),
    AnyRule(P_SMOKE_AGE),
    AnyRule(P_A32_LAST),
    AnyRule(P_A32_PERIOD),
    AnyRule(P_A32_END_TIMER),
    AnyRule(P_A32_SPEED), // a culled shot: 0 keeps it where it is, below 0 it flies backwards
    // The rings: at a turn of 0 no arm ever grows, and the attack runs on (the boss's ceiling frees the boss)
    // until the clear; below 0 the phase runs back until it wraps round to the top, and the rings open.
    AnyRule(P_A64_TURN),
    AnyRule(P_A64_RADIUS_START),
    AnyRule(P_A64_RADIUS_A),
    AnyRule(P_A64_RADIUS_B),
    AnyRule(P_A64_GROW_SPAN), // divides only a phase between 0 and itself
    AnyRule(P_A64_ARM_GAP),
    AnyRule(P_A64_WAIT),
    NotZeroRule(P_A64_RADIUS_SPAN), // divides the phase of every grown arm
    AnyRule(P_A64_END_TIMER),
    AnyRule(P_A64_STATE2),
    NotZeroRule(P_A64_SWAP), // divides the swap's frame (below 0: one frame of swap)
    AnyRule(P_A64_STATE4),
    AnyRule(P_A64_STATE5),
    AnyRule(P_A64_FLY_SPIN), // added to an angle in 32 unsigned bits
    // The fly-out: ring A grows by minus the step's whole pixels a frame until 800 (0 or more: the rings
    // stay until the clear, or until ring A's shrinking radius wraps round 32 bits); the end timer's frame
    // is only compared.
    AnyRule(P_A64_FLY_RADIUS),
    AnyRule(P_A64_END_FRAME),
    AnyRule(P_A64_CARRIER_PERIOD),
    AnyRule(P_CARRIER_SPEED),
    AnyRule(P_CARRIER_STAY),   // compared with a count from 0 (0: it goes as it arrives; below 0 never)
    AnyRule(P_CARRIER_TRAVEL), // below 1 it never stops, and its shots ride it until erased
    AnyRule(P_CHILD_ANIM),     // like the boss's
    // A homed shot is culled once it has come back onto the field and left it again: one that never comes
    // back flies on until erased.
    AnyRule(P_CHILD_SPEED),
    AnyRule(P_CHILD_CHIP_SPEED),     // its chip and blast wrap their positions and die of age
    AnyRule(P_CHILD_SPREAD),         // 0 or below: it never homes
    NotZeroRule(P_CHILD_AIM_PERIOD), // a divisor
    AtLeastRule(P_CHILD_TURN, 0),    // a turn limit (0: it flies straight)
    AnyRule(P_CHILD_AIM_FRAMES),     // 0 or below: it never aims again
    AnyRule(P_A128_WAIT),
    AnyRule(P_A128_FIRING),
    AnyRule(P_A128_END_TIMER),
    // A cluster's place in its cycle is the launch frame's remainder of move + pause (in 64 bits; a cycle of
    // 0 starts every cluster at the start of its move); a move or pause its count never meets goes on until
    // an erase.
    AnyRule(P_CLUSTER_MOVE),
    AnyRule(P_CLUSTER_PAUSE),
    // Frames between sources, a period whose quotient indexes the order of sources: 0 never comes (no source
    // fires), and below 0 its quotient names the boss on the first frame and none after.
    AnyRule(P_A128_SOURCE_PERIOD),
    {P_CLUSTER_LAYER, PARAM_LAYER},
    AnyRule(P_CLUSTER_SPEED),
    AnyRule(P_CLUSTER_LIFE), // below 0: it goes at its first new aim
    AnyRule(P_A128_MINE_AGE),
    AnyRule(P_A128_MINE_HARM),
    {P_BLOB_LAYER, PARAM_LAYER},
    AnyRule(P_BLOB_ANIM),             // its frame is read masked (below 0 it plays backwards)
    NotZeroRule(P_A128_BLADE_PERIOD), // a divisor
    {P_BLADE_LAYER, PARAM_LAYER},
    AnyRule(P_BLADE_SPEED),    // 0: the blades stand until erased; below 0 they fly backwards
    AnyRule(P_BLADE_SIDEWAYS), // below 0 the blade flies sideways until erased
    AnyRule(P_BLADE_SPIN),     // added to (or taken from) an angle in 32 unsigned bits
    AnyRule(P_BLADE_PAUSE),    // compared with a count from 0: 0 at once, below 0 never (until an erase)
    AnyRule(P_SIDE_TURN_A),    // the side blades' turn wraps in 32 unsigned bits
    AnyRule(P_SIDE_TURN_B),
    // Fields no code of the unit reads: held at 0.
    UnreadRule(7),
    UnreadRule(10),
    UnreadRule(28),
    UnreadRule(34),
    UnreadRule(35),
    UnreadRule(36),
    UnreadRule(37),
    UnreadRule(38),
    UnreadRule(39),
    UnreadRule(40),
    UnreadRule(95),
    UnreadRule(108),
    UnreadRule(109),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt090
