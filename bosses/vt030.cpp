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

// What the reading code needs of the block: every field bounded from both sides. The periods it divides by,
// and the waits, lengths and turn steps without which an attack would never end, are at least 1; steps keep
// an animation inside its cells and make it move on (the dash waits for the glow to drain); the beam is no
// taller than its cell and grows; the counts it keeps arrays of or loops over stay within them; the stride
// steps on by less than half a turn, so the shot's stride angle stays where its update keeps it.
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT},
    AnyRule(P_IDLE_LIMIT),
    SpeedRule(P_BOSS_SPEED),
    PixelsRule(P_TAIL_RAISE),
    RangeRule(P_SPACING_START, 0, 8 << 16),
    RangeRule(P_SPACING_END, 0, 8 << 16),
    RangeRule(P_MINION_ANIM, 0, 1 << 16), // a charging minion must come back to its first cell
    SpeedRule(P_MINION_SPEED, 0),
    UnreadRule(9),
    {P_BEAM_HEIGHT, PARAM_COUNT, BEAM_ROOM << 16},
    RangeRule(P_BEAM_STEP, 1 << 11, BEAM_ROOM << 16),
    SpeedRule(P_MINION_SHOT_SPEED, 0),
    {P_MINION_SHOT_ANIM, PARAM_COUNT, (MINION_CELLS << 16) - 1},
    FramesRule(P_A0_WAIT),
    FramesRule(P_A0_AIMED_WAIT),
    FramesRule(P_A0_LENGTH),
    TurnRule(P_A0_TURN, 1),
    FramesRule(P_A0_END_TIMER),
    PeriodRule(P_A0_PERIOD),
    SpeedRule(P_A0_SHOT_SPEED),
    FramesRule(P_A1_WAIT),
    FramesRule(P_A1_AIMED_WAIT),
    FramesRule(P_A1_LENGTH),
    TurnRule(P_A1_TURN, 1),
    FramesRule(P_A1_END_TIMER),
    PeriodRule(P_A1_PERIOD),
    PixelsRule(P_A1_MUZZLE),
    SpeedRule(P_A1_SHOT_SPEED),
    FramesRule(P_A2_WAIT),
    FramesRule(P_A2_LENGTH),
    FramesRule(P_A2_END_TIMER),
    PeriodRule(P_A2_PERIOD),
    SpeedRule(P_A2_SHOT_SPEED),
    SpeedRule(P_A2_STOP_SPEED, 0),
    {P_A2_GROW, PARAM_COUNT, 0x9FFFF},
    RangeRule(P_A2_PUFF_ANIM, 1 << 11, 5 << 16),
    PeriodRule(P_A2_PUFF_PERIOD),
    FramesRule(P_A3_WAIT),
    FramesRule(P_A3_AIMED_WAIT),
    FramesRule(P_A3_LENGTH),
    TurnRule(P_A3_TURN, 1),
    FramesRule(P_A3_END_TIMER),
    PeriodRule(P_A3_PERIOD),
    PeriodRule(P_A3_REAIM),
    RangeRule(P_A3_STRIDE, 0, 320),
    RangeRule(P_A3_STRIDE_STEP, 1, 2047),
    SpeedRule(P_A3_SHOT_SPEED),
    FramesRule(P_A3_FLIGHT, 0),
    FramesRule(P_A4_WAIT),
    FramesRule(P_A4_AIMED_WAIT),
    FramesRule(P_A4_LENGTH),
    TurnRule(P_A4_TURN, 1),
    FramesRule(P_A4_END_TIMER),
    PeriodRule(P_A4_PERIOD),
    PeriodRule(P_A4_REAIM),
    SpeedRule(P_A4_SHOT_SPEED),
    RangeRule(P_A4_SCALE_START, BOSS_SCALE_MIN, 2 * PARAM_UNIT_SCALE),
    RangeRule(P_A4_SCALE_MAX, BOSS_SCALE_MIN, 2 * PARAM_UNIT_SCALE),
    RangeRule(P_A4_SCALE_STEP, 0, PARAM_UNIT_SCALE),
    {P_A4_ANIM, PARAM_COUNT, (2 << 16) - 1},
    FramesRule(P_TRIGGER_AIM, 0),
    FramesRule(P_TRIGGER_WINDOW),
    UnreadRule(63),
    PeriodRule(P_TRIGGER_PERIOD),
    PeriodRule(P_A6_RING_PERIOD),
    FramesRule(P_A5_WAIT),
    FramesRule(P_A5_DASH),
    FramesRule(P_A5_END_TIMER),
    {P_A5_DASH_CALLS, PARAM_COUNT, 32},
    RangeRule(P_A5_GLOW_ANIM, 1 << 12, GLOW_LOOP - 1), // the glow drains, so the dash ends
    FramesRule(P_A5_GLOW_TIME),
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt030
