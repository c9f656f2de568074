#include "bosses/vt090.h"

#include <iterator>

#include "bosses/boss_frame.h"
#include "bosses/unit_hooks.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt090_unit.h"

namespace vt090 {

namespace {

const int kSounds[] = {SE_BLOCKS, SE_FAN, SE_SMOKE_WAVE, SE_FLAME_WAVE};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_0_ENTRY.mOffset, PLANE_1_ENTRY.mOffset,
                                             PLANE_2_ENTRY.mOffset, PLANE_3_ENTRY.mOffset,
                                             PLANE_4_ENTRY.mOffset};

// The flames: ten cells along the top of the plane, then two columns of two below them.
const POINT kFlameCells[FLAME_AGES] = {
    {0, 0},   {64, 0},  {128, 0}, {192, 0}, {256, 0}, {320, 0}, {384, 0},
    {448, 0}, {512, 0}, {576, 0}, {0, 64},  {64, 64}, {0, 128}, {64, 128},
};

// clang-format off
const SpriteSetRow kSets[] = {
    // set               plane    cells cols  x0   y0    w    h   hit           hitX hitY  hitW hitH  hot
    {&mBossSprites,     PLANE_0,  10,  5,    0,   0,  96,  96, HIT_SYMMETRIC,   0,   0,  0,  0,  48,  48},
    {&mMinionSprites,   PLANE_1,  16,  8,  128,  64,  64,  64, HIT_SYMMETRIC,   0,  96,  0,  0,  32,  32},
    {&mMineSprites1,    PLANE_2, 512, 32,    0, 224,  16,  16, HIT_SQUARE,     32, 160,  0,  0,   8,   8},
    {&mMineSprites2,    PLANE_1, 512, 32,    0, 224,  16,  16, HIT_SQUARE,     32, 160,  0,  0,   8,   8},
    {&mDotSprites,      PLANE_1,   1,  1,    0, 208,  16,  16, HIT_SQUARE,     16, 160,  0,  0,   8,   8},
    {&mHeadSprites,     PLANE_1,   1,  1,   16, 192,  32,  32, HIT_SQUARE,      0, 176,  0,  0,  16,  16},
    {&mBlockSprites,    PLANE_3,   2,  2,    0,   0, 256, 256, HIT_SQUARE,     96,   0,  0,  0, 128, 128},
    {&mFlameSprites,    PLANE_1,  14,  1,    0,   0,  64,  64, HIT_SQUARE,      0, 208,  0,  0,  32,  32,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kFlameCells},
    {&mFanShotSprites,  PLANE_1,   1,  1,    0, 192,  16,  16, HIT_SQUARE,      0, 160,  0,  0,   8,   8},
    {&mArmSprites,      PLANE_4,  32,  8,    0,   0,  64,  64, HIT_NONE,        0,   0,  0,  0,  32,  32},
    // The masks are cut from the mask picture where the cells lie in the plane, 64 pixels apart.
    {&mArmMaskSprites,  PLANE_4,  32,  8,  160, 256,  32,  32, HIT_RECT,        0,   0, 32, 32,  16,  16,
     1, 160, 256, 64, 64, 0, 0, 0, 0, 64, 64},
    {&mChildSprites,    PLANE_1,  14, 14,   48, 192,  16,  16, HIT_SQUARE,     48, 160,  0,  0,   8,   8},
    {&mSmokeSprites,    PLANE_2,   7,  7,    0,   0,  64,  64, HIT_NONE,        0,   0,  0,  0,  32,  32},
    {&mMineSprites128,  PLANE_0, 384, 32,    0, 288,  16,  16, HIT_SQUARE,     32, 160,  0,  0,   8,   8},
    // The blob's frames, each with a hit square of its own.
    {&mBlobSprites[0],  PLANE_0,   1,  1,    0, 256,  32,  32, HIT_SQUARE,    352,  96,  0,  0,  16,  16},
    {&mBlobSprites[1],  PLANE_0,   1,  1,   32, 256,  32,  32, HIT_SQUARE,    384,  96,  0,  0,  16,  16},
    {&mBlobSprites[2],  PLANE_0,   1,  1,   64, 256,  32,  32, HIT_SQUARE,    416,  96,  0,  0,  16,  16},
    {&mBlobSprites[3],  PLANE_0,   1,  1,   96, 256,  32,  32, HIT_SQUARE,    448,  96,  0,  0,  16,  16},
    {&mBlobSprites[4],  PLANE_0,   1,  1,  128, 256,  32,  32, HIT_SQUARE,    480,  96,  0,  0,  16,  16},
    {&mBlobSprites[5],  PLANE_0,   1,  1,  160, 256,  32,  32, HIT_SQUARE,    512,  96,  0,  0,  16,  16},
    {&mBlobSprites[6],  PLANE_0,   1,  1,  192, 256,  32,  32, HIT_SQUARE,    544,  96,  0,  0,  16,  16},
    {&mBlobSprites[7],  PLANE_0,   1,  1,  224, 256,  32,  32, HIT_SQUARE,    576,  96,  0,  0,  16,  16},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt090", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// The longest path a tail of bit 8 may hold (points).
inline constexpr int32_t TAIL_PATH_LIMIT = 4096;

// What the reading code needs of the block: the periods it divides by and takes remainders of, the counts
// it keeps arrays of, animation steps that stay inside their cells, ages that grow so that every bullet
// dies, and the layers it adds tasks at.
const ParamRule kRules[] = {
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT},
    {P_BOSS_ANIM, PARAM_COUNT, BOSS_ANIM_LOOP - 1},
    {P_MINION_ANIM, PARAM_COUNT, MINION_ANIM_LOOP - 1},
    {P_A1_MINE_AGE, PARAM_PERIOD},
    {P_A2_PERIOD, PARAM_PERIOD},
    {P_A2_AIM_PERIOD, PARAM_PERIOD},
    {P_A2_MINE_AGE, PARAM_PERIOD},
    {P_A4_PERIOD, PARAM_PERIOD},
    {P_A8_PERIOD, PARAM_PERIOD},
    {P_A8_TAILS, PARAM_PERIOD},
    {P_A8_PULL, PARAM_PERIOD},
    {P_A8_POP, PARAM_PERIOD},
    {P_A8_AIM_PERIOD, PARAM_PERIOD},
    {P_A8_OUT, PARAM_COUNT, TAIL_PATH_LIMIT},
    {P_FLAME_AGE, PARAM_PERIOD},
    {P_SMOKE_AGE, PARAM_PERIOD},
    {P_A32_PERIOD, PARAM_PERIOD},
    {P_A64_TURN, PARAM_PERIOD},
    {P_A64_GROW_SPAN, PARAM_PERIOD},
    {P_A64_RADIUS_SPAN, PARAM_PERIOD},
    {P_A64_SWAP, PARAM_PERIOD},
    {P_A64_CARRIER_PERIOD, PARAM_PERIOD},
    {P_A64_FLY_RADIUS, PARAM_RANGE, -(800 << 16), -(1 << 16)}, // ring A must grow to leave
    {P_CHILD_ANIM, PARAM_COUNT, (CHILD_CELLS << 16) - 1},
    {P_CHILD_AIM_PERIOD, PARAM_PERIOD},
    {P_CLUSTER_MOVE, PARAM_PERIOD},
    {P_CLUSTER_PAUSE, PARAM_PERIOD},
    {P_A128_SOURCE_PERIOD, PARAM_PERIOD},
    {P_CLUSTER_LAYER, PARAM_LAYER},
    {P_A128_MINE_AGE, PARAM_PERIOD},
    {P_BLOB_LAYER, PARAM_LAYER},
    {P_BLOB_ANIM, PARAM_COUNT, (BLOB_FRAMES << 16) - 1},
    {P_A128_BLADE_PERIOD, PARAM_PERIOD},
    {P_BLADE_LAYER, PARAM_LAYER},
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(UNIT_ROW, kResources, kParams, CBoss)

} // namespace vt090
