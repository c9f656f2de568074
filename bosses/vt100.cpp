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

// What the reading code needs of the block: divisors not 0, random bounds above 0, animation steps inside
// their cells, laser widths inside their sets, serpents inside their room, layers the list has, and the work
// of a frame. Everything else takes any value: places, steps, speeds, radii and turns wrap in 32 bits as the
// game's arithmetic does, and waits, phase lengths, ages and end timers are only compared (one never met
// holds the attack until the boss's ceiling frees the boss, or the stage's clear ends what outlives it).
// The rates of the streams and the lasers take any value too: their sums are gathered with a floor, so
// that 0 or below fires nothing, and the shots and lasers one frame starts are bounded in play.

const ParamRule kRules[] = {
    // The mask is read bit by bit: a bit that names no attack starts nothing, and the ceiling ends an attack
    // that started none.
    {P_ATTACK_MASK, PARAM_ANY},
    // Animation steps: the step keeps its cell inside its loop, of any size, backward too.
    AnyRule(P_BOSS_ANIM),
    AnyRule(P_MINION_SHOT_ANIM),
    AnyRule(P_MINION_ANIM),
    AnyRule(P_A64_SHOT_ANIM),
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
    AnyRule(P_LASER_LINE),
    AnyRule(P_A32_WAIT),
    AnyRule(P_A64_WAIT),
    AnyRule(P_A64_RELEASE_WAIT),
    AnyRule(P_TRIGGER_LATE),
    NotZeroRule(P_A1_OPEN), // a divisor of the wings' turn and scale, in 64 bits
    AnyRule(P_A1_PAUSE),
    AnyRule(P_A1_FANS_END),
    AnyRule(P_A1_PAUSE_AFTER),
    AnyRule(P_A1_BLINK),
    NotZeroRule(P_A2_OPEN), // a divisor of the wings' turn and scale, in 64 bits
    AnyRule(P_A2_PAUSE),
    AnyRule(P_A2_WAIT_POOL),
    NotZeroRule(P_POOL_PERIOD), // a divisor
    AnyRule(P_A2_WAIT_MORE),
    AnyRule(P_A2_BLINK),
    {P_POOL_EDGE_SIZE, PARAM_COUNT, CAttack2Pool::DROP_SIZES - 1},
    NotZeroRule(P_A4_GROW), // a divisor of a phase's frame, in 64 bits
    // Turned in wrapping bits and counted down in 64: 0 stands the arms still, a negative turn goes the other
    // way, and a countdown that never falls to 0 stamps nothing (the ceiling frees the boss).
    AnyRule(P_A4_ARM_TURN),
    AnyRule(P_A4_TURN_FRAMES),
    NotZeroRule(P_A4_REMAKE),      // a divisor
    NotZeroRule(P_A4_SHOT_PERIOD), // a divisor
    // A divisor; below 0 the frame the balls stop growing never comes, and they grow on.
    NotZeroRule(P_A4_BALL_GROW),
    AnyRule(P_A4_BALL_RADIUS),
    NotZeroRule(P_A8_GROW),   // a divisor of a phase's frame, in 64 bits
    NotZeroRule(P_A8_SHRINK), // a divisor of a phase's frame, in 64 bits
    AnyRule(P_LASER_WIDTHS),  // the drawn set is held to the twelve there are
    // A laser's life: a widening or narrowing of 0 or below, or a phase length never met, keeps it until the
    // stage's clear (the lasers living share the points of a frame's walks).
    AnyRule(P_LASER_WIDEN),
    AnyRule(P_LASER_NARROW),
    AnyRule(P_LASER_HOLD),
    // The walks along a laser: a negative step walks backwards, 0 stands on a single point.
    AnyRule(P_LASER_DRAW_STEP),
    AnyRule(P_LASER_HIT_STEP),
    // 0 or below holds the pods at the boss (the ceiling frees the boss) until the radius wraps past the
    // launch radius.
    AnyRule(P_POD_LAUNCH_STEP),
    AnyRule(P_POD_TURN),       // only a turn longer than its frame divides by it
    AnyRule(P_POD_SPEED),      // 0 or below: the pods stand at their end points at once
    AnyRule(P_POD_WAIT),       // compared with the attack's frame: one never met waits for the ceiling
    AnyRule(P_POD_WAIT_BEAM),  // compared with the attack's frame: one never met waits for the ceiling
    AnyRule(P_BEAM_WIDTH),     // the drawn cell is held to the set's 15
    NotZeroRule(P_BEAM_WIDEN), // a divisor of a phase's frame, in 64 bits
    AnyRule(P_BEAM_HOLD),      // compared with the attack's frame: one never met waits for the ceiling
    // The walks along a beam, as along a laser.
    AnyRule(P_BEAM_DRAW_STEP),
    AnyRule(P_BEAM_HIT_STEP),
    AnyRule(P_BEAM_CHIP_STEP),
    AnyRule(P_POD_ORBIT),       // compared with the attack's frame: one never met waits for the ceiling
    NotZeroRule(P_BEAM_NARROW), // a divisor of a phase's frame, in 64 bits
    // The pods fly on until none is left on the screen: one whose step rounds to nothing stays, and the
    // ceiling frees the boss.
    AnyRule(P_POD_LEAVE_SPEED),
    // Trail points behind the heads (one past them draws and releases nothing): a negative one would read
    // the trail ahead of its head.
    AtLeastRule(P_SEGMENT_FIRST, 0),
    // The step of the walks along the trail, and a divisor: 0 or below would never reach the heads.
    AtLeastRule(P_SEGMENT_GAP, 1),
    AnyRule(P_SERPENT_SWIM),  // compared with the attack's frame: one never met waits for the ceiling
    AnyRule(P_SERPENT_PAUSE), // compared with the attack's frame: one never met waits for the ceiling
    AnyRule(P_SERPENT_OUT),   // compared with the frames swum out of reach: one never met waits likewise
    // The serpents: 0 or below makes one (a divisor of their spacing), past CAttack64::MAX_SERPENTS the
    // attack makes that many.
    AnyRule(P_SERPENTS),
    // One release a frame at most: 0 or below releases nothing, and the ceiling frees the boss.
    AnyRule(P_A64_RELEASE_RATE),
    AnyRule(P_TRIGGER_WINDOW),        // the minions' timer is the sum of three of these, wrapping
    {P_TRIGGER_SPREAD, PARAM_RANDOM}, // a draw bound; the shot turns by it less its half
    {P_A128_SPREAD, PARAM_RANDOM},    // a draw bound; the shot turns by it less its half
    {P_POOL_EDGE_SIZE, PARAM_COUNT, CAttack2Pool::DROP_SIZES - 1}, // a fan of size + 1 spreads by size
    // The fields without a rule of their kind above.
    {P_IDLE_LIMIT, PARAM_ANY},
    AnyRule(P_BOSS_SPARK0),
    AnyRule(P_BOSS_SPARK1),
    AnyRule(P_MINION_SPARK0),
    AnyRule(P_MINION_SPARK1),
    // Steps of shots culled at their boxes: 0 keeps a shot where it is, a negative step sends it backwards.
    AnyRule(P_MINION_SHOT_SPEED),
    AnyRule(P_A1_SPEED0),
    AnyRule(P_A1_SPEED1),
    AnyRule(P_A1_SPEED2),
    // A drop starts at minus these ages; a negative one starts it older. Ages are only compared, and stop
    // at their greatest value.
    AnyRule(P_POOL_EMIT_AGE),
    AnyRule(P_POOL_FAN_AGE),
    AnyRule(P_POOL_MERGE_AGE),   // compared with an age: 0 or below merges the smallest drops at once
    AnyRule(P_POOL_SPEED),       // culled at their box: 0 holds a drop, a negative step reverses it
    AnyRule(P_POOL_RING_AGE),    // compared with an age: one never met bursts no ring
    AnyRule(P_POOL_EDGE_FRAMES), // compared with the pool's frame: 0 or below, no fan at the edge
    AnyRule(P_A4_STAMP),         // counted in 64 bits: at or below the arms' turn, every frame stamps
    AnyRule(P_A4_SHOT_SPEED),
    // Turns of angles wrapped each frame.
    AnyRule(P_A4_SPIN),
    AnyRule(P_A8_RING_TURN0),
    AnyRule(P_A8_RING_TURN1),
    AnyRule(P_A8_RING_TURN2),
    // A ring's pictures stand its radius from the centre; a negative radius draws the ring through it.
    AnyRule(P_A8_RADIUS0),
    AnyRule(P_A8_RADIUS1),
    AnyRule(P_A8_RADIUS2),
    AnyRule(P_A8_END_TIMER),
    AnyRule(P_A8_FAN_FROM),
    AnyRule(P_A8_FAN_TURN0),
    AnyRule(P_A8_FAN_TURN1),
    AnyRule(P_A8_SPEED_02),
    AnyRule(P_A8_SPEED_13),
    // Shots per frame (16.16), gathered within 32 bits: 0 or below fires nothing, and a stream fires at most
    // CAttack8::STREAM_SHOTS in a frame.
    AnyRule(P_A8_RATE_K0),
    AnyRule(P_A8_RATE_K2),
    AnyRule(P_A8_RATE_K1),
    AnyRule(P_A8_RATE_K3),
    AnyRule(P_A16_END_TIMER),
    // Lasers a frame (16.16, rounded up), gathered in 64 bits: 0 or below starts no laser, and the attack
    // starts at most CAttack16::LASERS in a frame.
    AnyRule(P_A16_RATE),
    AnyRule(P_LASER_CHIPS), // a chance in a hundred: 0 or below none, 100 or more every point
    AnyRule(P_POD_LAUNCH_RADIUS),
    AnyRule(P_POD_RADIUS),
    AnyRule(P_BEAM_START),
    AnyRule(P_POD_ORBIT_TURN), // wrapped each frame
    AnyRule(P_A32_END_TIMER),
    AnyRule(P_A64_END_TIMER),
    // A serpent is never culled: its trail wraps with it.
    AnyRule(P_SERPENT_SPEED),
    AnyRule(P_SERPENT_CURVE),     // wrapped each frame, either way
    AnyRule(P_SERPENT_SHOT_TURN), // wrapped each volley
    AnyRule(P_A64_SHOT_SPEED),
    AnyRule(P_TRIGGER_EARLY), // the minions' timer is the sum of three of these, wrapping
    // At most one shot a frame, gathered with a floor: 0 or below fires nothing.
    AnyRule(P_TRIGGER_RATE),
    AnyRule(P_A128_RATE),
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
