#include "bosses/vt050.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt050_unit.h"

namespace vt050 {

namespace {

const int kSounds[] = {SE_EYE_LASER, SE_SEEKER_BLAST};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_0_ENTRY.mOffset, PLANE_1_ENTRY.mOffset,
                                             PLANE_2_ENTRY.mOffset, PLANE_3_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set                 plane     cells cols  x0   y0   w   h   hit            hitX hitY hitW hitH hot    masks at
    {&mBossSet,           PLANE_0,  17,  6,    0,   0, 96, 96, HIT_SYMMETRIC,   0,   0,  0,  0, 48, 48},
    {&mEyeChargeSet,      PLANE_1,  10, 10,    0, 176, 32, 32, HIT_NONE,        0,   0,  0,  0, 16, 16},
    {&mLaserFlareSet,     PLANE_1,  12, 12,    0, 208, 32, 32, HIT_NONE,        0,   0,  0,  0, 16, 16},
    {&mTargetSet,         PLANE_1,  13, 13,    0, 240, 32, 32, HIT_NONE,        0,   0,  0,  0, 16, 16},
    {&mCannonSet,         PLANE_2,  16,  8,    0, 224, 64, 64, HIT_SQUARE,     96,   0,  0,  0, 32, 32},
    {&mMinionSet,         PLANE_1,  12, 12,    0,   0, 48, 48, HIT_SYMMETRIC,   0,  96,  0,  0, 24, 24},
    {&mHomeMarkSet,       PLANE_1,  12, 12,    0, 336, 32, 32, HIT_NONE,        0,   0,  0,  0, 16, 16},
    {&mMinionShotSet,     PLANE_2,  32, 32,    0, 144, 16, 16, HIT_RECT,        0,   0, 16, 16,  8,  8, 1, 0, 336},
    {&mTrailSet,          PLANE_2, 256, 32,    0,   0, 16, 16, HIT_SQUARE,      0, 144,  0,  0,  8,  8},
    {&mSpraySets[0],      PLANE_1,   1,  1,    0, 272, 16, 16, HIT_SQUARE,      0, 224,  0,  0,  8,  8},
    {&mSpraySets[1],      PLANE_1,   1,  1,    0, 288, 16, 16, HIT_SQUARE,      0, 240,  0,  0,  8,  8},
    {&mSpraySets[2],      PLANE_1,   1,  1,    0, 304, 32, 32, HIT_SQUARE,      0, 256,  0,  0, 16, 16},
    {&mCannonShotSet,     PLANE_2,  32, 32,    0, 128, 16, 16, HIT_RECT,        0,   0, 16, 16,  8,  8, 1, 0, 320},
    {&mFormationShotSet,  PLANE_2,  16, 16,    0, 160, 32, 32, HIT_SQUARE,      0, 352,  0,  0, 16, 16},
    {&mLaserSet,          PLANE_3,  10, 10,    0,   0, 32, 32, HIT_SQUARE,      0, 288,  0,  0, 16, 16},
    {&mBlastSet,          PLANE_1,  20, 10,    0,  48, 64, 64, HIT_SQUARE,      0, 160,  0,  0, 32, 32},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt050", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block. The attacks' waits, lengths, moments, periods and end-timer
// frames are only compared with a frame (their sums in 64 bits; a period of 0 never comes), and the
// emitters' sweep only turns back beyond its bound, so they take every value: a moment that never comes
// leaves the attack to the boss's attack ceiling. Looping animation steps take every value: the loop step
// keeps the accumulator inside its cells, backward too. Elsewhere a field keeps the bound the code needs: a
// step toward an end stays inside its cells, one of 0 standing until an erase or the stage's clear.
// Positions, radii, speeds, spins and turns are 32-bit sums and products that wrap, as the coordinates and
// angles they move do, so they take every value: a shot's step of 0 stands, a negative one flies backwards.
// The cage's projection holds its divisor (its depth less a point's distance) at 1 at least, so its radius,
// growth and depth take every value too: a growth of 0 stands at the centre, and a negative one shrinks
// until the radius wraps round to meet its full size.
// The seeker moves by its arrival distance: one below a pixel never arrives, and it flies on until it
// leaves or the stage ends.
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    AnyRule(P_BOSS_ANIM),
    AnyRule(P_IDLE_LIMIT),
    AnyRule(P_MINION_ANIM),
    AnyRule(P_MINION_SHOT_SPEED),
    AnyRule(P_A0_WAIT),
    // The slots' step count: 0 or below lands them at once, but for the lowest, whose count less 1 wraps to
    // the greatest: its slots creep on until the attack's next phase.
    AnyRule(P_A0_MOVE),
    AnyRule(P_A0_GATHERED_WAIT),
    AnyRule(P_A0_SPIN_LENGTH),
    AnyRule(P_A0_RADIUS),
    AnyRule(P_A0_END),
    AnyRule(P_A0_SPIN),
    AnyRule(P_A0_FIRE_SPIN),
    AnyRule(P_A0_FIRE_PERIOD),
    AnyRule(P_A0_MOVE_FRAME),
    AnyRule(P_A0_SHOT_SPEED),
    // The spray's speed is the least plus a draw below the range, a bound of Random1 taken as its unsigned
    // width (a range below 0 draws from the whole 32-bit range, wrapping); Random1 draws nothing from 0.
    AnyRule(P_A1_SPEED_MIN),
    NotZeroRule(P_A1_SPEED_RANGE),
    AnyRule(P_A1_START),
    AnyRule(P_A1_LENGTH),
    AnyRule(P_A1_AFTER),
    AnyRule(P_A2_END),
    AnyRule(P_A2_SKIP),
    AnyRule(P_A2_RADIUS),
    AnyRule(P_A2_GROW),
    AnyRule(P_A2_SPIN),
    AnyRule(P_A2_TEST_PERIOD),
    AnyRule(P_A2_MOVE_START),
    AnyRule(P_A2_MOVE_STOP),
    AnyRule(P_A2_DEPTH),
    AnyRule(P_SEEKER_SPEED),       // also its arrival distance
    AnyRule(P_SEEKER_STEER_AGE),   // only compared with its age: 0 or below steers from the start
    AtLeastRule(P_SEEKER_TURN, 0), // clamps a turn to -step..step: below 0 the ends cross
    // A puff ends past its eight cells or at an erase: any step from 0 (it stands until the erase) up to
    // what one from below their end carries; below 0 it would draw before its first cell.
    RangeRule(P_TRAIL_ANIM, 0, INT32_MAX - (8 << 16) + 1),
    AnyRule(P_TRAIL_HARMLESS), // only compared: 0 or below never hurts, eight cells or more always
    RangeRule(P_BLAST_ANIM, 0, INT32_MAX - (20 << 16) + 1), // as the puffs' step, over twenty cells
    AnyRule(P_BLAST_HARM_FROM), // the harmful cells lie strictly between: only compared
    AnyRule(P_BLAST_HARM_TO),
    AnyRule(P_A3_HOLD),
    // It ends only by firing at its tenth cell (no erase ends it): from 0 (it stands until the stage's
    // clear) up to what one step from below there carries, so that its cell never wraps below the first.
    RangeRule(P_EYE_CHARGE_ANIM, 0, INT32_MAX - (10 << 16) + 1),
    // The laser's ages are only compared with its own (held at its greatest): one never met keeps the laser
    // flaring or at full width until the stage's end, as nothing else ends it.
    AnyRule(P_LASER_FLARE_AGE),
    AnyRule(P_LASER_FADE_AGE),
    UnreadRule(42),
    // The width and the flare wrap as 32-bit sums; the flare is drawn on the set's cells, and a width below
    // two pixels does not hurt.
    AnyRule(P_LASER_WIDTH_GROW),
    AnyRule(P_LASER_FLARE_GROW),
    AnyRule(P_LASER_EARLY_FLARE),
    // The laser ends only by fading (an erase keeps it): 0 keeps it until the stage's clear, and below 0 it
    // widens until its width wraps below 0.
    AnyRule(P_LASER_FADE),
    AnyRule(P_A4_CANNON_FRAME),
    AnyRule(P_EMITTER_LIFE),
    UnreadRule(49),
    AnyRule(P_CANNON_SLIDE),
    AnyRule(P_CANNON_AIM),
    AnyRule(P_CANNON_TURN), // below 0 it turns away from the marker
    AnyRule(P_CANNON_DELAY),
    AnyRule(P_EMITTER_PERIOD),
    AnyRule(P_EMITTER_SWEEP_FROM),
    AnyRule(P_EMITTER_SWEEP),
    AnyRule(P_EMITTER_END_TIMER),
    AnyRule(P_EMITTER_BASE), // added as angles wrap (a negative one swaps the sides)
    AnyRule(P_CANNON_SHOT_SPEED),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt050
