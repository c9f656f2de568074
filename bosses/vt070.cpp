#include "bosses/vt070.h"

#include <iterator>

#include "bosses/unit_hooks.h"
#include "bosses/vt070_unit.h"

namespace vt070 {

namespace {

const int kSounds[] = {SE_PUNCH_START, SE_PUNCH, SE_LOCK_ON, SE_BOMB_THROWN, SE_BLAST, SE_MINION_DOWN};

const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set                  plane    cells cols  x0   y0   w   h   hit            hitX hitY       hot
    {&mHeadSprites,        PLANE_A,  2,  1,    0,   0, 96, 96, HIT_SYMMETRIC,   0,   0, 0, 0, 48, 48},
    {&mSegmentSprites,     PLANE_A,  2,  1,   96,   0, 64, 64, HIT_SYMMETRIC,  96,   0, 0, 0, 32, 32},
    {&mChainSprites[0],    PLANE_A,  2,  1,  160,   0, 64, 64, HIT_SYMMETRIC, 160,   0, 0, 0, 32, 32},
    {&mChainSprites[1],    PLANE_A,  2,  1,  224,   0, 64, 64, HIT_SYMMETRIC, 224,   0, 0, 0, 32, 32},
    {&mHandSprites[0],     PLANE_A,  2,  1,  288,   0, 64, 64, HIT_SYMMETRIC, 288,   0, 0, 0, 32, 32},
    {&mHandSprites[1],     PLANE_A,  2,  1,  352,   0, 64, 64, HIT_SYMMETRIC, 352,   0, 0, 0, 32, 32},
    {&mMinionSprites,      PLANE_B, 14,  7,    0,   0, 64, 64, HIT_SYMMETRIC,   0,  96, 0, 0, 32, 32},
    {&mSeekerSprites,      PLANE_B,  8,  8,    0, 128, 32, 32, HIT_NONE,        0,   0, 0, 0, 16, 16},
    {&mTrailSprites,       PLANE_B, 16, 16,    0, 160, 32, 32, HIT_NONE,        0,   0, 0, 0, 16, 16},
    {&mShotSprites,        PLANE_B,  8,  8,  256, 128, 32, 32, HIT_SQUARE,     64,  96, 0, 0, 16, 16},
    {&mFanShotSprites,     PLANE_B,  1,  1,  288, 192, 16, 16, HIT_SQUARE,     64, 128, 0, 0,  8,  8},
    {&mSpreadShotSprites,  PLANE_B, 16,  8,    0, 352, 64, 64, HIT_SQUARE,      0, 160, 0, 0, 32, 32},
    {&mBombSprites,        PLANE_B,  9,  9,    0, 192, 32, 32, HIT_SQUARE,     64,  96, 0, 0, 16, 16},
    {&mBlastSprites[0],    PLANE_B,  1,  1,    0, 224, 64, 64, HIT_SQUARE,      0, 224, 0, 0, 32, 32},
    {&mBlastSprites[1],    PLANE_B,  1,  1,   64, 224, 64, 64, HIT_SQUARE,     64, 224, 0, 0, 32, 32},
    {&mBlastSprites[2],    PLANE_B,  1,  1,  128, 224, 64, 64, HIT_SQUARE,    128, 224, 0, 0, 32, 32},
    {&mBlastSprites[3],    PLANE_B,  1,  1,  192, 224, 64, 64, HIT_SQUARE,    192, 224, 0, 0, 32, 32},
    {&mBlastSprites[4],    PLANE_B,  1,  1,  256, 224, 64, 64, HIT_SQUARE,    256, 224, 0, 0, 32, 32},
    {&mBlastSprites[5],    PLANE_B,  1,  1,  320, 224, 64, 64, HIT_SQUARE,    320, 224, 0, 0, 32, 32},
    {&mBlastSprites[6],    PLANE_B,  1,  1,  384, 224, 64, 64, HIT_SQUARE,    384, 224, 0, 0, 32, 32},
    {&mBlastSprites[7],    PLANE_B,  1,  1,  448, 224, 64, 64, HIT_SQUARE,    448, 224, 0, 0, 32, 32},
    {&mBlastSprites[8],    PLANE_B,  1,  1,  512, 224, 64, 64, HIT_SQUARE,    512, 224, 0, 0, 32, 32},
    {&mBlastSprites[9],    PLANE_B,  1,  1,  576, 224, 64, 64, HIT_SQUARE,    576, 224, 0, 0, 32, 32},
    {&mBlastSprites[10],   PLANE_B,  1,  1,    0, 288, 64, 64, HIT_SQUARE,      0, 288, 0, 0, 32, 32},
};
// clang-format on

const UnitResources kResources{
    "vt070",
    kSounds,
    static_cast<int>(std::size(kSounds)),
    PALETTE_ENTRY,
    MASK_ENTRY,
    kPlaneOffsets,
    mPlanes,
    PLANE_COUNT,
    kSets,
    static_cast<int>(std::size(kSets)),
};

// The longest wait or delay the block may name: four minutes.
constexpr int32_t kLongestWait = 14400;

// What the reading code needs of the block: animation steps that stay inside their cells, the periods it
// divides by and the phase lengths without which an attack would never end, turn limits within half a
// turn, a punch speed whose product with the scale fits, and the puffs' layer.
const ParamRule kRules[] = {
    {P_BOSS_ANIM, PARAM_COUNT, (BOSS_ANIM_STEPS << 16) - 1},
    {P_MINION_ANIM, PARAM_COUNT, (MINION_WALK_CELLS << 16) - 1},
    {P_SHOT_ANIM, PARAM_COUNT, (SHOT_CELLS << 16) - 1},
    {P_TRAIL_LAYER, PARAM_LAYER},
    {P_TRAIL_ANIM, PARAM_PERIOD}, // a puff must fade
    {P_TRAIL_ANIM, PARAM_COUNT, TRAIL_CELLS << 16},
    {P_A1_WAIT, PARAM_COUNT, kLongestWait},
    {P_A1_EXTEND, PARAM_PERIOD},
    {P_A1_HOLD, PARAM_PERIOD},
    {P_A1_RETURN, PARAM_PERIOD},
    {P_A1_SPEED, PARAM_COUNT, 64},
    {P_HOMING_TURN, PARAM_COUNT, 2048},
    {P_HOMING_TURN_OLD, PARAM_COUNT, 2048},
    {P_A2_PERIOD, PARAM_PERIOD},
    {P_A2_LENGTH, PARAM_COUNT, kLongestWait},
    {P_A4_PERIOD, PARAM_PERIOD},
    {P_A4_LENGTH, PARAM_COUNT, kLongestWait},
    {P_A8_DELAY, PARAM_COUNT, kLongestWait},
    {P_A32_DELAY, PARAM_COUNT, kLongestWait},
    {P_A16_LENGTH, PARAM_COUNT, kLongestWait},
    {P_A16_SEEKER_PERIOD, PARAM_PERIOD},
    {P_A16_IMAGE_PERIOD, PARAM_PERIOD},
    {P_A16_BOMB_TURN, PARAM_COUNT, kLongestWait},
    {P_A16_IMAGE_ANIM, PARAM_COUNT, BOMB_CELLS << 16},
    {P_A16_BLAST_ANIM, PARAM_PERIOD}, // a blast must end
    {P_A16_BLAST_ANIM, PARAM_COUNT, BLAST_FRAMES << 16},
    {P_A16_LOCK_ANIM, PARAM_PERIOD}, // a locked seeker must call its bomb
    {P_A16_REAIM, PARAM_PERIOD},
    {P_A16_SEEKER_TURN, PARAM_COUNT, 2048},
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

// What Load keeps besides the table.
void AfterLoad() {
    mActiveArm = 0;
}

} // namespace

BOSS_UNIT_HOOKS_THEN(UNIT_ROW, kResources, kParams, CBoss, AfterLoad)

} // namespace vt070
