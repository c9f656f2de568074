#include "bosses/vt020.h"

#include <iterator>

#include "bosses/unit_hooks.h"
#include "bosses/vt020_attacks.h"
#include "bosses/vt020_unit.h"
#include "play/game_state.h"
#include "play/stage_table.h"

namespace vt020 {

namespace {

constexpr int kUnitRow = 1;

const int kSounds[] = {SE_LASER,      SE_MISSILE,   SE_CHARGE, SE_BIG_SHOT,
                       SE_ARM_CAUGHT, SE_ARM_THROW, SE_HELIX,  SE_VOLLEY};
const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_C_ENTRY.mOffset,
                                             PLANE_B_ENTRY.mOffset, 0};

constexpr int GrowX(int j) {
    return 512 + 48 * (j % 2);
}
constexpr int GrowY(int j) {
    return 128 + 48 * (j / 2);
}
#define VT020_GROW_ROW(j)                                                                                    \
    { &mGrowSets[j], PLANE_C, 1, 1, GrowX(j), GrowY(j), 48, 48, HIT_SQUARE, GrowX(j), GrowY(j), 0, 0, 24, 24 }

// clang-format off
const SpriteSetRow kSets[] = {
    // set              plane    cells cols  x0   y0    w    h  hit            hitX hitY        hot
    {&mBossSet,        PLANE_A,  18,   6,    0,   0,  96,  96, HIT_SYMMETRIC,   0,   0, 0, 0, 48, 48},
    {&mTurnSet,        PLANE_D,   1,   1,    0,   0, 112, 112, HIT_NONE,        0,   0, 0, 0, 56, 56},
    {&mArmSet,         PLANE_A,   9,   6,    0, 288,  96,  96, HIT_SQUARE,     96,   0, 0, 0, 48, 48},
    {&mMinionSet,      PLANE_C,  24,  10,    0,   0,  64,  64, HIT_SYMMETRIC, 288,   0, 0, 0, 32, 32},
    {&mOrbSet,         PLANE_C,  16,  16,    0, 192,  32,  32, HIT_SQUARE,      0, 304, 0, 0, 16, 16},
    {&mBladeSet,       PLANE_B,  16,  16,    0, 432,  32,  32, HIT_SQUARE,      0, 256, 0, 0, 16, 16},
    {&mTrailSet,       PLANE_C, 512,  32,    0, 224,  16,  16, HIT_SQUARE,     16, 160, 0, 0,  8,  8},
    {&mStrandSet,      PLANE_B,  64,  16,    0,   0,  32,  32, HIT_SQUARE,      0,  96, 0, 0, 16, 16},
    {&mFlameSet,       PLANE_B,  20,  10,    0, 128,  64,  64, HIT_NONE,        0,   0, 0, 0, 32, 32},
    {&mFlashSet,       PLANE_B,  10,  10,    0, 256,  32,  32, HIT_NONE,        0,   0, 0, 0, 16, 16},
    {&mMinionShotSet,  PLANE_B,   8,   8,  512,   0,  16,  16, HIT_SQUARE,      0, 160, 0, 0,  8,  8},
    {&mLaserSet,       PLANE_B,  32,  32,    0, 288,  16,  16, HIT_SQUARE,      0, 176, 0, 0,  8,  8},
    {&mRingSet,        PLANE_B,  32,  32,    0, 304,  16,  16, HIT_SQUARE,      0, 192, 0, 0,  8,  8},
    {&mMissileSet,     PLANE_B,  32,  16,    0, 320,  32,  32, HIT_SQUARE,      0, 208, 0, 0, 16, 16},
    {&mLaserTrailSet,  PLANE_B,  32,  32,    0, 384,  16,  16, HIT_SQUARE,      0, 240, 0, 0,  8,  8},
    {&mBigShotSet,     PLANE_B,   1,   1,  512,  32,  96,  96, HIT_SQUARE,    192,   0, 0, 0, 48, 48},
    {&mParticleSet,    PLANE_B,  25,  25,    0, 400,  16,  16, HIT_NONE,        0,   0, 0, 0,  8,  8},
    {&mOrbShotSet,     PLANE_C,  32,  16,  256, 128,  16,  16, HIT_SQUARE,      0, 288, 0, 0,  8,  8},
    {&mSparkSets[0],   PLANE_C,  16,  16,  256, 160,   8,   8, HIT_NONE,        0,   0, 0, 0,  4,  4},
    {&mSparkSets[1],   PLANE_C,  16,  16,  256, 176,   8,   8, HIT_NONE,        0,   0, 0, 0,  4,  4},
    VT020_GROW_ROW(0), VT020_GROW_ROW(1), VT020_GROW_ROW(2), VT020_GROW_ROW(3), VT020_GROW_ROW(4),
    VT020_GROW_ROW(5), VT020_GROW_ROW(6), VT020_GROW_ROW(7), VT020_GROW_ROW(8), VT020_GROW_ROW(9),
    VT020_GROW_ROW(10), VT020_GROW_ROW(11), VT020_GROW_ROW(12), VT020_GROW_ROW(13),
};
// clang-format on
#undef VT020_GROW_ROW

const UnitResources kResources{
    "vt020",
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

constexpr int32_t kMissileB = MISSILE_B_OFFSET;

// What the reading code needs of the block: divisors and random bounds of at least 1, counts within the
// arrays and cell ranges they index, aim and turn limits of at least 1 (so that every aim is reached and
// every attack ends), the frames that end a phase at least 1 (phase counters start at 1), and the orb
// trail's layer with room for the one above it.
const ParamRule kRules[] = {
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT},
    {P_ARM_JITTER, PARAM_PERIOD},
    {P_ORB_RADIUS, PARAM_COUNT, 320},
    {P_ORB_START_RADIUS, PARAM_COUNT, 320},
    {P_ORB_GROWTH, PARAM_COUNT, 320},
    {P_ORB_CATCH_UP, PARAM_PERIOD},
    {P_ORB_ANIM, PARAM_COUNT, 16 << 16},
    {P_BODY_ANIM, PARAM_COUNT, 6 << 16},
    {P_ARM_REST_TURN, PARAM_PERIOD},
    {P_MINION_ANIM, PARAM_COUNT, 4 << 16},
    {P_MINION_FACING, PARAM_COUNT, 12},
    {P_MINION_SHOT_ANIM, PARAM_COUNT, 8 << 16},
    {P_A0_WAIT, PARAM_PERIOD},
    {P_A0_PHASE_END, PARAM_PERIOD},
    {P_A0_AIM, PARAM_PERIOD},
    {P_A1_WAIT, PARAM_PERIOD},
    {P_A1_VOLLEY_PHASE, PARAM_PERIOD},
    {P_A1_AIM, PARAM_PERIOD},
    {P_A1_TRAIL_STEP, PARAM_PERIOD},
    {P_A2_WAIT, PARAM_PERIOD},
    {P_A2_BEAM, PARAM_PERIOD},
    {P_A2_AIM, PARAM_PERIOD},
    {P_STRAND_LIFE, PARAM_PERIOD},
    {P_ORB_TRAIL_LAYER, PARAM_COUNT, TASK_LAYER_LIMIT - 1},
    {P_ORB_TRAIL_ANIM, PARAM_PERIOD},
    {P_ORB_TRAIL_PERIOD, PARAM_PERIOD},
    {P_A2_SPRAY, PARAM_PERIOD},
    {P_A2_LAST, PARAM_PERIOD},
    {P_A3_PERIOD, PARAM_PERIOD},
    {P_A3_END, PARAM_PERIOD},
    {P_RING_BULLETS, PARAM_COUNT, 64},
    {P_A4_WAIT, PARAM_PERIOD},
    {P_A4_PAIR_PERIOD, PARAM_PERIOD},
    {P_A4_AIM, PARAM_PERIOD},
    {P_A4_LAST, PARAM_PERIOD},
    {P_BLADE_TURN, PARAM_PERIOD},
    {P_BLADE_REMOVE, PARAM_PERIOD},
    {P_FLASH_ANIM, PARAM_COUNT, 10 << 16},
    {P_LASER_TURN_CHANCE, PARAM_RANDOM},
    {P_LASER_PAUSE, PARAM_PERIOD},
    {P_LASER_TRAIL_LIFE, PARAM_PERIOD},
    {P_A5_WAIT, PARAM_PERIOD},
    {P_A5_CHARGE, PARAM_PERIOD},
    {P_A5_AIM, PARAM_PERIOD},
    {P_A5_END, PARAM_PERIOD},
    {P_A8_PERIOD, PARAM_PERIOD},
    {P_A8_SIZE_LIMIT, PARAM_COUNT, GROW_SIZES << 16},
    {P_A6_WAIT, PARAM_PERIOD},
    {P_A6_AIM, PARAM_PERIOD},
    {P_A6_END, PARAM_PERIOD},
    {P_M_IGNITION_PUFF, PARAM_PERIOD},
    {P_M_FLIGHT_PUFF, PARAM_PERIOD},
    {P_M_REAIM, PARAM_PERIOD},
    {P_M_IGNITION_PUFF + kMissileB, PARAM_PERIOD},
    {P_M_FLIGHT_PUFF + kMissileB, PARAM_PERIOD},
    {P_M_REAIM + kMissileB, PARAM_PERIOD},
    {P_EXHAUST_EARLY, PARAM_PERIOD},
    {P_EXHAUST_LATE, PARAM_PERIOD},
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

} // namespace

BOSS_UNIT_HOOKS(kUnitRow, kResources, kParams, CBoss)

bool IsSecondHalf() {
    const StageRecord* record = GetStageRecord(vlt::mStageId);
    return record && record->mEx == 1;
}

} // namespace vt020
