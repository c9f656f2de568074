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

// The most path points a tail of bit 8 drops or pops in a frame (more than its path holds ends it at once).
inline constexpr int32_t TAIL_STEP_LIMIT = 4096;

// What the reading code needs of the block: the periods it divides by and takes remainders of, the counts
// it keeps arrays of, animation steps that stay inside their cells, age steps whose sums stay in 32 bits,
// and the layers it adds tasks at. Frame counts that are only compared with an attack's frame, and end
// timers, take any value: one that never comes holds the attack until the boss's ceiling frees the boss
// (0 acts on the attack's first frame). Frames during which a mover flies without a cull, the speeds of
// such movers, and the radii and rates of the rings are held in ranges whose sums and products stay in
// 32 bits; a culled mover's step only keeps one step from the field's surroundings in 32 bits.
inline constexpr int32_t FRAMES_MAX = 1200;
inline constexpr int32_t SPEED_MAX = 16 << 16;
inline constexpr int32_t LEAVING_SPEED = 1 << 16; // the least speed of a mover that lives until it leaves
inline constexpr int32_t TURN_MAX = 2048;
// An angle step added to an angle of 0 .. 4095 (or taken from it) before it is wrapped.
inline constexpr int32_t ANGLE_STEP_MAX = INT32_MAX - 4095;
// The fly-out's largest step: ring B's arms, that start within 200 pixels, stop within 800 + step pixels
// of a centre on the field, inside the 32,767 pixels a 16.16 position holds.
inline constexpr int32_t FLY_STEP_MAX = 32767 - 640 - 800;

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    RangeRule(P_MINIONS, INT32_MIN, MINION_CAPACITY), // 0 or below: none
    {P_BOSS_ANIM, PARAM_COUNT, BOSS_ANIM_LOOP - 1},
    {P_IDLE_LIMIT, PARAM_ANY},
    {P_MINION_ANIM, PARAM_COUNT, MINION_ANIM_LOOP - 1},
    AnyRule(P_A1_LAST),
    AnyRule(P_A1_END_TIMER),
    {P_A1_LOOP_SPEED, PARAM_RANGE, 0, SPEED_MAX},
    StepRule(P_A1_FREE_SPEED),
    AtLeastRule(P_A1_FREE_TURN, 0), // the bounds of std::clamp
    AgeStepRule(P_A1_MINE_AGE, 16),
    AnyRule(P_A1_MINE_HARM),
    AnyRule(P_A2_LAST),
    AnyRule(P_A2_PERIOD),
    AnyRule(P_A2_END_TIMER),
    // The emitter brakes to the low speed, speeds up past the fast one and flies on at the top speed
    // until it leaves. A brake below 1 would hold it in its first phase for ever (0: it never slows; below
    // 0 its speed grows each frame until it runs out of 32 bits), and so would a speed-up below 1 in its
    // second; the speed-up is added twice in a frame past the fast speed, so twice it stays in 32 bits.
    {P_A2_START_SPEED, PARAM_RANGE, 0, SPEED_MAX},
    AtLeastRule(P_A2_BRAKE, 1),
    RangeRule(P_A2_ACCEL, 1, (INT32_MAX - SPEED_MAX) / 2),
    {P_A2_LOW_SPEED, PARAM_RANGE, 0, SPEED_MAX},
    {P_A2_FAST_SPEED, PARAM_RANGE, 0, SPEED_MAX},
    RangeRule(P_A2_TOP_SPEED, INT32_MIN, SPEED_MAX), // below 0 it flies back out
    // Turn limits clamp a turn of half a turn at most, and are negated: from 0 up.
    AtLeastRule(P_A2_TURN_SLOW, 0),
    AtLeastRule(P_A2_TURN, 1),
    AtLeastRule(P_A2_AIM_PERIOD, 1),
    AgeStepRule(P_A2_MINE_AGE, 16),
    AnyRule(P_A2_MINE_HARM),
    AnyRule(P_A4_CHARGE),
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_LAST),
    AnyRule(P_A4_PERIOD),
    StepRule(P_A4_SPEED),
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A8_PERIOD),
    // The attack ends on its last tail, number tails - 1 (0 or below: tails come until the ceiling).
    RangeRule(P_A8_TAILS, INT32_MIN + 1, INT32_MAX),
    {P_A8_SPEED, PARAM_RANGE, 0, SPEED_MAX},
    {P_A8_PULL, PARAM_RANGE, 1, TAIL_STEP_LIMIT},
    {P_A8_POP, PARAM_RANGE, 1, TAIL_STEP_LIMIT},
    {P_A8_MARK, PARAM_RANGE, 0, 1 << 16},
    AtLeastRule(P_A8_TURN, 0), // a turn limit, like the emitter's
    AtLeastRule(P_A8_AIM_PERIOD, 1),
    // A tail goes out for param[50] + 1 frames before it pulls back: a frame count like the others, so that
    // the last tail is home long before the boss's ceiling (its path then holds at most 1,202 points).
    {P_A8_OUT, PARAM_RANGE, 1, FRAMES_MAX},
    AnyRule(P_A16_LAST),
    AnyRule(P_A16_END_TIMER),
    AnyRule(P_A16_SECOND),
    AnyRule(P_A16_FIRST),
    {P_A16_HALF_SIDE, PARAM_RANGE, 0, 256},
    {P_A16_SPEED, PARAM_RANGE, LEAVING_SPEED, SPEED_MAX},
    AnyRule(P_A16_SPREAD),
    AnyRule(P_FLAME_HARM),
    AgeStepRule(P_FLAME_AGE, FLAME_AGES),
    AgeStepRule(P_SMOKE_AGE, SMOKE_AGES),
    AnyRule(P_A32_LAST),
    AnyRule(P_A32_PERIOD),
    {P_A32_END_TIMER, PARAM_RANGE, 1, FRAMES_MAX},
    StepRule(P_A32_SPEED), // a culled shot: 0 keeps it where it is, below 0 it flies backwards
    // The rings open as their phase passes both spans and a full turn; ring A then flies out to 800
    // pixels, and the end timer must start before it gets there: from 200 pixels at 5 a frame it takes
    // 120 frames.
    {P_A64_TURN, PARAM_RANGE, 8, 256},
    {P_A64_RADIUS_START, PARAM_RANGE, 0, 200},
    {P_A64_RADIUS_A, PARAM_RANGE, 0, 200},
    {P_A64_RADIUS_B, PARAM_RANGE, 0, 200},
    {P_A64_GROW_SPAN, PARAM_RANGE, 1, 4096},
    {P_A64_ARM_GAP, PARAM_RANGE, 0, 4096},
    AnyRule(P_A64_WAIT),
    {P_A64_RADIUS_SPAN, PARAM_RANGE, 1, 4096},
    AnyRule(P_A64_END_TIMER),
    {P_A64_STATE2, PARAM_RANGE, 1, FRAMES_MAX},
    {P_A64_SWAP, PARAM_RANGE, 1, FRAMES_MAX},
    {P_A64_STATE4, PARAM_RANGE, 1, FRAMES_MAX},
    AnyRule(P_A64_STATE5),
    // The fly-out: a spin added to a wrapped angle; ring A grows by minus the radius step's whole pixels a
    // frame until 800 and ring B shrinks as much, so that the farthest arm stays within 32 bits of the
    // field (a step of 0 or more never ends the fly-out: the rings stand or close until the stage ends,
    // and a closing ring would run out of 32 bits); the end timer's frame is only compared.
    RangeRule(P_A64_FLY_SPIN, INT32_MIN, INT32_MAX - 4095),
    RangeRule(P_A64_FLY_RADIUS, -(FLY_STEP_MAX << 16), (1 << 16) - 1),
    AnyRule(P_A64_END_FRAME),
    AnyRule(P_A64_CARRIER_PERIOD),
    // A carrier flies uncut for its travel frames: their product with its speed stays in 32 bits, and
    // below 1 the count from 1 never meets the travel and the carrier flies on for ever.
    {P_CARRIER_SPEED, PARAM_RANGE, 0, SPEED_MAX},
    AtLeastRule(P_CARRIER_STAY, 0), // compared with a count from 0 (0: it goes as it arrives; below 0 never)
    {P_CARRIER_TRAVEL, PARAM_RANGE, 1, FRAMES_MAX},
    {P_CHILD_ANIM, PARAM_COUNT, (CHILD_CELLS << 16) - 1},
    // A homed shot flies straight until its spread ends and is culled only once it has come back onto
    // the field: it must turn toward the marker long enough and fast enough.
    {P_CHILD_SPEED, PARAM_RANGE, LEAVING_SPEED, SPEED_MAX},
    {P_CHILD_CHIP_SPEED, PARAM_RANGE, 0, SPEED_MAX},
    {P_CHILD_SPREAD, PARAM_RANGE, 1, FRAMES_MAX},
    AtLeastRule(P_CHILD_AIM_PERIOD, 1),
    {P_CHILD_TURN, PARAM_RANGE, 8, TURN_MAX},
    {P_CHILD_AIM_FRAMES, PARAM_RANGE, 60, FRAMES_MAX},
    AnyRule(P_A128_WAIT),
    AnyRule(P_A128_FIRING),
    AnyRule(P_A128_END_TIMER),
    {P_CLUSTER_MOVE, PARAM_RANGE, 1, FRAMES_MAX},
    {P_CLUSTER_PAUSE, PARAM_RANGE, 1, FRAMES_MAX},
    AtLeastRule(P_A128_SOURCE_PERIOD, 1),
    {P_CLUSTER_LAYER, PARAM_LAYER},
    {P_CLUSTER_SPEED, PARAM_RANGE, 0, SPEED_MAX},
    {P_CLUSTER_LIFE, PARAM_RANGE, 1, FRAMES_MAX},
    AgeStepRule(P_A128_MINE_AGE, 12),
    AnyRule(P_A128_MINE_HARM),
    {P_BLOB_LAYER, PARAM_LAYER},
    {P_BLOB_ANIM, PARAM_COUNT, (BLOB_FRAMES << 16) - 1},
    AtLeastRule(P_A128_BLADE_PERIOD, 1),
    {P_BLADE_LAYER, PARAM_LAYER},
    {P_BLADE_SPEED, PARAM_RANGE, LEAVING_SPEED, SPEED_MAX},
    // A blade flies sideways without a cull for these frames: their product with its speed stays in 32 bits.
    {P_BLADE_SIDEWAYS, PARAM_RANGE, 1, FRAMES_MAX},
    RangeRule(P_BLADE_SPIN, -ANGLE_STEP_MAX, ANGLE_STEP_MAX),
    // Compared with a count from 0 (0: at once); below 0 the blades would stand for ever.
    AtLeastRule(P_BLADE_PAUSE, 0),
    AnyRule(P_SIDE_TURN_A), // the side blades' turn wraps in 32 unsigned bits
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
