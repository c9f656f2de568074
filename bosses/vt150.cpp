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

// What the reading code needs of the block: a part count the boss's arrays hold, a reach within the arm's
// cells, the divisors and random ranges, the layers of the lock-on gun's sight, missile, smoke, bullets,
// trails and blast, the volley's flags and a beam that ends within a frame. The guns' waits, firing lengths,
// beam and launch frames and end timers are only compared with a frame count (the second arm's wait, twice
// the field, in 64 bits) and take any value: one never met holds its gun, and the boss's ceiling frees the
// boss. So do the parts' fire frames, the fliers' counts, windows, re-aim ages and squared ranges, and the
// ages and sizes from which mines and fireballs stop hurting: all only compared. Looping animation steps take
// every value, the loop step keeping the cell inside its loop (backward too), and so do the periods counted
// round the loop step and compared with 0, where 0 or below never comes. The periods the others take a
// remainder by (through Remainder, which takes -1 apart) are any value but 0, which loads as 1: one below 0
// comes on the multiples of its size. So are the random bounds, drawn below their unsigned width. Offsets,
// places, steps and speeds wrap in 32 bits as the sums and products they are: a muzzle set far out fires from
// where its sum puts it, and the shots and movers that are culled once they leave (the kind-2 shot after its
// bounces, the fliers flying off) take any step. A gun's steps toward the end of a state (its reach, opening,
// closing and beam width) and its largest turns take 0: the gun then holds that state, or its aim, as a wait
// never met does, until the stage's clear (or the beam gun's stop frame) ends it, and the boss's ceiling
// frees the boss. The ageing and scaling steps of what ends by its age take 0 (it keeps its first cell or
// scale). Every other bound has its reason beside it.
inline constexpr int32_t VOLLEY_BULLETS_MAX = 64;
// The boss wanders a pixel at a time: a speed of more than 1,024 pixels a frame would walk past the field's
// size within one frame.
inline constexpr int32_t WANDER_SPEED_MOST = 1024 << 16;
// The sweep swings within 512 and one step of its aim, its sum with the step tested in 64 bits.
inline constexpr int32_t SWEEP_STEP_MAX = INT32_MAX - 512;

// A gun's step toward the end (cells, 16.16) of a state: 0 holds the gun there (its reach, opening or
// width drawn as they are) as a wait never met does, the stage's clear ending it at the latest; below 0
// the cell would leave its set; one step from below the end stays in 32 bits.
constexpr ParamRule GunStepRule(int index, int32_t cells) {
    return RangeRule(index, 0, INT32_MAX - (cells << 16) + 1);
}
// A gun's largest turn a frame, the bound of a clamp (std::clamp(d, -turn, turn) is undefined below 0): 0
// holds it off the marker or home as above; a greater one only widens the clamp.
constexpr ParamRule GunTurnRule(int index) {
    return AtLeastRule(index, 0);
}
// An offset in whole pixels, scaled by at most 1.0 and added to a place: the sums wrap.
constexpr ParamRule OffsetRule(int index) {
    return AnyRule(index);
}
// The age step of a thing that ends once its age reaches cells (16.16): 0 keeps it on its first cell
// (until a bomb or the stage's end), below 0 its cell would leave the set, and one step from below the end
// stays in 32 bits.
constexpr ParamRule AgeingRule(int index, int32_t cells) {
    return RangeRule(index, 0, INT32_MAX - (cells << 16) + 1);
}
// A scale's step up to 1.0: 0 keeps the first scale, below 0 it would leave the scales the drawing takes.
constexpr ParamRule ScaleStepRule(int index) {
    return RangeRule(index, 0, INT32_MAX - ONE);
}

const ParamRule kRules[] = {
    // Masks of the guns and of the boss's own attacks, tested bit by bit: a bit that names nothing starts
    // nothing (an arm's -1 starts all eight guns; the own mask's -1 none of the boss's attacks).
    {P_ARM_MASK_0, PARAM_ANY},
    {P_ARM_MASK_1, PARAM_ANY},
    {P_OWN_MASK, PARAM_ANY},
    // The boss's part arrays (0 or below: none); the kill list takes the first deaths, and the parts made
    // are held to the most a frame's work takes.
    RangeRule(P_PARTS, INT32_MIN, MINION_CAPACITY),
    AnyRule(P_BOSS_ANIM),         // the loop step keeps any step inside the loop
    {P_BOSS_CELLS, PARAM_PERIOD}, // a divisor, and a cell count inside the set
    {P_BOSS_CELLS, PARAM_COUNT, 8 << 16},
    {P_IDLE_LIMIT, PARAM_ANY},
    {P_LEAST_SCALE, PARAM_RANGE, BOSS_SCALE_MIN, BOSS_SCALE_MAX}, // the scales the drawing takes
    OffsetRule(P_TOP_HEIGHT),
    OffsetRule(P_ARM_X),
    OffsetRule(P_ARM_Y_0),
    OffsetRule(P_ARM_Y_1),
    {P_ARM_SCALE, PARAM_RANGE, BOSS_SCALE_MIN, BOSS_SCALE_MAX}, // the scales the drawing takes
    GunStepRule(P_REACH_STEP, 7),                               // out to the reach, and back below 0
    {P_REACH, PARAM_COUNT, 7 << 16},                            // the arm's cell inside its set
    AnyRule(P_FIRE_WAIT),
    // The wander's speed while the guns fire: 0 stands the boss; below 0 its count of steps would fall
    // until it wraps to a walk of thousands of pixels in one frame, and above WANDER_SPEED_MOST each frame
    // walks more than the field.
    RangeRule(P_ATTACK_SPEED, 0, WANDER_SPEED_MOST),
    AnyRule(P_PART_ANIM),                  // the loop step keeps any step inside the loop
    {P_TURRET_REST, PARAM_RANGE, 0, 4095}, // an angle: a turn stays in 0 .. 4095
    AnyRule(P_TURRET_TURN),                // TurnHeading takes any turn: 0 or below never turns
    OffsetRule(P_PART_MUZZLE),
    AnyRule(P_PART_FIRE), // only compared: 0 leaves the fire state at once, below 0 never
    AnyRule(P_PART_SHOT_SPEED),
    AnyRule(P_PART_SHOT_ANIM), // the loop step keeps any step inside the loop
    AnyRule(P_K1_PERIOD),      // counted round its loop: 0 or below never comes
    AnyRule(P_K1_END_TIMER),
    GunTurnRule(P_K1_TURN),
    GunStepRule(P_K1_OPEN_STEP, 6), // kind 8's opening too
    AnyRule(P_K1_FIRING),
    OffsetRule(P_K1_MUZZLE),
    AnyRule(P_K1_SPEED_A),
    AtLeastRule(P_K1_TURN_A, 0), // std::clamp takes it: never below 0
    AnyRule(P_K1_SPEED_B),
    AtLeastRule(P_K1_TURN_B, 0), // std::clamp takes it: never below 0
    AnyRule(P_K1_SWITCH_AGE),
    AnyRule(P_K2_PERIOD), // counted round its loop: 0 or below never comes
    AnyRule(P_K2_END_TIMER),
    RangeRule(P_K2_TURN, 0, SWEEP_STEP_MAX), // a gun's turn (a clamp's bound), and the sweep's step
    GunStepRule(P_K2_OPEN_STEP, 6),          // kind 7's closing too
    AnyRule(P_K2_FIRING),
    OffsetRule(P_K2_MUZZLE),
    AnyRule(P_K2_SPEED), // bounced by its sums, which wrap, until its bounce age
    AnyRule(P_K2_BOUNCE_AGE),
    AnyRule(P_K3_PERIOD), // counted round its loop: 0 or below never comes
    AnyRule(P_K3_END_TIMER),
    GunStepRule(P_K3_OPEN_STEP, 15), // to 16.0 less the loop
    // The spinner's step stays below the loop it wraps by, so its cell stays one of the sixteen. It opens
    // to 16.0 less the loop and stops a unit below that, so a loop of the whole 16.0 would leave it at
    // cell -1: the loop stays below 16.0.
    {P_K3_SPIN_STEP, PARAM_RANGE, 0, 1 << 16},
    {P_K3_SPIN_LOOP, PARAM_RANGE, 1 << 16, (16 << 16) - 1},
    AnyRule(P_K3_FIRING),
    OffsetRule(P_K3_MUZZLE),
    AnyRule(P_K3_MOVER_SPEED),
    NotZeroRule(P_K3_MINE_PERIOD), // a remainder's divisor
    AgeingRule(P_K3_MINE_AGE, 9),
    AnyRule(P_K3_MINE_SAFE), // only compared with the age: 0 or below never hurts
    AnyRule(P_K4_LEAST_AIM),
    AnyRule(P_K4_END_TIMER),
    GunStepRule(P_K4_OPEN_STEP, 14),            // to 14.0 less the reserve
    GunStepRule(P_K4_OPEN_STEP_2, 14),          // to 14.0
    {P_K4_OPEN_RESERVE, PARAM_COUNT, 13 << 16}, // a cell of the beam gun's set
    AnyRule(P_K4_STOP),
    OffsetRule(P_K4_BEAM_START),
    GunTurnRule(P_K4_TURN),
    AnyRule(P_K4_BEAM_DELAY),
    AnyRule(P_K4_BEAM_HOLD),
    GunStepRule(P_K4_WIDTH_STEP, 8), // the beam widens to 8.0 and narrows below 0
    // 0 would lay the beam for ever within a frame, and so would a step whose product with a cosine wraps
    // to a few pixels: 1 pixel up to one that, times a whole cosine, leaves the box at once in 32 bits.
    RangeRule(P_K4_BEAM_STEP, 1, (INT32_MAX >> 16) - 648),
    AnyRule(P_K5_PERIOD), // counted round its loop: 0 or below never comes
    AnyRule(P_K5_END_TIMER),
    GunTurnRule(P_K5_TURN),
    GunStepRule(P_K5_OPEN_STEP, 6),
    AnyRule(P_K5_FIRING),
    OffsetRule(P_K5_MUZZLE),
    AnyRule(P_K5_SPEED),
    AnyRule(P_K6_END_TIMER),
    GunStepRule(P_K6_OPEN_STEP, 6),
    GunTurnRule(P_K6_TURN),
    AnyRule(P_K6_LAUNCH_A),
    AnyRule(P_K6_LAUNCH_B),
    AnyRule(P_K6_FIRING),
    AnyRule(P_K6_MOVER_SPEED),
    AnyRule(P_K6_REAIM),            // counted round its loop: 0 or below never comes
    AnyRule(P_K6_MOVER_TURN),       // TurnHeading takes any turn: 0 or below never turns
    AnyRule(P_K6_REAIM_AGE),        // only compared: 0 or below never re-aims
    NotZeroRule(P_K6_MINE_SPACING), // a remainder's divisor
    AgeingRule(P_K6_MINE_AGE, 10),
    AnyRule(P_K6_MINE_SAFE),     // only compared with the age: 0 or below never hurts
    AnyRule(P_K7_LEAST_GAP),     // added to the draw in 64 bits; a gap below 0 fires no more
    NotZeroRule(P_K7_GAP_RANGE), // a random bound, as its unsigned width
    AnyRule(P_K7_END_TIMER),
    AnyRule(P_K7_TRACK_TURN), // 0 or below never comes onto the marker: no fireball until the firing ends
    // The sweep's step either way (0: the flame holds its aim); negated, and within 512 and one step of
    // the aim.
    RangeRule(P_K7_SWEEP_STEP, -SWEEP_STEP_MAX, SWEEP_STEP_MAX),
    GunStepRule(P_K7_OPEN_STEP, 6),
    AnyRule(P_K7_SPEED),  // nothing culls a fireball (it lives by its growth): its place wraps
    AnyRule(P_K7_SIZE_A), // only compared with the size, which grows held at INT32_MAX
    AnyRule(P_K7_SIZE_B),
    // Growth of 0 keeps the fireball at its size (until a bomb); below 0 its cell would leave the set.
    AtLeastRule(P_K7_GROW_A, 0),
    AtLeastRule(P_K7_GROW_B, 0),
    AtLeastRule(P_K7_GROW_C, 0),
    {P_K7_HIT_SCALE, PARAM_RANGE, 0, 1 << 16}, // a scale the drawing takes
    ScaleStepRule(P_K7_HIT_GROW),
    AnyRule(P_K7_SAFE_SIZE),         // only compared with the size: 0 or below never hurts
    AtLeastRule(P_K8_CLOSE_STEP, 0), // 0 holds the gun closing; below 0 its cell would leave the set
    GunTurnRule(P_K8_TURN),
    NotZeroRule(P_K8_RELOCK), // a remainder's divisor
    AnyRule(P_K8_END_TIMER),
    OffsetRule(P_K8_MUZZLE),
    // A volley holds a flag per bullet: as many as the game's blocks allow (0 or below: no volley).
    RangeRule(P_K8_BULLETS, INT32_MIN, VOLLEY_BULLETS_MAX),
    AnyRule(P_K8_SIGHT_ANIM), // the loop step keeps any step inside the loop
    AnyRule(P_K8_LAUNCH),
    AnyRule(P_K8_PAUSE),
    // A remainder's and a 64-bit quotient's divisor: below 0 the volley's last bullet never comes, and it
    // fires on until the gun's end.
    NotZeroRule(P_K8_BULLET_PERIOD),
    {P_K8_MISSILE_LAYER, PARAM_LAYER}, // a task layer
    {P_K8_SIGHT_LAYER, PARAM_LAYER},   // a task layer
    AnyRule(P_K8_LABEL_X),             // added to the locked point, wrapping
    AnyRule(P_K8_LABEL_Y),
    // Below 2 (a 32,768th of a pixel) the steps' rounding may stop the missile short of its point, and
    // its gun waits for it; any greater speed comes in steps of a pixel, at most STEPS_MOST a frame.
    AtLeastRule(P_K8_MISSILE_SPEED, 2),
    NotZeroRule(P_K8_SMOKE_PERIOD), // a remainder's divisor
    OffsetRule(P_K8_SMOKE_BEHIND),
    {P_K8_SMOKE_LAYER, PARAM_LAYER}, // a task layer
    AgeingRule(P_K8_SMOKE_ANIM, 13),
    // In steps of a pixel (at most STEPS_MOST a frame); 0 or below stands the bullets (their gather ends by
    // its frame).
    AnyRule(P_K8_BULLET_SPEED),
    {P_K8_BULLET_LAYER, PARAM_LAYER}, // a task layer
    AnyRule(P_K8_BULLET_TURN), // TurnHeading takes any turn: 0 or below flies straight (and spreads none)
    NotZeroRule(P_K8_TRAIL_PERIOD),  // a remainder's divisor
    {P_K8_TRAIL_LAYER, PARAM_LAYER}, // a task layer
    AnyRule(P_K8_TRAIL_ANIM),        // 0 keeps the mark unseen or on its stage; below the delay, unseen
    AnyRule(P_K8_TRAIL_DELAY),       // only compared with the phase, in 64 bits
    {P_K8_BLAST_LAYER, PARAM_LAYER}, // a task layer
    AgeingRule(P_K8_BLAST_ANIM, 17),
    AnyRule(P_K8_BLAST_HURT_FIRST), // the blast's hurting cells: only compared with its cell
    AnyRule(P_K8_BLAST_HURT_LAST),
    // The runner is not culled before it flies off, its place wrapping: 0 (or below a 256th of a pixel, as
    // it moves by (speed >> 8) steps) stands it; below 0 it would fly from its corner and edge.
    AtLeastRule(P_R_RUN_SPEED, 0),
    AtLeastRule(P_R_SPEED, 0),
    AtLeastRule(P_R_LEAST_SPEED, 0),
    AtLeastRule(P_R_TOP_SPEED, 0),
    // Its changes of speed, held between those speeds: 0 keeps the speed; below 0 it would run without end.
    AtLeastRule(P_R_SLOWING, 0),
    AtLeastRule(P_R_SPEEDING, 0),
    AtLeastRule(P_R_TURN, 0),             // std::clamp takes it: 0 flies it straight on (held in 32 bits)
    {P_R_SCALE, PARAM_RANGE, 0, 1 << 16}, // a scale the drawing takes
    ScaleStepRule(P_R_SCALE_STEP),
    NotZeroRule(P_R_FAN_PERIOD),  // a remainder's divisor
    AtLeastRule(P_R_OFF_TURN, 0), // std::clamp takes it: never below 0
    AnyRule(P_R_OFF_SPEED),
    AnyRule(P_R_OFF_REAIM),    // only compared with the frame: 0 or below never re-aims
    AnyRule(P_F5_SPEED),       // the uncut chase, held in 32 bits: 0 stands, below 0 it backs away
    AtLeastRule(P_F5_TURN, 0), // std::clamp takes it: never below 0
    AnyRule(P_F5_FLEE_RANGE),  // a squared distance, compared in 64 bits: 0 or below never flees
    AnyRule(P_F5_DIVE_RANGE),  // as above: 0 or below never dives
    // A diver's flee and dive counts run down only from above 0 and are only compared: one of 0 or below
    // keeps it fleeing, or standing in its dive, until the stage's clear takes it.
    AnyRule(P_F5_FLEE),
    AnyRule(P_F5_COUNTDOWN),
    AnyRule(P_F5_BURST_AT),        // only compared with the countdown
    AtLeastRule(P_F5_OFF_TURN, 0), // std::clamp takes it: never below 0
    AnyRule(P_F5_OFF_SPEED),
    // 0 never spreads the wings: the diver stands in its dive until the stage's clear takes it; the spread
    // and its steps, times a cosine, wrap.
    AnyRule(P_F5_WING_STEP),
    OffsetRule(P_F5_WING_SPREAD),
    {P_F5_SCALE, PARAM_RANGE, 0, 1 << 16}, // a scale the drawing takes
    ScaleStepRule(P_F5_SCALE_STEP),
    AnyRule(P_F_COOL), // runs down from above 0: below 0 the diver never dives
    AnyRule(P_F5_SHOT_SPEED),
    AnyRule(P_F5_SHOT_REAIM),     // counted round its loop: 0 or below never comes
    AnyRule(P_F5_SHOT_TURN),      // TurnHeading takes any turn: 0 or below never turns
    AnyRule(P_F5_SHOT_REAIM_AGE), // only compared with the age: 0 or below never re-aims
    AnyRule(P_F5_PUFF_PERIOD),    // counted round its loop: 0 or below never comes
    AgeingRule(P_F5_PUFF_ANIM, 9),
    AnyRule(P_F10_SPEED),       // as the other diver's
    AtLeastRule(P_F10_TURN, 0), // std::clamp takes it: never below 0
    AnyRule(P_F10_FLEE_RANGE),  // as the other diver's
    AnyRule(P_F10_DIVE_RANGE),
    AnyRule(P_F10_FLEE),
    AnyRule(P_F10_FIRE_LOW), // the firing window: only compared with the countdown
    AnyRule(P_F10_COUNTDOWN),
    AnyRule(P_F10_FIRE_HIGH),
    NotZeroRule(P_F10_FIRE_PERIOD), // a remainder's divisor
    AtLeastRule(P_F10_OFF_TURN, 0), // std::clamp takes it: never below 0
    AnyRule(P_F10_OFF_SPEED),
    AnyRule(P_F10_WING_STEP), // as the other diver's
    OffsetRule(P_F10_WING_SPREAD),
    {P_F10_SCALE, PARAM_RANGE, 0, 1 << 16}, // a scale the drawing takes
    ScaleStepRule(P_F10_SCALE_STEP),
    AnyRule(P_F10_WING_ANIM),  // the loop step keeps any step inside the loop
    AnyRule(P_F10_CHIP_SPEED), // an erased shot's chip and blast fly at it: both wrap and are culled or age
    AnyRule(P_F10_SHOT_ANIM),  // the loop step keeps any step inside the loop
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
