#include "bosses/vt10b.h"

#include <iterator>
#include <vector>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt10b_attacks.h"
#include "bosses/vt10b_unit.h"

namespace vt10b {

namespace {

const uint32_t kPlaneOffsets[PLANE_COUNT] = {
    PLANE_0_ENTRY.mOffset,
    PLANE_1_ENTRY.mOffset,
    PLANE_2_ENTRY.mOffset,
    PLANE_3_ENTRY.mOffset,
    0, // canvas: rotated figure parts
    0, // canvas: star trails and the largest figure part
    PLANE_6_ENTRY.mOffset,
    PLANE_7_ENTRY.mOffset,
};

const int kSounds[] = {SOUND_RAY, SOUND_LAUNCH, SOUND_BLAST, SOUND_BLAST_ECHO};

// clang-format off
const SpriteSetRow kFixedSets[] = {
    // set                      plane    cells cols  x0   y0    w    h   hit         hitX hitY       hot
    {&mBossSprites,             PLANE_0,   8,  8,    0,   0,  64,  64, HIT_SQUARE,    0,   0, 0, 0, 32, 32},
    {&mMinionSprites,           PLANE_0,   8,  8,    0,  64,  32,  32, HIT_SQUARE,   64,   0, 0, 0, 16, 16},
    {&mMinionShotSprites,       PLANE_0,  14, 14,    0,  96,  16,  16, HIT_SQUARE,  160,   0, 0, 0,  8,  8},
    {&mSparkleSprites[0],       PLANE_0,  16, 16,    0, 128,   8,   8, HIT_NONE,      0,   0, 0, 0,  4,  4},
    {&mSparkleSprites[1],       PLANE_0,  15, 15,  128, 128,   8,   8, HIT_NONE,      0,   0, 0, 0,  4,  4},
    {&mRingMemberSprites,       PLANE_1,  32, 13,    0,   0,  48,  48, HIT_NONE,      0,   0, 0, 0, 24, 24},
    {&mChargeSprites[0],        PLANE_1,  14, 14,  288,  96,  16,  16, HIT_SQUARE,   96,   0, 0, 0,  8,  8},
    {&mChargeSprites[1],        PLANE_1,  14, 14,  288, 112,  16,  16, HIT_SQUARE,   96,   0, 0, 0,  8,  8},
    {&mChargeSprites[2],        PLANE_1,  14, 14,  288, 128,  16,  16, HIT_SQUARE,   96,   0, 0, 0,  8,  8},
    {&mSegmentSprites[0],       PLANE_1, 384, 32,    0, 288,  16,  16, HIT_SQUARE,  144,   0, 0, 0,  8,  8},
    {&mSegmentSprites[1],       PLANE_2, 384, 32,    0,   0,  16,  16, HIT_SQUARE,  144,   0, 0, 0,  8,  8},
    {&mSegmentSprites[2],       PLANE_2, 384, 32,    0, 192,  16,  16, HIT_SQUARE,  144,   0, 0, 0,  8,  8},
    {&mArmSprites,              PLANE_1,  16, 16,    0, 144,  32,  32, HIT_NONE,      0,   0, 0, 0, 16, 16},
    {&mLaserSprites[0],         PLANE_0,  32, 32,    0, 144,  16,  16, HIT_SQUARE,  112,   0, 0, 0,  8,  8},
    {&mLaserSprites[1],         PLANE_0,  32, 32,    0, 160,  16,  16, HIT_SQUARE,  112,   0, 0, 0,  8,  8},
    {&mLaserSprites[2],         PLANE_0,  32, 32,    0, 176,  16,  16, HIT_SQUARE,  112,   0, 0, 0,  8,  8},
    {&mLaserSprites[3],         PLANE_0,  32, 32,    0, 192,  16,  16, HIT_SQUARE,  112,   0, 0, 0,  8,  8},
    {&mLaserSprites[4],         PLANE_0,  32, 32,    0, 208,  16,  16, HIT_SQUARE,  112,   0, 0, 0,  8,  8},
    {&mLaserSprites[5],         PLANE_0,  32, 32,    0, 224,  16,  16, HIT_SQUARE,  112,   0, 0, 0,  8,  8},
    {&mLaserSprites[6],         PLANE_0,  32, 32,    0, 240,  16,  16, HIT_SQUARE,  112,   0, 0, 0,  8,  8},
    {&mLaserSprites[7],         PLANE_0,  32, 32,    0, 256,  16,  16, HIT_SQUARE,  112,   0, 0, 0,  8,  8},
    {&mLaserSprites[8],         PLANE_0,  32, 32,    0, 272,  16,  16, HIT_SQUARE,  112,   0, 0, 0,  8,  8},
    {&mShortLaserSprites[0],    PLANE_6,  64, 16,    0,   0,  32,  32, HIT_NONE,      0,   0, 0, 0, 16, 16},
    {&mShortLaserSprites[1],    PLANE_6,  64, 16,    0, 128,  32,  32, HIT_NONE,      0,   0, 0, 0, 16, 16},
    {&mShortLaserSprites[2],    PLANE_6,  64, 16,    0, 256,  32,  32, HIT_NONE,      0,   0, 0, 0, 16, 16},
    {&mCrossShotSprites,        PLANE_1,   1,  1,  144, 176,  16,  16, HIT_SQUARE,  128,   0, 0, 0,  8,  8},
    {&mStarSprites,             PLANE_1,  11, 11,    8, 232,  48,  48, HIT_NONE,      0,   0, 0, 0, 24, 24},
    {&mStarFrameSprites,        PLANE_1,  10,  2,  544, 240,  48,  48, HIT_NONE,      0,   0, 0, 0, 24, 24},
    {&mTrailSprites[0],         PLANE_5,   1,  1,    0,   0, 144, 144, HIT_NONE,      0,   0, 0, 0, 72, 72},
    {&mTrailSprites[1],         PLANE_5,   1,  1,    0,   0, 144, 144, HIT_NONE,      0,   0, 0, 0, 72, 72},
    {&mTrailSprites[2],         PLANE_5,   1,  1,    0,   0, 144, 144, HIT_NONE,      0,   0, 0, 0, 72, 72},
    {&mTrailSprites[3],         PLANE_5,   1,  1,    0,   0, 144, 144, HIT_NONE,      0,   0, 0, 0, 72, 72},
    {&mTrailSprites[4],         PLANE_5,   1,  1,    0,   0, 144, 144, HIT_NONE,      0,   0, 0, 0, 72, 72},
    {&mStarShotSprites,         PLANE_1,   1,  1,    0, 192,  32,  32, HIT_SQUARE,  176,   0, 0, 0, 16, 16},
    {&mSplinterSprites,         PLANE_1,  16, 16,  160, 176,  16,  16, HIT_SQUARE,   96,  16, 0, 0,  8,  8},
    {&mMote16Sprites,           PLANE_1,  16, 16,  416, 176,   8,   8, HIT_NONE,      0,   0, 0, 0,  4,  4},
    {&mMote15Sprites,           PLANE_1,  15, 15,  512, 144,   8,   8, HIT_NONE,      0,   0, 0, 0,  4,  4},
    {&mMissileSprites,          PLANE_6,  32, 16,    0, 384,  32,  32, HIT_SQUARE,  208,   0, 0, 0, 16, 16},
    {&mPuffSprites,             PLANE_6,  16, 16,    0, 448,  16,  16, HIT_NONE,      0,   0, 0, 0,  8,  8},
    {&mWingPartSprites[0],      PLANE_3,   2,  2,    8,   8, 128,  48, HIT_NONE,      0,   0, 0, 0, 64, 24},
    {&mWingPartSprites[1],      PLANE_3,   2,  2,    8,  56, 144,  96, HIT_NONE,      0,   0, 0, 0, 72, 48},
    {&mWingPartSprites[2],      PLANE_3,   2,  2,    8, 152, 176,  80, HIT_NONE,      0,   0, 0, 0, 88, 40},
    {&mWingPartSprites[3],      PLANE_3,   2,  2,    8, 232, 144,  64, HIT_NONE,      0,   0, 0, 0, 72, 32},
    {&mWingPartSprites[4],      PLANE_3,   2,  2,  360,   8,  96, 224, HIT_NONE,      0,   0, 0, 0, 48, 112},
    {&mWingSprites[0],          PLANE_4,   2,  2,    0, 176, 128, 128, HIT_NONE,      0,   0, 0, 0, 64, 64},
    {&mWingSprites[1],          PLANE_4,   2,  2,  352,   0, 144, 144, HIT_NONE,      0,   0, 0, 0, 72, 72},
    {&mWingSprites[2],          PLANE_4,   2,  2,    0,   0, 176, 176, HIT_NONE,      0,   0, 0, 0, 88, 88},
    {&mWingSprites[3],          PLANE_4,   2,  2,  352, 144, 144, 144, HIT_NONE,      0,   0, 0, 0, 72, 72},
    {&mWingSprites[4],          PLANE_5,   2,  2,    0,   0, 224, 224, HIT_NONE,      0,   0, 0, 0, 112, 112},
    {&mFlash16Sprites,          PLANE_7,  16, 16,    0, 448,   8,   8, HIT_NONE,      0,   0, 0, 0,  4,  4},
    {&mFlash15Sprites,          PLANE_7,  15, 15,    0, 464,   8,   8, HIT_NONE,      0,   0, 0, 0,  4,  4},
    {&mPodSprites,              PLANE_3,   4,  4,    8, 304,  96,  96, HIT_NONE,      0,   0, 0, 0, 48, 48},
    {&mCoreSprites,             PLANE_3,   2,  2,    8, 400,  64,  64, HIT_NONE,      0,   0, 0, 0, 32, 32},
    {&mSpreadShotSprites[0],    PLANE_1,  32, 32,   32, 192,  16,  16, HIT_SQUARE,  240,   0, 0, 0,  8,  8},
    {&mSpreadShotSprites[1],    PLANE_1,  32, 32,   32, 208,  16,  16, HIT_SQUARE,  240,  16, 0, 0,  8,  8},
};
// clang-format on

// The fixed sets, then the 64 blast-arm frames: frame j of every arm hurts on the square of half side
// 16 - j about its hot spot.
std::vector<SpriteSetRow> AllSets() {
    std::vector<SpriteSetRow> sets(std::begin(kFixedSets), std::end(kFixedSets));
    for (int k = 0; k < BLAST_ARM_SETS; ++k) {
        const int j = k % 16;
        sets.push_back({&mBlastArmSprites[k], PLANE_7, 1, 1, (k % 10) * 64, (k / 10) * 64, 64, 64, HIT_RECT,
                        16 + j, 16 + j, 32 - 2 * j, 32 - 2 * j, 32, 32});
    }
    return sets;
}
const std::vector<SpriteSetRow> kSets = AllSets();

const UnitResources kResources =
    UnitResourceTable("vt10b", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block: layers the list has, the divisors and random bounds it uses
// (none 0), cell steps that keep a phase inside its cells, and a bolt target distance that leaves points in
// the field. The counts a loop throws in one frame and the moves and puffs of a bolt are held as the work
// of a frame where they are spent (THROWN_MOST, CBolt). Everything else takes any value: places, steps,
// speeds, radii and turns wrap in 32 bits as the game's arithmetic does, and waits, phase lengths, ages,
// fuses, end timers and sparkle intervals are only compared (one never met holds its thing until an erase,
// the boss's ceiling or the stage's clear). The rates' sums wrap too, each shedding at most one thing a
// frame (0 or below sheds none until its sum wraps round), and the puffs' and motes' lives and travels are
// summed in 64 bits.
inline constexpr int32_t CHARGE_CELLS = 14;
inline constexpr int32_t SEGMENT_FRAMES = 12;
inline constexpr int32_t ARM_CELLS = 16;
// A cell step of a thing that dies once its phase reaches cells whole cells: below 0 a cell before the
// first, so 0 up to what one step from below the end carries.
constexpr ParamRule CellStepRule(int index, int32_t cells) {
    return RangeRule(index, 0, INT32_MAX - (cells << 16) + 1);
}

const ParamRule kRules[] = {
    // The mask is read bit by bit and the idle limit only compared: any value.
    {P_ATTACK_MASK, PARAM_ANY},
    {P_IDLE_LIMIT, PARAM_ANY},
    AnyRule(P_BOSS_SPARKLE_A),
    AnyRule(P_BOSS_SPARKLE_B),
    // Read only through StepLoop, which keeps any step inside its loop (a backward one runs it backwards).
    AnyRule(P_BOSS_ANIM),
    AnyRule(P_MINION_ANIM),
    AnyRule(P_MINION_SPARKLE_A),
    AnyRule(P_MINION_SPARKLE_B),
    AnyRule(P_MINION_SHOT_ANIM),  // (see the boss's)
    AnyRule(P_MINION_SHOT_SPEED), // culled at its box
    {P_A1_LAYER, PARAM_LAYER},
    AnyRule(P_A1_WAIT),
    NotZeroRule(P_A1_GROW), // a divisor, in 64 bits
    AnyRule(P_A1_PHASE2),
    AnyRule(P_A1_PHASE3),
    AnyRule(P_A1_LAST_CYCLE),
    AnyRule(P_A1_PHASE5),
    AnyRule(P_A1_PHASE6),
    NotZeroRule(P_A1_SHRINK), // a divisor, in 64 bits
    AnyRule(P_A1_FIRE_PER_MEMBER),
    AnyRule(P_A1_FIRE_REST),
    AnyRule(P_A1_CHARGE_PERIOD), // a divisor only above 0: 0 or below sends no charges
    AnyRule(P_A1_END_TIMER),
    // A ring's period and turning time are drawn within their jitter either way, plain 32-bit sums that
    // wrap: twice the jitter bounds the draw, and where it is 0 (a jitter of 0, or the least) nothing is
    // drawn. A period of 0 turns the ring not at all, a negative one turns it the other way, and a turning
    // time that is never counted to turns it until the attack ends.
    AnyRule(P_A1_PERIOD),
    AnyRule(P_A1_PERIOD + 1),
    AnyRule(P_A1_PERIOD + 2),
    AnyRule(P_A1_PERIOD_JITTER),
    AnyRule(P_A1_TURN_FRAMES),
    AnyRule(P_A1_TURN_FRAMES + 1),
    AnyRule(P_A1_TURN_FRAMES + 2),
    AnyRule(P_A1_TURN_JITTER),
    AnyRule(P_A1_HEADING),
    AnyRule(P_A1_HEADING + 1),
    AnyRule(P_A1_HEADING + 2),
    // A ray leaves its ring's radius less its offset from the boss (a negative one across it).
    AnyRule(P_A1_RADIUS),
    AnyRule(P_A1_RADIUS + 1),
    AnyRule(P_A1_RADIUS + 2),
    AnyRule(P_A1_RAY_AGE),
    // An index into the charge's 14 cells.
    {P_A1_CHARGE_CELLS, PARAM_COUNT, CHARGE_CELLS},
    // Cell steps (0 holds the charge at its cell until the stage ends).
    CellStepRule(P_A1_CHARGE_ANIM, CHARGE_CELLS),
    CellStepRule(P_A1_CHARGE_ANIM_AFTER, CHARGE_CELLS),
    AnyRule(P_A1_RAY_OFFSET),                        // (see the radii)
    AnyRule(P_A1_RAY_SPEED),                         // culled at its box
    CellStepRule(P_A1_SEGMENT_ANIM, SEGMENT_FRAMES), // as the charge's
    AnyRule(P_A1_SEGMENT_HURTS),                     // only compared with the phase: 0 or below never hurts
    AnyRule(P_A1_SEGMENT_RATE),                      // its sum wraps: at most one a frame
    {P_A2_LAYER, PARAM_LAYER},
    // Its tips fire the four-way shots (a negative radius is the cross turned half a turn).
    AnyRule(P_A2_RADIUS),
    AnyRule(P_A2_SPIN),     // added to a heading and wrapped
    NotZeroRule(P_A2_GROW), // a divisor, in 64 bits
    AnyRule(P_A2_FIRE),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_VOLLEY_PERIOD),
    AnyRule(P_A2_VOLLEY_TURN), // added to a heading and wrapped
    {P_A2_AFTERIMAGE_LAYER, PARAM_LAYER},
    AnyRule(P_A2_AFTERIMAGE_PERIOD),
    // The afterimages' cell step, as the charge's (0 keeps them, and holds the closing for the ceiling).
    CellStepRule(P_A2_FADE, ARM_CELLS),
    // A laser's speeds, tail, length and points are plain 32-bit sums and products that wrap: any speed and
    // step (0 stands, a negative speed flies backwards, a negative step stretches it behind its tail).
    AnyRule(P_A2_LASER_SPEED),
    AnyRule(P_A2_LASER_STEP),
    AnyRule(P_A2_SHOT_SPEED), // culled at its box
    {P_A4_LAYER, PARAM_LAYER},
    // Each member's trail is a cell of the 640 x 480 canvas, its stamps about (256, 256): a wider star (out
    // past 200 pixels) loses what leaves the canvas, and a negative radius stands across.
    AnyRule(P_A4_RADIUS),
    AnyRule(P_A4_SPIN), // taken from a heading and wrapped
    AnyRule(P_A4_WAIT),
    NotZeroRule(P_A4_UNFOLD), // a divisor, in 64 bits
    AnyRule(P_A4_STAND),
    AnyRule(P_A4_SPIN_FRAMES),
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_CAPTURE_PERIOD), // 0 captures nothing: the star spins until the ceiling
    AnyRule(P_A4_SHOT_PERIOD),
    // A star shot ends at its box, and its splinters leave from there (0 has no life, a negative one flies
    // backwards).
    AnyRule(P_A4_SHOT_SPEED),
    AnyRule(P_A4_SHOT_SPEED + 1),
    AnyRule(P_A4_SHOT_SPEED + 2),
    // Over the speed in 64 bits, the life held in 32: any range (one that never counts to 0 flies until
    // the box).
    AnyRule(P_A4_SHOT_RANGE),
    AnyRule(P_A4_SHOT_RANGE + 1),
    AnyRule(P_A4_SHOT_RANGE + 2),
    // Motes thrown in one frame's loop, 0 or below none (the loop holds them to THROWN_MOST, the work of a
    // frame); their speeds' Random1 bounds (0 would have none).
    AnyRule(P_A4_END_MOTES15),
    NotZeroRule(P_A4_END_MOTE15_SPEED),
    AnyRule(P_A4_END_MOTES16),
    NotZeroRule(P_A4_END_MOTE16_SPEED),
    AnyRule(P_A4_BURST_WAIT),     // counted up to from 0: below 0 it never bursts
    AnyRule(P_A4_SPLINTERS),      // thrown in one frame's loop, as the motes
    AnyRule(P_A4_SPLINTER_SPEED), // culled at its box
    // A mote's life sums base and draw in 64 bits (below 1 it ends in its first frame); the range and the
    // width are Random1 bounds (the width also a divisor, twice it in 64 bits): 0 would have none.
    AnyRule(P_A4_MOTE16_LIFE),
    NotZeroRule(P_A4_MOTE16_LIFE_RANGE),
    NotZeroRule(P_A4_MOTE16_WIDTH),
    AnyRule(P_A4_MOTE15_LIFE),
    NotZeroRule(P_A4_MOTE15_LIFE_RANGE),
    NotZeroRule(P_A4_MOTE15_WIDTH),
    AnyRule(P_A8_WAIT),
    AnyRule(P_A8_LAUNCH_FRAMES),
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A8_LAUNCH_RATE), // its sum wraps: at most one a frame
    AnyRule(P_A8_SEEKER_CONE), // compared with an angle, and 4096 less it
    {P_A8_LAYER, PARAM_LAYER},
    // A dart's and a seeker's speed, velocity and point wrap in 32 bits (nothing culls them before they fly
    // straight), and their age stops at its greatest: their speeds, brakes, accelerations, turn limits and
    // ages take any value (a negative speed flies backwards, a negative limit turns them away; an age never
    // reached keeps them steering until the stage ends).
    AnyRule(P_DART_SPEED),
    AnyRule(P_DART_BRAKE),
    AnyRule(P_DART_SLOW),
    AnyRule(P_DART_LOWEST),
    AnyRule(P_DART_TOP),
    AnyRule(P_DART_TURN_FIRST),
    AnyRule(P_DART_TURN),
    AnyRule(P_DART_AGE),
    AnyRule(P_PUFF_RATE_A), // their sums wrap: at most one of each a frame
    AnyRule(P_PUFF_RATE_B),
    AnyRule(P_SEEKER_SPEED),     // (see the darts)
    NotZeroRule(P_SEEKER_STEER), // divisors (of a cosine, never the least value); a negative one steers away
    NotZeroRule(P_SEEKER_STEER + 1),
    NotZeroRule(P_SEEKER_STEER + 2),
    AnyRule(P_SEEKER_STEER_END), // squared in 64 bits
    AnyRule(P_SEEKER_TURN),
    AnyRule(P_SEEKER_ACCEL), // (see the darts)
    AnyRule(P_SEEKER_TOP),
    AnyRule(P_SEEKER_AGE),
    // A puff's life and travel sum base and draw in 64 bits (a life below 1 is 1), the speed held in 32;
    // the ranges are Random1 bounds: 0 would have none.
    AnyRule(P_PUFF_A_LIFE),
    NotZeroRule(P_PUFF_A_LIFE_RANGE),
    AnyRule(P_PUFF_A_TRAVEL),
    NotZeroRule(P_PUFF_A_TRAVEL_RANGE),
    AnyRule(P_PUFF_B_LIFE),
    NotZeroRule(P_PUFF_B_LIFE_RANGE),
    AnyRule(P_PUFF_B_TRAVEL),
    NotZeroRule(P_PUFF_B_TRAVEL_RANGE),
    AnyRule(P_A16_WAIT),
    NotZeroRule(P_A16_UNFOLD), // a divisor, in 64 bits
    NotZeroRule(P_A16_SPREAD), // a divisor (below 0 the phase waits for the ceiling)
    AnyRule(P_A16_BOLTS),
    AnyRule(P_A16_PHASE4),
    AnyRule(P_A16_BLINK),
    {P_A16_LAYER, PARAM_LAYER},
    AnyRule(P_A16_BOLT_PERIOD),
    // Angles less a turn times the frame over the spread, in 64 bits and wrapped.
    AnyRule(P_A16_B2_ANGLE),
    AnyRule(P_A16_B2_TURN),
    AnyRule(P_A16_C2_ANGLE),
    AnyRule(P_A16_C2_TURN),
    NotZeroRule(P_A16_FADE),  // a divisor of the ramps (their products in 64 bits)
    NotZeroRule(P_A16_PULSE), // a divisor, and twice it too (in 64 bits)
    // A bolt draws targets until both axes are farther than this from the boss: 239 still leaves a column
    // and a row of the 640 x 480 field wherever the boss stands, and below 0 any point will do.
    RangeRule(P_BOLT_MIN_DISTANCE, INT32_MIN, 239),
    // Trail puffs a frame (16.16): its sum is held at its ends (0 or below puffs none), and the bolt puffs
    // at most TRAIL_PUFFS_MOST of it a frame, the work of a frame.
    AnyRule(P_BOLT_TRAIL_RATE),
    // A puff's life and travel sum base and draw in 64 bits (a life below 1 is 1), the speed held in 32;
    // the ranges are Random1 bounds: 0 would have none.
    AnyRule(P_BOLT_TRAIL_LIFE),
    NotZeroRule(P_BOLT_TRAIL_LIFE_RANGE),
    AnyRule(P_BOLT_TRAIL_TRAVEL),
    NotZeroRule(P_BOLT_TRAIL_TRAVEL_RANGE),
    // A bolt is never culled and stops only on arriving, nearer than its arrival distance on both axes: a
    // step that passes its point, or one of 0 or below, flies or stands until an erase, and so does a bolt
    // of an arrival below 1. Its moves a frame are bounded by the bolt.
    AnyRule(P_BOLT_STEP),
    AnyRule(P_BOLT_ARRIVAL),
    {P_BOLT_PUFF_LAYER, PARAM_LAYER},
    AnyRule(P_BOLT_ARRIVAL_PUFFS), // looped in one frame, as the star's motes
    // A puff's life and travel sum base and draw in 64 bits (a life below 1 is 1), the speed held in 32;
    // the ranges are Random1 bounds: 0 would have none.
    AnyRule(P_BOLT_ARRIVAL_LIFE),
    NotZeroRule(P_BOLT_ARRIVAL_LIFE_RANGE),
    AnyRule(P_BOLT_ARRIVAL_TRAVEL),
    NotZeroRule(P_BOLT_ARRIVAL_TRAVEL_RANGE),
    // Counted up to from 0: below 0 the bolt never blasts and stays until an erase.
    AnyRule(P_BOLT_FUSE),
    AnyRule(P_BOLT_CROSS_PERIOD), // 0: the blast sends no crosses
    AnyRule(P_BOLT_FLASH_FRAMES), // compared with a count held at its greatest: below 0 no flashes
    {P_CROSS_LAYER, PARAM_LAYER},
    // Divides the reach and the last frame in 64 bits: below 0 the cross steps both backwards, standing
    // until its frame wraps round past the last (or an erase).
    NotZeroRule(P_CROSS_LIFE),
    // The cross's frame, its reach and arm points and the bolt's start are plain 32-bit sums that wrap, and
    // its arm cell is held to the sixteen it has: a last frame and a reach of any value; a start that never
    // passes the last frame blasts until an erase.
    AnyRule(P_CROSS_REACH),
    AnyRule(P_CROSS_LAST_FRAME),
    AnyRule(P_CROSS_START_GROWTH),
    {P_A32_LAYER, PARAM_LAYER},
    AnyRule(P_A32_WAIT),
    NotZeroRule(P_A32_UNFOLD), // a divisor, in 64 bits
    // Pods and core are only drawn, their distances from the boss wrapping (a negative one across).
    AnyRule(P_POD_DISTANCE),
    AnyRule(P_POD_START),
    AnyRule(P_CORE_DISTANCE),
    AnyRule(P_CORE_START),
    // The spread swings by its step between its least and greatest, a plain sum that wraps.
    AnyRule(P_SPREAD_STEP),
    AnyRule(P_SPREAD_START),
    AnyRule(P_SPREAD_MAX),
    AnyRule(P_SPREAD_MIN),
    AnyRule(P_A32_BLINK),
    AnyRule(P_A32_END_TIMER),
    AnyRule(P_POD_TURN),
    AnyRule(P_A32_FIRE),
    AnyRule(P_A32_FIRE_RATE), // its sum wraps: at most a pair a frame
    {P_A32_SHOT_LAYER, PARAM_LAYER},
    AnyRule(P_A32_SHOT_SPEED), // turned back at the box's walls, then culled at its box
    AnyRule(P_A32_BOUNCE),     // only compared with the age, which stops at its greatest value
    // Fields no code of the unit reads: held at 0.
    UnreadRule(38),
    UnreadRule(39),
    UnreadRule(40),
    UnreadRule(54),
    UnreadRule(56),
    UnreadRule(88),
    UnreadRule(106),
    UnreadRule(137),
    UnreadRule(138),
    UnreadRule(139),
    UnreadRule(140),
    UnreadRule(141),
    UnreadRule(170),
    UnreadRule(171),
    UnreadRule(172),
    UnreadRule(173),
    UnreadRule(174),
    UnreadRule(175),
    UnreadRule(176),
    UnreadRule(177),
    UnreadRule(185),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt10b
