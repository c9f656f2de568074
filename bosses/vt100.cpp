#include "bosses/vt100.h"

#include <cstdint>
#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"

namespace vt100 {

namespace {

const int kSounds[] = {SE_RINGS, SE_BEAMS, SE_SERPENT_TURN, SE_SERPENT_BACK};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_0_ENTRY.mOffset,
                                             PLANE_1_ENTRY.mOffset,
                                             PLANE_2_ENTRY.mOffset,
                                             PLANE_3_ENTRY.mOffset,
                                             PLANE_4_ENTRY.mOffset,
                                             0,
                                             0};

// clang-format off
const SpriteSetRow kSets[] = {
    // set                plane    cells cols  x0   y0    w    h   hit          hitX hitY  hw  hh  hot
    {&mBossSet,           PLANE_0,  8,  8,    0,   0,  64,  64, HIT_SQUARE,     0,   0,  0,  0,  32,  32},
    {&mMinionSet,         PLANE_0,  8,  8,    0, 240,  32,  32, HIT_SQUARE,   352,  64,  0,  0,  16,  16},
    {&mMinionShotSet,     PLANE_0, 14, 14,    0, 272,  16,  16, HIT_SQUARE,   416,  80,  0,  0,   8,   8},
    {&mSparkSets[0],      PLANE_0, 16, 16,    0, 128,   8,   8, HIT_NONE,       0,   0,  0,  0,   4,   4},
    {&mSparkSets[1],      PLANE_0, 15, 15,  128, 128,   8,   8, HIT_NONE,       0,   0,  0,  0,   4,   4},
    {&mWingSrcSets[0],    PLANE_2,  2,  2,    0,   0, 144,  48, HIT_NONE,       0,   0,  0,  0,  72,  24},
    {&mWingSrcSets[1],    PLANE_2,  2,  2,    0,  48, 240,  80, HIT_NONE,       0,   0,  0,  0, 120,  40},
    {&mWingSrcSets[2],    PLANE_2,  2,  2,    0, 128, 176,  48, HIT_NONE,       0,   0,  0,  0,  88,  24},
    {&mWingSets[0],       PLANE_5,  2,  1,    0,   0, 144, 144, HIT_NONE,       0,   0,  0,  0,  72,  72},
    {&mWingSets[1],       PLANE_5,  2,  1,  144,   0, 240, 240, HIT_NONE,       0,   0,  0,  0, 120, 120},
    {&mWingSets[2],       PLANE_5,  2,  1,  384,   0, 176, 176, HIT_NONE,       0,   0,  0,  0,  88,  88},
    {&mWing2SrcSet,       PLANE_2,  1,  1,    8, 360, 208,  48, HIT_NONE,       0,   0,  0,  0, 104,  24},
    {&mWing2Sets[0],      PLANE_5,  2,  2,    0,   0, 208, 208, HIT_NONE,       0,   0,  0,  0, 104, 104},
    {&mWing2Sets[1],      PLANE_5,  2,  2,    0, 208, 208, 208, HIT_NONE,       0,   0,  0,  0, 104, 104},
    {&mWing2Sets[2],      PLANE_6,  2,  2,    0,   0, 208, 208, HIT_NONE,       0,   0,  0,  0, 104, 104},
    {&mWing2Sets[3],      PLANE_6,  2,  2,    0, 208, 208, 208, HIT_NONE,       0,   0,  0,  0, 104, 104},
    {&mArmSrcSet,         PLANE_2,  8,  4,    8, 216, 144,  64, HIT_NONE,       0,   0,  0,  0,  72,  32},
    {&mArmSets[0],        PLANE_5,  1,  1,    0,   0, 144, 144, HIT_NONE,       0,   0,  0,  0,  72,  72},
    {&mArmSets[1],        PLANE_5,  1,  1,  144,   0, 144, 144, HIT_NONE,       0,   0,  0,  0,  72,  72},
    {&mArmSets[2],        PLANE_5,  1,  1,  288,   0, 144, 144, HIT_NONE,       0,   0,  0,  0,  72,  72},
    {&mTrailSets[0],      PLANE_6,  1,  1,    0,   0, 144, 144, HIT_NONE,       0,   0,  0,  0,  72,  72},
    {&mTrailSets[1],      PLANE_6,  1,  1,    0,   0, 144, 144, HIT_NONE,       0,   0,  0,  0,  72,  72},
    {&mTrailSets[2],      PLANE_6,  1,  1,    0,   0, 144, 144, HIT_NONE,       0,   0,  0,  0,  72,  72},
    {&mShot1Set,          PLANE_1, 32, 16,    0,  32,  32,  32, HIT_SQUARE,     0,  96,  0,  0,  16,  16},
    {&mDropSets[0],       PLANE_1,  1,  1,    0,   0,  32,  32, HIT_SQUARE,     0,  64,  0,  0,  16,  16},
    {&mDropSets[1],       PLANE_1,  1,  1,   32,   0,  32,  32, HIT_SQUARE,    32,  64,  0,  0,  16,  16},
    {&mDropSets[2],       PLANE_1,  1,  1,   64,   0,  32,  32, HIT_SQUARE,    64,  64,  0,  0,  16,  16},
    {&mDropSets[3],       PLANE_1,  1,  1,   96,   0,  32,  32, HIT_SQUARE,    96,  64,  0,  0,  16,  16},
    {&mDropSets[4],       PLANE_1,  1,  1,  128,   0,  32,  32, HIT_SQUARE,   128,  64,  0,  0,  16,  16},
    {&mDropSets[5],       PLANE_1,  1,  1,  160,   0,  32,  32, HIT_SQUARE,   160,  64,  0,  0,  16,  16},
    {&mDropSets[6],       PLANE_1,  1,  1,  192,   0,  32,  32, HIT_SQUARE,   192,  64,  0,  0,  16,  16},
    {&mDropSets[7],       PLANE_1,  1,  1,  224,   0,  32,  32, HIT_SQUARE,   224,  64,  0,  0,  16,  16},
    {&mDropSets[8],       PLANE_1,  1,  1,  256,   0,  32,  32, HIT_SQUARE,   256,  64,  0,  0,  16,  16},
    {&mDropSets[9],       PLANE_1,  1,  1,  288,   0,  32,  32, HIT_SQUARE,   288,  64,  0,  0,  16,  16},
    {&mDropSets[10],      PLANE_1,  1,  1,  320,   0,  32,  32, HIT_SQUARE,   320,  64,  0,  0,  16,  16},
    {&mBallSet,           PLANE_1, 32,  8,    0,  96,  64,  64, HIT_NONE,       0,   0,  0,  0,  32,  32},
    // The balls' cores: cells 64 apart inside the ball cells, masks from adjoining windows of 16 columns.
    {&mBallMaskSet,       PLANE_1, 32,  8,   16, 112,  32,  32, HIT_RECT,       0,   0, 32, 32,  16,  16,
        1, 0, 160, 64, 64, 16},
    {&mRingSets[0],       PLANE_3, 64, 13,    0,   0,  48,  48, HIT_NONE,       0,   0,  0,  0,  24,  24},
    {&mRingSets[1],       PLANE_3, 64, 13,    0, 240,  48,  48, HIT_NONE,       0,   0,  0,  0,  24,  24},
    {&mRingSets[2],       PLANE_4, 64, 20,    0,   0,  32,  32, HIT_NONE,       0,   0,  0,  0,  16,  16},
    {&mShot8Sets[0],      PLANE_4, 32, 32,    0, 128,  16,  16, HIT_SQUARE,   384,  64,  0,  0,   8,   8},
    {&mShot8Sets[1],      PLANE_4, 32, 32,    0, 144,  16,  16, HIT_SQUARE,   384,  64,  0,  0,   8,   8},
    {&mShot8Sets[2],      PLANE_4, 32, 32,    0, 160,  16,  16, HIT_SQUARE,   384,  64,  0,  0,   8,   8},
    {&mShot8Sets[3],      PLANE_4, 32, 32,    0, 176,  16,  16, HIT_SQUARE,   384,  64,  0,  0,   8,   8},
    {&mLaserSets[0],      PLANE_4, 32, 32,    0, 192,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[1],      PLANE_4, 32, 32,    0, 208,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[2],      PLANE_4, 32, 32,    0, 224,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[3],      PLANE_4, 32, 32,    0, 240,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[4],      PLANE_4, 32, 32,    0, 256,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[5],      PLANE_4, 32, 32,    0, 272,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[6],      PLANE_4, 32, 32,    0, 288,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[7],      PLANE_4, 32, 32,    0, 304,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[8],      PLANE_4, 32, 32,    0, 320,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[9],      PLANE_4, 32, 32,    0, 336,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[10],     PLANE_4, 32, 32,    0, 352,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mLaserSets[11],     PLANE_4, 32, 32,    0, 368,  16,  16, HIT_SQUARE,   448,  64,  0,  0,   8,   8},
    {&mPodSet,            PLANE_0, 32, 16,    0, 288,  32,  32, HIT_SQUARE,    64,   0,  0,  0,  16,  16},
    {&mBeamSrcSet,        PLANE_0, 15, 15,    8, 360,  32,  32, HIT_RECT,      16,  16,  2,  2,  16,  16},
    {&mBeamSet,           PLANE_0, 33, 18,    0, 400,  32,  32, HIT_SQUARE,   104,   8,  0,  0,  16,  16},
    {&mSerpentHeadSet,    PLANE_1, 32, 16,    0, 352,  32,  32, HIT_SQUARE,    64,   0,  0,  0,  16,  16},
    {&mSerpentBodySet,    PLANE_1, 32, 32,    0, 416,  16,  16, HIT_NONE,       0,   0,  0,  0,   8,   8},
    {&mShot64Set,         PLANE_1, 18, 18,    0, 432,  16,  16, HIT_SQUARE,   416,  64,  0,  0,   8,   8},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt100", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block: divisors and random bounds above 0, animation steps inside
// their cells, laser widths inside their sets, serpents inside their room and layers the list has. Waits,
// phase lengths and ages that are only compared (with the attack's frame, the pool's frame or a drop's age),
// spark intervals (none at 0 or below) and end timers take any value: one never met holds the attack until
// the boss's ceiling frees the boss. The shots are culled once they leave their box, so they take any step
// the cull leaves in 32 bits (0 keeps a shot where it is, a negative step sends it backwards), and so do the
// pool's drops. The pods' travel speed takes any value (0 or below: they stand at their end points at once);
// the rates are gathered with a floor (0 or below fires nothing). The rest is held where the code says why:
// radii, reaches and walking steps whose places stay in 32 bits, frame counts of the lasers and of the
// minions' timer, and rates whose gathered sums do.
inline constexpr int32_t FRAMES_MAX = 1200;
inline constexpr int32_t LEAVING_SPEED = 1 << 16; // the least speed of a mover that lives until it leaves
inline constexpr int32_t RATE_MAX = 4 << 16;
inline constexpr int32_t POD_RADIUS_MAX = 256;
// A turn added to (or taken from) an angle that is wrapped each frame.
inline constexpr int32_t TURN_MAX = INT32_MAX - 4095;
inline constexpr int32_t SERPENT_SPEED_MAX = PARAM_STEP_MAX / (CAttack64::TRAIL_POINTS - 1);
// How far in whole pixels a place may lie from a point on the field (the boss's or the player's) and stay
// in 32 bits as 16.16.
inline constexpr int32_t FIELD_ROOM = 32767 - 640;
// A ball stands its radius from a centre inside the balls' cull box (-64 .. 703).
inline constexpr int32_t BALL_RADIUS_MAX = 32767 - 703;
// A ring stands its radius (22 or 14 more) from the centre.
inline constexpr int32_t RING_RADIUS_MAX = FIELD_ROOM - 22;
// The pods stand on their circle when they leave; while one is still on the screen (its way out is at most
// the screen box's diagonal, 844 pixels) the others fly as far, and must stay inside the field's surroundings
// (2,048 pixels) that the leaving speed's bound counts.
inline constexpr int32_t POD_CIRCLE_MAX = 2048 - 844;
// A beam starts this far from a pod on that circle, and its chips up to 15 pixels further.
inline constexpr int32_t BEAM_START_MAX = FIELD_ROOM - POD_CIRCLE_MAX - 15;
// A walk along a laser or a beam: a point one step past the field's surroundings stays in 32 bits.
inline constexpr int32_t LINE_STEP_MAX = 32767 - (640 + 2048);

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    // Animation steps: one loop taken off a frame keeps the cell inside its set, and 0 .. loop in 32 bits.
    {P_BOSS_ANIM, PARAM_COUNT, (BOSS_CELLS << 16) - 1},
    {P_MINION_SHOT_ANIM, PARAM_COUNT, (MINION_SHOT_CELLS << 16) - 1},
    {P_MINION_ANIM, PARAM_COUNT, (MINION_CELLS << 16) - 1},
    {P_A64_SHOT_ANIM, PARAM_COUNT, (18 << 16) - 1},
    {P_A1_LAYER, PARAM_LAYER},
    {P_A2_LAYER, PARAM_LAYER},
    {P_A4_LAYER, PARAM_LAYER},
    {P_A8_LAYER, PARAM_LAYER},
    {P_A16_LAYER, PARAM_LAYER},
    {P_A32_LAYER, PARAM_LAYER},
    {P_A64_LAYER, PARAM_LAYER},
    AnyRule(P_A1_WAIT),
    AnyRule(P_A2_WAIT),
    AnyRule(P_A4_WAIT),
    AnyRule(P_A8_WAIT),
    AnyRule(P_A8_STREAM_END),
    AnyRule(P_A16_WAIT),
    AnyRule(P_A16_SINGLE),
    AnyRule(P_A16_SECOND),
    {P_LASER_LINE, PARAM_RANGE, 0, FRAMES_MAX}, // a laser's own frame: it is no attack the ceiling ends
    AnyRule(P_A32_WAIT),
    AnyRule(P_A64_WAIT),
    AnyRule(P_A64_RELEASE_WAIT),
    {P_TRIGGER_LATE, PARAM_RANGE, 0, FRAMES_MAX}, // the minions' timer is the sum of three of these
    AtLeastRule(P_A1_OPEN, 1),                    // a divisor of the wings' turn and scale, in 64 bits
    AnyRule(P_A1_PAUSE),
    AnyRule(P_A1_FANS_END),
    AnyRule(P_A1_PAUSE_AFTER),
    AnyRule(P_A1_BLINK),
    AtLeastRule(P_A2_OPEN, 1), // a divisor of the wings' turn and scale, in 64 bits
    AnyRule(P_A2_PAUSE),
    AnyRule(P_A2_WAIT_POOL),
    AtLeastRule(P_POOL_PERIOD, 1), // a divisor
    AnyRule(P_A2_WAIT_MORE),
    AnyRule(P_A2_BLINK),
    {P_POOL_EDGE_SIZE, PARAM_COUNT, CAttack2Pool::DROP_SIZES - 1},
    AtLeastRule(P_A4_GROW, 1), // a divisor of a phase's frame, in 64 bits
    // Turned in wrapping bits and counted down in 64: 0 stands the arms still, a negative turn goes the other
    // way, and a countdown that never falls to 0 stamps nothing (the ceiling frees the boss).
    AnyRule(P_A4_ARM_TURN),
    AnyRule(P_A4_TURN_FRAMES),
    AtLeastRule(P_A4_REMAKE, 1),      // a divisor
    AtLeastRule(P_A4_SHOT_PERIOD, 1), // a divisor
    // A divisor, and the frame the balls stop growing: below 1 they would grow on and out of 32 bits.
    AtLeastRule(P_A4_BALL_GROW, 1),
    {P_A4_BALL_RADIUS, PARAM_RANGE, -BALL_RADIUS_MAX, BALL_RADIUS_MAX}, // a ball's place stays in 32 bits
    AtLeastRule(P_A8_GROW, 1),                    // a divisor of a phase's frame, in 64 bits
    AtLeastRule(P_A8_SHRINK, 1),                  // a divisor of a phase's frame, in 64 bits
    {P_LASER_WIDTHS, PARAM_RANGE, 1, FRAMES_MAX}, // a laser reaches its widths from 0
    {P_LASER_WIDTHS, PARAM_COUNT, 12},            // one set a width
    // A laser widens to its widths and narrows below 0 on its own (no ceiling ends it): 0 or below never
    // would; any greater step, one past its widths, stays in 32 bits.
    {P_LASER_WIDEN, PARAM_RANGE, 1, INT32_MAX - (12 << 16) + 1},
    {P_LASER_NARROW, PARAM_RANGE, 1, INT32_MAX - (12 << 16) + 1},
    // The walks along a laser: 0 walks on the spot until the walk's limit, a negative step walks backwards.
    {P_LASER_DRAW_STEP, PARAM_RANGE, -LINE_STEP_MAX, LINE_STEP_MAX},
    {P_LASER_HIT_STEP, PARAM_RANGE, -LINE_STEP_MAX, LINE_STEP_MAX},
    {P_LASER_HOLD, PARAM_RANGE, 1, FRAMES_MAX}, // a laser's own frame: it is no attack the ceiling ends
    // The launch radius grows by its step until it reaches the launch radius: 0 holds the pods at the boss
    // (the stage's clear ends the attack), a shrinking radius would run out of 32 bits.
    {P_POD_LAUNCH_STEP, PARAM_RANGE, 0, INT32_MAX - (POD_RADIUS_MAX << 16)},
    {P_POD_TURN, PARAM_RANGE, 1, FRAMES_MAX / 3}, // the pods turn three times in an attack
    AnyRule(P_POD_SPEED),                         // 0 or below: the pods stand at their end points at once
    AnyRule(P_POD_WAIT),      // compared with the attack's frame: one never met waits for the ceiling
    AnyRule(P_POD_WAIT_BEAM), // compared with the attack's frame: one never met waits for the ceiling
    // The widest less 1 stays in 32 bits; the drawn cell is held to the set's 15.
    {P_BEAM_WIDTH, PARAM_RANGE, INT32_MIN + 1, INT32_MAX},
    AtLeastRule(P_BEAM_WIDEN, 1), // a divisor of a phase's frame, in 64 bits
    AnyRule(P_BEAM_HOLD),         // compared with the attack's frame: one never met waits for the ceiling
    // The walks along a beam, as along a laser.
    {P_BEAM_DRAW_STEP, PARAM_RANGE, -LINE_STEP_MAX, LINE_STEP_MAX},
    {P_BEAM_HIT_STEP, PARAM_RANGE, -LINE_STEP_MAX, LINE_STEP_MAX},
    {P_BEAM_CHIP_STEP, PARAM_RANGE, -LINE_STEP_MAX, LINE_STEP_MAX},
    AnyRule(P_POD_ORBIT),          // compared with the attack's frame: one never met waits for the ceiling
    AtLeastRule(P_BEAM_NARROW, 1), // a divisor of a phase's frame, in 64 bits
    // The pods fly on until none is left on the screen: below a whole pixel one pod's step can round to
    // nothing while the others fly on without end and out of 32 bits.
    {P_POD_LEAVE_SPEED, PARAM_RANGE, LEAVING_SPEED, PARAM_STEP_MAX},
    // Trail points behind the heads (one past them draws and releases nothing): a negative one would read
    // the trail ahead of its head.
    AtLeastRule(P_SEGMENT_FIRST, 0),
    // The step of the walks along the trail: 0 or below would never reach the heads.
    AtLeastRule(P_SEGMENT_GAP, 1),
    AnyRule(P_SERPENT_SWIM),  // compared with the attack's frame: one never met waits for the ceiling
    AnyRule(P_SERPENT_PAUSE), // compared with the attack's frame: one never met waits for the ceiling
    AnyRule(P_SERPENT_OUT),   // compared with the frames swum out of reach: one never met waits likewise
    // A divisor of the serpents' spacing; the attack makes room for at most MAX_SERPENTS trails.
    {P_SERPENTS, PARAM_RANGE, 1, CAttack64::MAX_SERPENTS},
    // One release a frame at most, the gathered rate tested once a frame: more would gather past 32 bits.
    {P_A64_RELEASE_RATE, PARAM_RANGE, 1 << 10, 1 << 16},
    // The minions' timer is the sum of three of these; over the window the firing rates gather faster
    // than one shot a frame spends them, and stay in 32 bits only for a window this long.
    {P_TRIGGER_WINDOW, PARAM_RANGE, 1, FRAMES_MAX},
    {P_TRIGGER_SPREAD, PARAM_RANDOM}, // a draw bound; the shot turns by it less its half
    {P_A128_SPREAD, PARAM_RANDOM},    // a draw bound; the shot turns by it less its half
    {P_POOL_EDGE_SIZE, PARAM_COUNT, CAttack2Pool::DROP_SIZES - 1}, // a fan of size + 1 spreads by size
    // The fields without a rule of their kind above.
    {P_IDLE_LIMIT, PARAM_ANY},
    AnyRule(P_BOSS_SPARK0),
    AnyRule(P_BOSS_SPARK1),
    AnyRule(P_MINION_SPARK0),
    AnyRule(P_MINION_SPARK1),
    StepRule(P_MINION_SHOT_SPEED),
    StepRule(P_A1_SPEED0),
    StepRule(P_A1_SPEED1),
    StepRule(P_A1_SPEED2),
    // A drop starts at minus these ages (the negation in 32 bits); a negative one starts it older. Ages
    // are only compared, and stop at their greatest value.
    {P_POOL_EMIT_AGE, PARAM_RANGE, -INT32_MAX, INT32_MAX},
    {P_POOL_FAN_AGE, PARAM_RANGE, -INT32_MAX, INT32_MAX},
    AnyRule(P_POOL_MERGE_AGE), // compared with an age: 0 or below merges the smallest drops at once
    // The drops are culled at their box, and only drops still on the field after their step meet (so the
    // weighted sum of two steps stays small); 0 holds a drop, a negative step reverses it.
    StepRule(P_POOL_SPEED),
    AnyRule(P_POOL_RING_AGE),    // compared with an age: one never met bursts no ring
    AnyRule(P_POOL_EDGE_FRAMES), // compared with the pool's frame: 0 or below, no fan at the edge
    AnyRule(P_A4_STAMP),         // counted in 64 bits: at or below the arms' turn, every frame stamps
    StepRule(P_A4_SHOT_SPEED),
    {P_A4_SPIN, PARAM_RANGE, -TURN_MAX, TURN_MAX},       // wrapped each frame
    {P_A8_RING_TURN0, PARAM_RANGE, -TURN_MAX, TURN_MAX}, // wrapped each frame
    {P_A8_RING_TURN1, PARAM_RANGE, -TURN_MAX, TURN_MAX}, // wrapped each frame
    {P_A8_RING_TURN2, PARAM_RANGE, -TURN_MAX, TURN_MAX}, // wrapped each frame
    // A ring's pictures stand its radius from the centre; the place stays in 32 bits. A negative radius
    // draws the ring through the centre.
    {P_A8_RADIUS0, PARAM_RANGE, -RING_RADIUS_MAX, RING_RADIUS_MAX},
    {P_A8_RADIUS1, PARAM_RANGE, -RING_RADIUS_MAX, RING_RADIUS_MAX},
    {P_A8_RADIUS2, PARAM_RANGE, -RING_RADIUS_MAX, RING_RADIUS_MAX},
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A8_FAN_FROM),
    {P_A8_FAN_TURN0, PARAM_RANGE, -TURN_MAX, TURN_MAX}, // wrapped each frame
    {P_A8_FAN_TURN1, PARAM_RANGE, -TURN_MAX, TURN_MAX}, // wrapped each frame
    StepRule(P_A8_SPEED_02),
    StepRule(P_A8_SPEED_13),
    // Shots per frame (16.16): at most four a frame, each a task; a rate of thousands a frame would fill the
    // task list faster than its cull empties it. Gathered with a floor: 0 or below fires nothing.
    {P_A8_RATE_K0, PARAM_RANGE, INT32_MIN, RATE_MAX},
    {P_A8_RATE_K2, PARAM_RANGE, INT32_MIN, RATE_MAX},
    {P_A8_RATE_K1, PARAM_RANGE, INT32_MIN, RATE_MAX},
    {P_A8_RATE_K3, PARAM_RANGE, INT32_MIN, RATE_MAX},
    AnyRule(P_A16_END_TIMER),
    AnyRule(P_A16_RATE),    // gathered in 64 bits, rounded up each frame: 0 or below starts no laser
    AnyRule(P_LASER_CHIPS), // a chance in a hundred: 0 or below none, 100 or more every point
    {P_POD_LAUNCH_RADIUS, PARAM_RANGE, 0, POD_RADIUS_MAX}, // the launch step's bound counts this radius
    {P_POD_RADIUS, PARAM_RANGE, -POD_CIRCLE_MAX, POD_CIRCLE_MAX}, // they leave from it: see the bound
    {P_BEAM_START, PARAM_RANGE, -BEAM_START_MAX, BEAM_START_MAX}, // the start stays in 32 bits
    {P_POD_ORBIT_TURN, PARAM_RANGE, -TURN_MAX, TURN_MAX},         // wrapped each frame
    AnyRule(P_A32_END_TIMER),
    AnyRule(P_A64_END_TIMER),
    // A serpent is never culled: its head swims at most a trail's length of steps from the boss.
    {P_SERPENT_SPEED, PARAM_RANGE, -SERPENT_SPEED_MAX, SERPENT_SPEED_MAX},
    {P_SERPENT_CURVE, PARAM_RANGE, -TURN_MAX, TURN_MAX},     // wrapped each frame, either way
    {P_SERPENT_SHOT_TURN, PARAM_RANGE, -TURN_MAX, TURN_MAX}, // wrapped each volley
    StepRule(P_A64_SHOT_SPEED),
    {P_TRIGGER_EARLY, PARAM_RANGE, 1, FRAMES_MAX}, // the minions' timer is the sum of three of these
    // Gathered over the firing window above and spent one shot a frame: the sum stays in 32 bits over it.
    // Gathered with a floor: 0 or below fires nothing.
    {P_TRIGGER_RATE, PARAM_RANGE, INT32_MIN, RATE_MAX},
    {P_A128_RATE, PARAM_RANGE, INT32_MIN, RATE_MAX},
    // Fields no code of the unit reads: held at 0.
    UnreadRule(37),
    UnreadRule(42),
    UnreadRule(43),
    UnreadRule(58),
    UnreadRule(78),
    UnreadRule(80),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

// The pods start again at their first count; the pool is the stage's own.
void AfterLoad() {
    mPodCount = POD_COUNT_FIRST;
    mPool = nullptr;
}
void BeforeRelease() {
    mPool = nullptr;
}

} // namespace

BOSS_UNIT_HOOKS_AROUND(UNIT_ROW, kResources, kParams, CBoss, AfterLoad, BeforeRelease)

} // namespace vt100
