#include "bosses/vt030.h"

#include <iterator>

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

const UnitResources kResources{
    "vt030",       nullptr, 0,           PALETTE_ENTRY, MASK_ENTRY,
    kPlaneOffsets, mPlanes, PLANE_COUNT, kSets,         static_cast<int>(std::size(kSets)),
};

// What the reading code needs of the block: the periods it divides by, the waits, lengths and turn steps
// without which an attack would never end, steps that keep an animation inside its cells, a beam no taller
// than its cell, and counts it keeps arrays of or loops over.
const ParamRule kRules[] = {
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT},
    {P_MINION_ANIM, PARAM_PERIOD}, // the walk animation must run out before a minion charges
    {P_MINION_ANIM, PARAM_COUNT, (MINION_CELLS << 16) - 1},
    {P_BEAM_HEIGHT, PARAM_COUNT, BEAM_ROOM << 16},
    {P_BEAM_STEP, PARAM_PERIOD}, // the beam must fill and drain
    {P_MINION_SHOT_ANIM, PARAM_COUNT, (MINION_CELLS << 16) - 1},
    {P_A0_WAIT, PARAM_PERIOD},
    {P_A0_AIMED_WAIT, PARAM_PERIOD},
    {P_A0_LENGTH, PARAM_PERIOD},
    {P_A0_TURN, PARAM_PERIOD},
    {P_A0_PERIOD, PARAM_PERIOD},
    {P_A1_WAIT, PARAM_PERIOD},
    {P_A1_AIMED_WAIT, PARAM_PERIOD},
    {P_A1_LENGTH, PARAM_PERIOD},
    {P_A1_TURN, PARAM_PERIOD},
    {P_A1_PERIOD, PARAM_PERIOD},
    {P_A2_WAIT, PARAM_PERIOD},
    {P_A2_LENGTH, PARAM_PERIOD},
    {P_A2_PERIOD, PARAM_PERIOD},
    {P_A2_GROW, PARAM_COUNT, 0x9FFFF},
    {P_A2_PUFF_ANIM, PARAM_PERIOD}, // a puff must fade
    {P_A2_PUFF_PERIOD, PARAM_PERIOD},
    {P_A3_WAIT, PARAM_PERIOD},
    {P_A3_AIMED_WAIT, PARAM_PERIOD},
    {P_A3_LENGTH, PARAM_PERIOD},
    {P_A3_TURN, PARAM_PERIOD},
    {P_A3_PERIOD, PARAM_PERIOD},
    {P_A3_REAIM, PARAM_PERIOD},
    {P_A4_WAIT, PARAM_PERIOD},
    {P_A4_AIMED_WAIT, PARAM_PERIOD},
    {P_A4_LENGTH, PARAM_PERIOD},
    {P_A4_TURN, PARAM_PERIOD},
    {P_A4_PERIOD, PARAM_PERIOD},
    {P_A4_REAIM, PARAM_PERIOD},
    {P_A4_ANIM, PARAM_COUNT, (2 << 16) - 1},
    {P_TRIGGER_WINDOW, PARAM_PERIOD},
    {P_TRIGGER_PERIOD, PARAM_PERIOD},
    {P_A6_RING_PERIOD, PARAM_PERIOD},
    {P_A5_WAIT, PARAM_PERIOD},
    {P_A5_DASH, PARAM_PERIOD},
    {P_A5_GLOW_TIME, PARAM_PERIOD},
    {P_A5_DASH_CALLS, PARAM_COUNT, 32},
    {P_A5_GLOW_ANIM, PARAM_COUNT, GLOW_LOOP - 1},
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt030
