#include "bosses/vt030.h"

#include <iterator>

#include "bosses/param_bounds.h"
#include "bosses/unit_hooks.h"
#include "bosses/vt030_unit.h"

namespace vt030 {

namespace {

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset,
                                             PLANE_C_ENTRY.mOffset, PLANE_D_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set              plane    cells cols  x0   y0    w    h   hit            hitX hitY       hot
    {&mHeadSet,        PLANE_A,  2,  1,    0,   8, 128, 144, HIT_SQUARE,      0,   0, 0, 0, 64, 72},
    {&mHeadTurnSet,    PLANE_A,  1,  1,  128, 128, 152, 152, HIT_NONE,        0,   0, 0, 0, 76, 76},
    {&mBodySet,        PLANE_A,  4,  4,  128,   0, 128, 128, HIT_SYMMETRIC, 128,   0, 0, 0, 64, 64},
    {&mMinionSet,      PLANE_B, 16,  8,    0,   0,  64,  64, HIT_SYMMETRIC,   0, 144, 0, 0, 32, 48},
    {&mChargeSet,      PLANE_B,  2,  1,  544,   0,  32,  64, HIT_NONE,        0,   0, 0, 0,  0,  0},
    {&mShot0Set,       PLANE_B, 32, 16,    0, 128,  32,  32, HIT_SQUARE,      0, 208, 0, 0, 16, 16},
    {&mShot1Set,       PLANE_B, 32, 16,    0, 192,  32,  32, HIT_SYMMETRIC,  32, 208, 0, 0, 16, 16},
    {&mShot2Set,       PLANE_B, 10, 10,    0, 256,  32,  32, HIT_SYMMETRIC,   0, 240, 0, 0, 16, 16},
    {&mShot3Sets[0],   PLANE_C, 32, 16,    0,   0,  32,  32, HIT_SQUARE,    128, 128, 0, 0, 16, 16},
    {&mShot3Sets[1],   PLANE_C, 32, 16,    0,  64,  32,  32, HIT_SQUARE,    128, 128, 0, 0, 16, 16},
    {&mShot3Sets[2],   PLANE_C, 32, 16,    0, 128,  32,  32, HIT_SQUARE,    128, 128, 0, 0, 16, 16},
    {&mShot3Sets[3],   PLANE_C, 32, 16,    0, 192,  32,  32, HIT_SQUARE,    128, 128, 0, 0, 16, 16},
    {&mShot3Sets[4],   PLANE_C, 32, 16,    0, 256,  32,  32, HIT_SQUARE,    128, 128, 0, 0, 16, 16},
    {&mShot4Set,       PLANE_D, 64, 10,    0,   0,  64,  64, HIT_SQUARE,     64, 128, 0, 0, 32, 32},
    {&mMinionShotSet,  PLANE_B,  8,  8,    0, 288,  32,  32, HIT_SQUARE,     32, 240, 0, 0, 16, 16},
    {&mPuffSet,        PLANE_B,  5,  5,  320, 256,  32,  32, HIT_NONE,        0,   0, 0, 0, 16, 16},
    {&mGlowSet,        PLANE_B, 28, 13,    0, 320,  48,  48, HIT_NONE,        0,   0, 0, 0, 24, 24},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt030", nullptr, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block. The attacks' waits, lengths, dash times, end-timer frames and
// periods are only compared with a frame (a period of 0 never comes), so they take every value: a moment
// that never comes leaves the attack to the boss's attack ceiling (not so the volley's length, see its
// rule). Turn steps bound a turn from both sides,
// so they are never negative (0 turns the head only onto an exact aim). Elsewhere a field keeps the bound
// the code needs, written beside it: steps keep an animation inside its cells; the beam is no taller than
// its cell and its charge step is not negative; the counts it keeps arrays of or loops over stay within
// them; the stride steps on by less than half a turn, so the shot's stride angle stays where its update
// keeps it. A triggered minion's aim and window take every value: their sum, its timer, is taken in 64 bits
// and held to 32. Positions, speeds, muzzle distances, the body's spacing and the tail's raise are 32-bit
// sums and products that wrap, as the coordinates they move do, so they take every value (a shot's step of
// 0 stands, a negative one flies backwards); minions walk their speed through a wrapping budget, so any
// speed walks (0 or below stands).
constexpr int32_t kBrakingGrowHeld = (10 << 16) - 1; // the braking shot's last cell, held
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    RangeRule(P_MINIONS, INT32_MIN, MINION_CAPACITY), // the boss's minion arrays (0 or below: none)
    AnyRule(P_IDLE_LIMIT),
    // The walk adds it to a wrapping budget of 16.16 pixels: 0 stands, and a negative one runs the budget
    // down until it wraps, then walks what it has come to; a frame's walk, dashing or not, takes at most
    // WALK_STEPS_MOST of its whole pixels.
    AnyRule(P_BOSS_SPEED),
    AnyRule(P_TAIL_RAISE),
    AnyRule(P_SPACING_START),
    AnyRule(P_SPACING_END),
    // Read through StepLoop, which keeps any step inside its loop: a step that never brings a charging
    // minion's walk back to its first cell leaves its charge to the aim's timer.
    AnyRule(P_MINION_ANIM),
    AnyRule(P_MINION_SPEED),
    UnreadRule(9),
    {P_BEAM_HEIGHT, PARAM_COUNT, BEAM_ROOM << 16}, // drawn from the rows of its cell
    // The charge is held at the height and drains to 0: any step from 0 (the charge stands, and the
    // minion's timer ends its aim and its cooldown) up to what one from the height carries.
    RangeRule(P_BEAM_STEP, 0, INT32_MAX - (BEAM_ROOM << 16)),
    AnyRule(P_MINION_SHOT_SPEED),
    AnyRule(P_MINION_SHOT_ANIM), // read through StepLoop, which keeps any step inside its loop
    AnyRule(P_A0_WAIT),
    AnyRule(P_A0_AIMED_WAIT),
    AnyRule(P_A0_LENGTH),
    AtLeastRule(P_A0_TURN, 0), // bounds a turn from both sides: below 0 the sides cross
    AnyRule(P_A0_END_TIMER),
    AnyRule(P_A0_PERIOD),
    AnyRule(P_A0_SHOT_SPEED),
    AnyRule(P_A1_WAIT),
    AnyRule(P_A1_AIMED_WAIT),
    // The boss walks through it, and its state timer stands while it waits at a wall to turn: a boss
    // pinned in a pocket of the field, where nearly every step meets a wall, waits nearly every frame, and
    // its timer comes down to the attack ceiling only after hundreds of times the ceiling (more than a day
    // of play). Only the length ends the attack, so it is a frame count.
    FramesRule(P_A1_LENGTH),
    AtLeastRule(P_A1_TURN, 0), // bounds a turn from both sides: below 0 the sides cross
    AnyRule(P_A1_END_TIMER),
    AnyRule(P_A1_PERIOD),
    AnyRule(P_A1_MUZZLE),
    AnyRule(P_A1_SHOT_SPEED),
    AnyRule(P_A2_WAIT),
    AnyRule(P_A2_LENGTH),
    AnyRule(P_A2_END_TIMER),
    AnyRule(P_A2_PERIOD),
    AnyRule(P_A2_SHOT_SPEED),
    AnyRule(P_A2_STOP_SPEED),
    // Held below its last cell's end: any step from 0 up to what one more from there carries.
    RangeRule(P_A2_GROW, 0, INT32_MAX - kBrakingGrowHeld),
    // A puff ends only past its five cells (no erase ends it): any step from 0 (it stands until the stage's
    // clear) up to what one from below their end carries, so that its cell never wraps below the first.
    RangeRule(P_A2_PUFF_ANIM, 0, INT32_MAX - (5 << 16) + 1),
    AnyRule(P_A2_PUFF_PERIOD),
    AnyRule(P_A3_WAIT),
    AnyRule(P_A3_AIMED_WAIT),
    AnyRule(P_A3_LENGTH),
    AtLeastRule(P_A3_TURN, 0), // bounds a turn from both sides: below 0 the sides cross
    AnyRule(P_A3_END_TIMER),
    AnyRule(P_A3_PERIOD),
    AnyRule(P_A3_REAIM),
    // The stride shot is not culled before its release, and its centre wraps as 32-bit positions do: its
    // stride (a negative one strides backwards), speed and flight take every value. Its stride angle steps
    // on from 0 (0 holds the shot on its stride until an erase): below 0, or from half a turn up, where
    // one half turn back no longer brings it below 4096, it would run to an overflow.
    AnyRule(P_A3_STRIDE),
    RangeRule(P_A3_STRIDE_STEP, 0, 2047),
    AnyRule(P_A3_SHOT_SPEED),
    AnyRule(P_A3_FLIGHT),
    AnyRule(P_A4_WAIT),
    AnyRule(P_A4_AIMED_WAIT),
    AnyRule(P_A4_LENGTH),
    AtLeastRule(P_A4_TURN, 0), // bounds a turn from both sides: below 0 the sides cross
    AnyRule(P_A4_END_TIMER),
    AnyRule(P_A4_PERIOD),
    AnyRule(P_A4_REAIM),
    AnyRule(P_A4_SHOT_SPEED),
    // The growing shot's scale takes every value: the play's sprite budget bounds what its drawing
    // stretches over the screen, and 0 or below it neither shows nor hurts. Its step is a plain sum that
    // wraps; the largest scale caps it.
    AnyRule(P_A4_SCALE_START),
    AnyRule(P_A4_SCALE_MAX),
    AnyRule(P_A4_SCALE_STEP),
    AnyRule(P_A4_ANIM),     // as the minions' shot's
    AnyRule(P_TRIGGER_AIM), // a triggered minion's timer is their sum, held to 32 bits
    AnyRule(P_TRIGGER_WINDOW),
    UnreadRule(63),
    AnyRule(P_TRIGGER_PERIOD),
    AnyRule(P_A6_RING_PERIOD),
    AnyRule(P_A5_WAIT),
    AnyRule(P_A5_DASH),
    AnyRule(P_A5_END_TIMER),
    // Walks of the body in one frame, each with its own steps and trail entry: 0 or below stands through
    // the dash, and a frame makes DASH_CALLS_MOST of them at most.
    AnyRule(P_A5_DASH_CALLS),
    // The glow's phase is taken round its loop: any step from 0 (a step of a whole loop stands, and the
    // dash waits for the glow to drain until the stage's clear) up to what one from below the loop carries;
    // below 0 it would show a cell before the first.
    RangeRule(P_A5_GLOW_ANIM, 0, INT32_MAX - GLOW_LOOP + 1),
    AnyRule(P_A5_GLOW_TIME),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt030
