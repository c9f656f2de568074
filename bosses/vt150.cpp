#include "bosses/vt150.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt150_unit.h"

namespace vt150 {

namespace {

const int kSounds[] = {SE_ARM,     SE_GUN_OPEN,      SE_FLAME,   SE_SHOT_1,      SE_FAN,
                       SE_BEAM,    SE_BURST,         SE_MISSILE, SE_FLIER_512,   SE_FLIER_1024,
                       SE_MISSILE, SE_MISSILE_BLAST, SE_BULLET,  SE_BULLET_BLAST};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_1_ENTRY.mOffset, PLANE_2_ENTRY.mOffset,
                                             PLANE_3_ENTRY.mOffset, PLANE_4_ENTRY.mOffset,
                                             PLANE_5_ENTRY.mOffset, PLANE_6_ENTRY.mOffset};

// The sight's cells: ten frames in a row, the last five all on the one cell at the row's end.
const POINT kSightCells[15] = {{0, 64},   {64, 64},  {128, 64}, {192, 64}, {256, 64},
                               {320, 64}, {384, 64}, {448, 64}, {512, 64}, {576, 64},
                               {576, 0},  {576, 0},  {576, 0},  {576, 0},  {576, 0}};

// The converging bullet: two rows of thirteen directions, then six in a block of two columns below.
constexpr int kBulletCells = 32;
struct BulletCells {
    POINT mAt[kBulletCells];
    constexpr BulletCells() : mAt{} {
        for (int i = 0; i < 26; ++i) {
            mAt[i] = {(i % 13) * 48, 128 + (i / 13) * 48};
        }
        for (int k = 0; k < 6; ++k) {
            mAt[26 + k] = {((k % 2) + 11) * 48, 224 + (k / 2) * 48};
        }
    }
};
constexpr BulletCells kBullet;

// clang-format off
#define TRAIL_ROW(j) {&mBulletTrailSets[j], PLANE_6, 32, 16, 0, (2 * (j) + 7) * 32, 32, 32, HIT_SQUARE, 80 + 32 * (j), 192, 0, 0, 16, 16}
#define BLAST_ROW(f) {&mBlastSets[f], PLANE_2, 1, 1, ((f) % 10) * 64, 288 + ((f) / 10) * 64, 64, 64, HIT_SQUARE, ((f) % 10) * 64, 288 + ((f) / 10) * 64, 0, 0, 32, 32}
const SpriteSetRow kSets[] = {
    // set                plane   cells cols  x0   y0    w    h  hit           hitX hitY  hw  hh hot
    {&mBossSet,          PLANE_1,   8,  4,    0,   0, 144, 144, HIT_SYMMETRIC,  0,   0,  0,  0, 72, 72},
    {&mBossSetLeft,      PLANE_2,   8,  4,    0,   0, 144, 144, HIT_SYMMETRIC,  0,   0,  0,  0, 72, 72},
    {&mBossSetStill,     PLANE_1,   2,  2,    0, 288, 144, 144, HIT_SYMMETRIC,  0,   0,  0,  0, 72, 72},
    {&mArmSet,           PLANE_1,  14,  7,  288, 288,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 16},
    {&mTopSet,           PLANE_3,   2,  1,    0,   0,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 32},
    {&mGunScratchSet,    PLANE_4,   2,  2,    0,   0,  64,  64, HIT_NONE,       0,   0,  0,  0, 32, 32},
    {&mGunSet1,          PLANE_4,   6,  6,    0,  64,  48,  32, HIT_NONE,       0,   0,  0,  0, 24, 16},
    {&mGunSet2,          PLANE_4,   6,  6,    0,  96,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 16},
    {&mGunSet4,          PLANE_4,  16, 13,    0, 128,  48,  32, HIT_NONE,       0,   0,  0,  0, 24, 16},
    {&mGunSet8,          PLANE_4,  14, 10,    0, 192,  64,  48, HIT_NONE,       0,   0,  0,  0, 24, 24},
    {&mGunSet16,         PLANE_4,   6,  6,    0, 288,  64,  48, HIT_NONE,       0,   0,  0,  0, 32, 24},
    {&mGunSet32,         PLANE_4,   6,  6,    0, 336,  48,  32, HIT_NONE,       0,   0,  0,  0, 24, 16},
    {&mGunSet64,         PLANE_4,   6,  6,    0, 368,  48,  32, HIT_NONE,       0,   0,  0,  0, 24, 16},
    {&mGunSet128,        PLANE_4,   6,  6,  256, 240,  48,  48, HIT_NONE,       0,   0,  0,  0, 24, 24},
    {&mSightSet,         PLANE_6,  15, 15,    0,   0,  64,  64, HIT_NONE,       0,   0,  0,  0, 32, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSightCells},
    {&mSightLabelSet,    PLANE_6,   1,  1,  528,  48,  48,  16, HIT_NONE,       0,   0,  0,  0,  0,  0},
    {&mMissileSet,       PLANE_6,  32, 16,    0,   0,  32,  32, HIT_SQUARE,     0, 192,  0,  0, 16, 16},
    {&mSmokeSet,         PLANE_6,  13,  4,  512,   0,  16,  16, HIT_NONE,       0,   0,  0,  0,  8,  8},
    {&mBulletSet,        PLANE_6,  32, 32,    0,   0,  48,  48, HIT_SQUARE,    32, 192,  0,  0, 24, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kBullet.mAt},
    TRAIL_ROW(0), TRAIL_ROW(1), TRAIL_ROW(2), TRAIL_ROW(3),
    BLAST_ROW(0), BLAST_ROW(1), BLAST_ROW(2), BLAST_ROW(3), BLAST_ROW(4), BLAST_ROW(5), BLAST_ROW(6),
    BLAST_ROW(7), BLAST_ROW(8), BLAST_ROW(9), BLAST_ROW(10), BLAST_ROW(11), BLAST_ROW(12), BLAST_ROW(13),
    BLAST_ROW(14), BLAST_ROW(15), BLAST_ROW(16),
    {&mPartSet,          PLANE_3,   8,  8,   32,   0,  64,  64, HIT_SYMMETRIC, 144,   0,  0,  0, 32, 32},
    {&mTurretSet,        PLANE_3,  32, 16,    0,  64,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 16},
    {&mPartShotSet,      PLANE_3,   8,  8,  288, 256,  16,  16, HIT_SQUARE,   208,   0,  0,  0,  8,  8},
    {&mShot1AltSet,      PLANE_3,  32, 13,    0, 128,  48,  48, HIT_SQUARE,     0, 144,  0,  0, 24, 24},
    {&mShot1Set,         PLANE_3,  32, 13,    0, 272,  48,  48, HIT_SQUARE,    48, 144,  0,  0, 24, 24},
    {&mShot2Set,         PLANE_3,   1,  1,  544,   0,  32,  32, HIT_SQUARE,    96, 144,  0,  0, 16, 16},
    {&mMine4Set,         PLANE_5, 288, 32,    0,   0,  16,  16, HIT_SQUARE,   224,   0,  0,  0,  8,  8},
    {&mBeamSet,          PLANE_3,  10, 10,  288, 224,  32,  32, HIT_SQUARE,   240,   0,  0,  0, 16, 16},
    {&mShot16Set,        PLANE_5,  32, 16,    0, 144,  32,  32, HIT_SQUARE,   272,   0,  0,  0, 16, 16},
    {&mMine32Set,        PLANE_5, 320, 32,    0, 208,  16,  16, HIT_SQUARE,   224,  16,  0,  0,  8,  8},
    {&mFireballSet,      PLANE_5,   9,  9,    0, 368,  64,  64, HIT_SYMMETRIC, 304,   0,  0,  0, 32, 32},
    {&mExhaustSet,       PLANE_3,  12, 12,  416, 256,   8,   8, HIT_NONE,       0,   0,  0,  0,  4,  4},
    {&mShot256Set,       PLANE_3,   1,  1,  544,  32,  32,  32, HIT_SQUARE,   464,   0,  0,  0, 16, 16},
    {&mBody256Set,       PLANE_3,   2,  1,  576,   0,  48,  48, HIT_SQUARE,   496,   0,  0,  0, 24, 24},
    {&mBody512Set,       PLANE_4,   1,  1,   48, 400,  48,  48, HIT_SQUARE,   416,  32,  0,  0, 24, 24},
    {&mWing512Set,       PLANE_4,   1,  1,   96, 400,  32,  32, HIT_SQUARE,   464,  32,  0,  0, 16, 16},
    {&mShot512Set,       PLANE_3,  32, 16,    0, 416,  32,  32, HIT_SQUARE,   544,   0,  0,  0, 16, 16},
    {&mPuffSet,          PLANE_5,   9,  4,  512, 256,  32,  32, HIT_NONE,       0,   0,  0,  0, 16, 16},
    {&mBody1024Set,      PLANE_4,   1,  1,    0, 400,  48,  48, HIT_SQUARE,   368,  32,  0,  0, 24, 24},
    {&mWing1024Set,      PLANE_3,   8,  8,  288, 368,  32,  32, HIT_SQUARE,   576,   0,  0,  0, 16, 16},
    {&mShot1024Sets[0],  PLANE_5,  16,  4,  512,   0,  32,  32, HIT_SQUARE,   368,   0,  0,  0, 16, 16},
    {&mShot1024Sets[1],  PLANE_5,  16,  4,  512, 128,  32,  32, HIT_SQUARE,   400,   0,  0,  0, 16, 16},
    {&mShot1024Sets[2],  PLANE_5,  16, 16,    0, 432,  32,  32, HIT_SQUARE,   432,   0,  0,  0, 16, 16},
};
#undef TRAIL_ROW
#undef BLAST_ROW
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt150", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block: the part count the kill list holds, animation steps that stay
// inside their cells after one wrap, a reach within the arm's cells, the divisors and random ranges, the
// layers of the lock-on gun's pieces, the volley's flags, and the opening steps and turns without which
// a gun would never open, close or come home. The guns' waits, firing lengths, beam and launch frames and
// end timers are only compared with a frame count (the second arm's wait, twice the field, in 64 bits) and
// take any value: one never met holds its gun, and the boss's ceiling frees the boss. So do the parts'
// fire frames and the fliers' counts, windows and re-aim ages, which run down only from above 0 or are
// only compared. The periods the guns, movers, fliers and the volley count with or divide by are at least
// 1 (a count looped by 0 or less would grow out of 32 bits) and otherwise any length. The shots and
// movers that are culled once they leave (and the fliers flying off) take any step whose last one before
// the cull stays in 32 bits (the kind-2 shot, which bounces first, half that). The rest is held in ranges,
// each with its reason beside it: the speeds of the boss, the fireball (which lives by its growth, not its
// place), the lock-on gun's pieces and the fliers while they chase (they leave only when they fly off),
// turns, angles and ranges that std::clamp and the squared distances take, scales the drawing takes, and
// offsets (pixels, scaled by at most 1.0) whose products stay in 32 bits. Opening, ageing and growing
// steps marked "earlier least" must be above 0 for the thing to end, and keep the least an earlier pass
// gave them, so that it ends within about a thousand frames.
inline constexpr int32_t VOLLEY_BULLETS_MAX = 64;
inline constexpr int32_t SPEED_MAX = 16 << 16;
inline constexpr int32_t STEP_MIN = 1 << 9;
inline constexpr int32_t OPEN_STEP_MIN = 1 << 12; // a gun opens or closes within about 200 frames
inline constexpr int32_t GUN_TURN_MIN = 8;        // and turns onto its aim within about 250
inline constexpr int32_t MOVER_TURN_MAX = 256;    // a homing shot or flier never turns about the marker
inline constexpr int32_t OFFSET_MAX = 256;

const ParamRule kRules[] = {
    // Masks of the guns and of the boss's own attacks, tested bit by bit: a bit that names nothing starts
    // nothing (an arm's -1 starts all eight guns; the own mask's -1 none of the boss's attacks).
    {P_ARM_MASK_0, PARAM_ANY},
    {P_ARM_MASK_1, PARAM_ANY},
    {P_OWN_MASK, PARAM_ANY},
    {P_PARTS, PARAM_COUNT, PART_LIMIT},        // the kill list holds this many
    {P_BOSS_ANIM, PARAM_COUNT, (8 << 16) - 1}, // one wrap keeps the cell inside the set
    {P_BOSS_CELLS, PARAM_PERIOD},              // a divisor, and a cell count inside the set
    {P_BOSS_CELLS, PARAM_COUNT, 8 << 16},
    {P_IDLE_LIMIT, PARAM_ANY},
    {P_LEAST_SCALE, PARAM_RANGE, BOSS_SCALE_MIN, BOSS_SCALE_MAX}, // the scales the drawing takes
    {P_TOP_HEIGHT, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},         // an offset scaled by at most 1.0
    {P_ARM_X, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},              // an offset scaled by at most 1.0
    {P_ARM_Y_0, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},            // an offset scaled by at most 1.0
    {P_ARM_Y_1, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX},            // an offset scaled by at most 1.0
    {P_ARM_SCALE, PARAM_RANGE, BOSS_SCALE_MIN, BOSS_SCALE_MAX},   // the scales the drawing takes
    // the arm reaches out and home in about 200 frames (earlier least)
    {P_REACH_STEP, PARAM_RANGE, OPEN_STEP_MIN, 7 << 16},
    {P_REACH, PARAM_COUNT, 7 << 16}, // the arm's cell inside its set
    AnyRule(P_FIRE_WAIT),
    {P_ATTACK_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX},     // the wander's step budget
    {P_PART_ANIM, PARAM_COUNT, (PART_CELLS << 16) - 1},    // one wrap keeps the cell inside the set
    {P_TURRET_REST, PARAM_RANGE, 0, 4095},                 // an angle: a turn stays in 0 .. 4095
    {P_TURRET_TURN, PARAM_RANGE, 0, 2048},                 // TurnHeading takes a turn of at least 0
    {P_PART_MUZZLE, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // an offset scaled by at most 1.0
    AnyRule(P_PART_FIRE), // only compared: 0 leaves the fire state at once, below 0 never
    StepRule(P_PART_SHOT_SPEED),
    {P_PART_SHOT_ANIM, PARAM_COUNT, (8 << 16) - 1}, // one wrap keeps the cell inside the set
    {P_K1_PERIOD, PARAM_PERIOD},                    // a divisor
    AnyRule(P_K1_END_TIMER),
    {P_K1_TURN, PARAM_RANGE, GUN_TURN_MIN, 2048},           // aims within about 250 frames (earlier least)
    {P_K1_OPEN_STEP, PARAM_RANGE, OPEN_STEP_MIN, 16 << 16}, // opens within about 200 frames (earlier least)
    AnyRule(P_K1_FIRING),
    {P_K1_MUZZLE, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // an offset scaled by at most 1.0
    StepRule(P_K1_SPEED_A),
    {P_K1_TURN_A, PARAM_RANGE, 0, MOVER_TURN_MAX}, // std::clamp takes it: never below 0
    StepRule(P_K1_SPEED_B),
    {P_K1_TURN_B, PARAM_RANGE, 0, MOVER_TURN_MAX}, // std::clamp takes it: never below 0
    AnyRule(P_K1_SWITCH_AGE),
    {P_K2_PERIOD, PARAM_PERIOD}, // a divisor
    AnyRule(P_K2_END_TIMER),
    {P_K2_TURN, PARAM_RANGE, GUN_TURN_MIN, 2048},           // aims within about 250 frames (earlier least)
    {P_K2_OPEN_STEP, PARAM_RANGE, OPEN_STEP_MIN, 16 << 16}, // opens within about 200 frames (earlier least)
    AnyRule(P_K2_FIRING),
    {P_K2_MUZZLE, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // an offset scaled by at most 1.0
    BouncingStepRule(P_K2_SPEED),
    AnyRule(P_K2_BOUNCE_AGE),
    {P_K3_PERIOD, PARAM_PERIOD}, // a divisor
    AnyRule(P_K3_END_TIMER),
    {P_K3_OPEN_STEP, PARAM_RANGE, OPEN_STEP_MIN, 16 << 16}, // opens within about 200 frames (earlier least)
    // The spinner's step stays below the loop it wraps by, so its cell stays one of the sixteen. It opens
    // to 16.0 less the loop and stops a unit below that, so a loop of the whole 16.0 would leave it at
    // cell -1: the loop stays below 16.0.
    {P_K3_SPIN_STEP, PARAM_RANGE, 0, 1 << 16},
    {P_K3_SPIN_LOOP, PARAM_RANGE, 1 << 16, (16 << 16) - 1},
    AnyRule(P_K3_FIRING),
    {P_K3_MUZZLE, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // an offset scaled by at most 1.0
    StepRule(P_K3_MOVER_SPEED),
    {P_K3_MINE_PERIOD, PARAM_PERIOD},                 // a divisor
    {P_K3_MINE_AGE, PARAM_RANGE, STEP_MIN, 16 << 16}, // a mine dies by its age (earlier least)
    {P_K3_MINE_SAFE, PARAM_RANGE, 0, 16 << 16},       // an age compared in 16.16 cells
    AnyRule(P_K4_LEAST_AIM),
    AnyRule(P_K4_END_TIMER),
    {P_K4_OPEN_STEP, PARAM_RANGE, OPEN_STEP_MIN, 16 << 16},   // opens within about 200 frames (earlier least)
    {P_K4_OPEN_STEP_2, PARAM_RANGE, OPEN_STEP_MIN, 16 << 16}, // opens within about 200 frames (earlier least)
    {P_K4_OPEN_RESERVE, PARAM_COUNT, 13 << 16},               // a cell of the beam gun's set
    AnyRule(P_K4_STOP),
    {P_K4_BEAM_START, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // an offset scaled by at most 1.0
    {P_K4_TURN, PARAM_RANGE, GUN_TURN_MIN, 2048},            // aims within about 250 frames (earlier least)
    AnyRule(P_K4_BEAM_DELAY),
    AnyRule(P_K4_BEAM_HOLD),
    {P_K4_WIDTH_STEP, PARAM_RANGE, STEP_MIN, 16 << 16}, // the beam widens to its end (earlier least)
    {P_K4_BEAM_STEP, PARAM_RANGE, 1, 640},              // times a sine, in 32 bits
    {P_K5_PERIOD, PARAM_PERIOD},                        // a divisor
    AnyRule(P_K5_END_TIMER),
    {P_K5_TURN, PARAM_RANGE, GUN_TURN_MIN, 2048},           // aims within about 250 frames (earlier least)
    {P_K5_OPEN_STEP, PARAM_RANGE, OPEN_STEP_MIN, 16 << 16}, // opens within about 200 frames (earlier least)
    AnyRule(P_K5_FIRING),
    {P_K5_MUZZLE, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // an offset scaled by at most 1.0
    StepRule(P_K5_SPEED),
    AnyRule(P_K6_END_TIMER),
    {P_K6_OPEN_STEP, PARAM_RANGE, OPEN_STEP_MIN, 16 << 16}, // opens within about 200 frames (earlier least)
    {P_K6_TURN, PARAM_RANGE, GUN_TURN_MIN, 2048},           // aims within about 250 frames (earlier least)
    AnyRule(P_K6_LAUNCH_A),
    AnyRule(P_K6_LAUNCH_B),
    AnyRule(P_K6_FIRING),
    StepRule(P_K6_MOVER_SPEED),
    {P_K6_REAIM, PARAM_PERIOD},                        // a divisor
    {P_K6_MOVER_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX}, // std::clamp takes it: never below 0
    AnyRule(P_K6_REAIM_AGE),                           // only compared: 0 or below never re-aims
    {P_K6_MINE_SPACING, PARAM_PERIOD},                 // a divisor
    {P_K6_MINE_AGE, PARAM_RANGE, STEP_MIN, 16 << 16},  // a mine dies by its age (earlier least)
    {P_K6_MINE_SAFE, PARAM_RANGE, 0, 16 << 16},        // an age compared in 16.16 cells
    AnyRule(P_K7_LEAST_GAP),        // added to the draw in 64 bits; a gap below 0 fires no more
    {P_K7_GAP_RANGE, PARAM_RANDOM}, // a random bound
    AnyRule(P_K7_END_TIMER),
    {P_K7_TRACK_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX},      // std::clamp takes it: never below 0
    {P_K7_SWEEP_STEP, PARAM_RANGE, 0, MOVER_TURN_MAX},      // std::clamp takes it: never below 0
    {P_K7_OPEN_STEP, PARAM_RANGE, OPEN_STEP_MIN, 16 << 16}, // opens within about 200 frames (earlier least)
    RangeRule(P_K7_SPEED, -SPEED_MAX, SPEED_MAX),     // not culled by place: the fireball lives by its growth
    {P_K7_SIZE_A, PARAM_RANGE, 0, 16 << 16},          // a size the drawing scales by
    {P_K7_SIZE_B, PARAM_RANGE, 0, 16 << 16},          // a size the drawing scales by
    {P_K7_GROW_A, PARAM_RANGE, STEP_MIN, 16 << 16},   // the fireball lives by its growth (earlier least)
    {P_K7_GROW_B, PARAM_RANGE, STEP_MIN, 16 << 16},   // as above
    {P_K7_GROW_C, PARAM_RANGE, STEP_MIN, 16 << 16},   // as above
    {P_K7_HIT_SCALE, PARAM_RANGE, 0, 1 << 16},        // a scale the drawing takes
    {P_K7_HIT_GROW, PARAM_RANGE, STEP_MIN, 16 << 16}, // the hit size grows to its end (earlier least)
    {P_K7_SAFE_SIZE, PARAM_RANGE, 0, 16 << 16},       // a size compared in 16.16
    {P_K8_CLOSE_STEP, PARAM_RANGE, OPEN_STEP_MIN, 16 << 16}, // closes within about 200 frames (earlier least)
    {P_K8_TURN, PARAM_RANGE, GUN_TURN_MIN, 2048},            // aims within about 250 frames (earlier least)
    {P_K8_RELOCK, PARAM_PERIOD},                             // a divisor
    AnyRule(P_K8_END_TIMER),
    {P_K8_MUZZLE, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // an offset scaled by at most 1.0
    // A volley holds a flag per bullet: as many as the game's blocks allow (0 or below: no volley).
    RangeRule(P_K8_BULLETS, INT32_MIN, VOLLEY_BULLETS_MAX),
    {P_K8_SIGHT_ANIM, PARAM_COUNT, (15 << 16) - 1}, // one wrap keeps the cell inside the set
    AnyRule(P_K8_LAUNCH),
    AnyRule(P_K8_PAUSE),
    {P_K8_BULLET_PERIOD, PARAM_PERIOD}, // a divisor
    {P_K8_MISSILE_LAYER, PARAM_LAYER},  // a task layer
    {P_K8_SIGHT_LAYER, PARAM_LAYER},    // a task layer
    // a 16.16 offset: the point in 32 bits
    {P_K8_LABEL_X, PARAM_RANGE, -(OFFSET_MAX << 16), OFFSET_MAX << 16},
    // a 16.16 offset: the point in 32 bits
    {P_K8_LABEL_Y, PARAM_RANGE, -(OFFSET_MAX << 16), OFFSET_MAX << 16},
    {P_K8_MISSILE_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX},     // the missile's one-pixel step loop
    {P_K8_SMOKE_PERIOD, PARAM_PERIOD},                         // a divisor
    {P_K8_SMOKE_BEHIND, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // an offset scaled by at most 1.0
    {P_K8_SMOKE_LAYER, PARAM_LAYER},                           // a task layer
    {P_K8_SMOKE_ANIM, PARAM_RANGE, STEP_MIN, 16 << 16},        // a puff dies by its age (earlier least)
    {P_K8_BULLET_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX}, // the bullets' one-pixel step loop and the spread
    {P_K8_BULLET_LAYER, PARAM_LAYER},                     // a task layer
    {P_K8_BULLET_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX},   // std::clamp takes it: never below 0
    {P_K8_TRAIL_PERIOD, PARAM_PERIOD},                    // a divisor
    {P_K8_TRAIL_LAYER, PARAM_LAYER},                      // a task layer
    {P_K8_TRAIL_ANIM, PARAM_RANGE, STEP_MIN, 16 << 16},   // a trail dies by its age (earlier least)
    {P_K8_TRAIL_DELAY, PARAM_RANGE, STEP_MIN, 16 << 16},  // the trail's age step (earlier least)
    {P_K8_BLAST_LAYER, PARAM_LAYER},                      // a task layer
    {P_K8_BLAST_ANIM, PARAM_RANGE, STEP_MIN, 16 << 16},   // a blast dies by its age (earlier least)
    AnyRule(P_K8_BLAST_HURT_FIRST), // the blast's hurting cells: only compared with its cell
    AnyRule(P_K8_BLAST_HURT_LAST),
    {P_R_RUN_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX},   // the runner is not culled before it flies off
    {P_R_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX},       // the runner flies to its corner uncut
    {P_R_LEAST_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX}, // as above
    {P_R_TOP_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX},   // as above
    {P_R_SLOWING, PARAM_RANGE, 1 << 12, 16 << 16},      // as above: its change of speed
    {P_R_SPEEDING, PARAM_RANGE, 1 << 12, 16 << 16},     // as above: its change of speed
    {P_R_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX},         // std::clamp takes it: never below 0
    {P_R_SCALE, PARAM_RANGE, 0, 1 << 16},               // a scale the drawing takes
    {P_R_SCALE_STEP, PARAM_RANGE, STEP_MIN, 16 << 16},  // grows to its full scale (earlier least)
    {P_R_FAN_PERIOD, PARAM_PERIOD},                     // a divisor
    {P_R_OFF_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX},     // std::clamp takes it: never below 0
    StepRule(P_R_OFF_SPEED),
    AnyRule(P_R_OFF_REAIM),                        // only compared with the frame: 0 or below never re-aims
    {P_F5_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX}, // the uncut chase
    {P_F5_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX},   // std::clamp takes it: never below 0
    {P_F5_FLEE_RANGE, PARAM_RANGE, 0, 1 << 20},    // a squared distance
    {P_F5_DIVE_RANGE, PARAM_RANGE, 0, 1 << 20},    // a squared distance
    // A diver's flee and dive counts run down only from above 0 and are only compared: one of 0 or below
    // keeps it fleeing, or standing in its dive, until the stage's clear takes it.
    AnyRule(P_F5_FLEE),
    AnyRule(P_F5_COUNTDOWN),
    AnyRule(P_F5_BURST_AT),                          // only compared with the countdown
    {P_F5_OFF_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX}, // std::clamp takes it: never below 0
    StepRule(P_F5_OFF_SPEED),
    {P_F5_WING_STEP, PARAM_RANGE, 0, 64},                     // the wings spread to their end
    {P_F5_WING_SPREAD, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // times a cosine: in 32 bits
    {P_F5_SCALE, PARAM_RANGE, 0, 1 << 16},                    // a scale the drawing takes
    {P_F5_SCALE_STEP, PARAM_RANGE, STEP_MIN, 16 << 16},       // grows to its full scale (earlier least)
    AnyRule(P_F_COOL), // runs down from above 0: below 0 the diver never dives
    StepRule(P_F5_SHOT_SPEED),
    {P_F5_SHOT_REAIM, PARAM_PERIOD},                   // a divisor
    {P_F5_SHOT_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX},  // TurnHeading takes a turn of at least 0
    AnyRule(P_F5_SHOT_REAIM_AGE),                      // only compared with the age: 0 or below never re-aims
    {P_F5_PUFF_PERIOD, PARAM_PERIOD},                  // a divisor
    {P_F5_PUFF_ANIM, PARAM_RANGE, STEP_MIN, 16 << 16}, // a puff dies by its age (earlier least)
    {P_F10_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX},    // the uncut chase
    {P_F10_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX},      // std::clamp takes it: never below 0
    {P_F10_FLEE_RANGE, PARAM_RANGE, 0, 1 << 20},       // a squared distance
    {P_F10_DIVE_RANGE, PARAM_RANGE, 0, 1 << 20},       // a squared distance
    AnyRule(P_F10_FLEE),                               // as the other diver's
    AnyRule(P_F10_FIRE_LOW),                           // the firing window: only compared with the countdown
    AnyRule(P_F10_COUNTDOWN),
    AnyRule(P_F10_FIRE_HIGH),
    {P_F10_FIRE_PERIOD, PARAM_PERIOD},                // a divisor
    {P_F10_OFF_TURN, PARAM_RANGE, 0, MOVER_TURN_MAX}, // std::clamp takes it: never below 0
    StepRule(P_F10_OFF_SPEED),
    {P_F10_WING_STEP, PARAM_RANGE, 0, 64},                     // the wings spread to their end
    {P_F10_WING_SPREAD, PARAM_RANGE, -OFFSET_MAX, OFFSET_MAX}, // times a cosine: in 32 bits
    {P_F10_SCALE, PARAM_RANGE, 0, 1 << 16},                    // a scale the drawing takes
    {P_F10_SCALE_STEP, PARAM_RANGE, STEP_MIN, 16 << 16},       // grows to its full scale (earlier least)
    {P_F10_WING_ANIM, PARAM_COUNT, (8 << 16) - 1},             // one wrap keeps the cell inside the set
    {P_F10_CHIP_SPEED, PARAM_RANGE, 1 << 15, SPEED_MAX},       // the score chip's flight is not culled
    {P_F10_SHOT_ANIM, PARAM_COUNT, (3 << 16) - 1},             // one wrap keeps the cell inside the set
    // Fields no code of the unit reads: held at 0.
    UnreadRule(73),
    UnreadRule(76),
    UnreadRule(77),
    UnreadRule(95),
    UnreadRule(96),
    UnreadRule(145),
    UnreadRule(186),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt150
