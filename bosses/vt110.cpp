#include "bosses/vt110.h"

#include <iterator>

#include "bosses/unit_hooks.h"
#include "bosses/vt110_unit.h"

namespace vt110 {

namespace {

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set             plane   cells cols  x0   y0   w    h  hit            hitX hitY  hw  hh  hot      masks
    {&mBossSet,       PLANE_A, 16,   6,    0,   0,  96, 128, HIT_SYMMETRIC,   0,   0,  0,  0, 48, 64},
    {&mMinionSet,     PLANE_B, 16,   8,    0,   0,  64,  64, HIT_SYMMETRIC,  96,   0,  0,  0, 32, 32},
    {&mSatelliteSet,  PLANE_B, 16,  16,    0, 400,  32,  32, HIT_SQUARE,    256,   0,  0,  0, 16, 16},
    {&mArrowSetA,     PLANE_B, 32,  16,    0, 128,  32,  32, HIT_RECT,        0,   0, 32, 32, 16, 16, 1, 0, 128},
    {&mArrowSetB,     PLANE_B, 32,  16,    0, 192,  32,  32, HIT_RECT,        0,   0, 32, 32, 16, 16, 1, 0, 192},
    {&mSmallShotSet,  PLANE_B, 24,  12,    0, 272,  16,  16, HIT_SQUARE,    176,  16,  0,  0,  8,  8},
    {&mRingShotSet,   PLANE_B,  8,   8,  512,  16,  16,  16, HIT_SQUARE,    160,  16,  0,  0,  8,  8},
    {&mOrbShotSet,    PLANE_B, 12,  12,    0, 304,  32,  32, HIT_SQUARE,    192,   0,  0,  0, 16, 16},
    {&mRainSet,       PLANE_B,  2,   2,    0, 368,  32,  32, HIT_SQUARE,    224,   0,  0,  0, 16, 16},
    {&mSparkSetSmall, PLANE_B, 16,  16,  256, 256,   8,   8, HIT_NONE,        0,   0,  0,  0,  4,  4},
    {&mSparkSetLarge, PLANE_B,  8,   8,  384, 256,  16,  16, HIT_NONE,        0,   0,  0,  0,  8,  8},
};
// clang-format on

const UnitResources kResources{
    "vt110",       nullptr, 0,           PALETTE_ENTRY, MASK_ENTRY,
    kPlaneOffsets, mPlanes, PLANE_COUNT, kSets,         static_cast<int>(std::size(kSets))};

// What the reading code needs of the block: the periods it divides by or counts with, the random bounds,
// animation steps that keep every phase inside its cells (the afterimage's must move on, or afterimages
// would pile up), counts of shots per volley it loops over, and a stream speed above the 7 pixels that
// each ring of attack 16 carries outward, without which its firing loop would not end.
const ParamRule kRules[] = {
    {P_BOSS_ANIM, PARAM_COUNT, (ANIM_CELLS << 16) - 1},
    {P_ORBIT_SPIN, PARAM_PERIOD},
    {P_AFTERIMAGE_PERIOD, PARAM_PERIOD},
    {P_AFTERIMAGE_ANIM, PARAM_PERIOD},
    {P_MINION_ANIM, PARAM_COUNT, (ANIM_CELLS << 16) - 1},
    {P_MINION_SHOT_GAP, PARAM_PERIOD},
    {P_MINION_SHOT_ANIM, PARAM_COUNT, (SHOT_CELLS << 16) - 1},
    {P_A1_RING_PERIOD, PARAM_PERIOD},
    {P_A1_FAN_PERIOD, PARAM_PERIOD},
    {P_A1_RING_ANIM, PARAM_COUNT, (RING_CELLS << 16) - 1},
    {P_A2_PERIOD, PARAM_PERIOD},
    {P_A2_DROPS, PARAM_COUNT, 64},
    {P_A2_SPEED_SPREAD, PARAM_RANDOM},
    {P_A4_PERIOD, PARAM_PERIOD},
    {P_A4_SHOTS, PARAM_COUNT, 64},
    {P_A8_PERIOD, PARAM_PERIOD},
    {P_A8_ANIM, PARAM_COUNT, (SHOT_CELLS << 16) - 1},
    {P_A16_PERIOD, PARAM_PERIOD},
    {P_A16_SPEED, PARAM_AT_LEAST, 0x70001},
    {P_A16_CHIP_RANGE, PARAM_RANDOM},
    {P_A32_FAN_PERIOD, PARAM_PERIOD},
    {P_A32_FANS, PARAM_PERIOD},
    {P_A32_VOLLEY_PERIOD, PARAM_PERIOD},
    {P_A32_SINGLE_PERIOD, PARAM_PERIOD},
    {P_A32_ORB_PERIOD, PARAM_PERIOD},
    {P_A32_FAN_ANIM, PARAM_COUNT, (SHOT_CELLS << 16) - 1},
    {P_A32_ORB_ANIM, PARAM_COUNT, (SHOT_CELLS << 16) - 1},
    {P_A64_RING_PERIOD, PARAM_PERIOD},
    {P_A64_VOLLEY_PERIOD, PARAM_PERIOD},
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt110
