#include "bosses/vt050.h"

#include <cstdlib>
#include <iterator>

#include "bosses/unit_hooks.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt050_unit.h"
#include "platform/error_log.h"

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

// What the reading code needs of the block: the periods it divides by and the lengths without which an
// attack would never end, and animation steps that stay inside their cells.
const ParamRule kRules[] = {
    {P_BOSS_ANIM, PARAM_COUNT, (BOSS_CELLS << 16) - 1},
    {P_MINION_ANIM, PARAM_COUNT, (MINION_CELLS << 16) - 1},
    {P_A0_WAIT, PARAM_PERIOD},
    {P_A0_MOVE, PARAM_PERIOD},
    {P_A0_GATHERED_WAIT, PARAM_PERIOD},
    {P_A0_FIRE_PERIOD, PARAM_PERIOD},
    {P_A0_SPIN_LENGTH, PARAM_PERIOD},
    {P_A0_END, PARAM_PERIOD},
    {P_A1_SPEED_RANGE, PARAM_RANDOM},
    {P_A2_END, PARAM_PERIOD},
    {P_A2_TEST_PERIOD, PARAM_PERIOD},
    {P_A2_GROW, PARAM_PERIOD},
    {P_SEEKER_SPEED, PARAM_PERIOD},
    {P_TRAIL_ANIM, PARAM_PERIOD},
    {P_BLAST_ANIM, PARAM_PERIOD},
    {P_EYE_CHARGE_ANIM, PARAM_PERIOD},
    {P_A3_HOLD, PARAM_PERIOD},
    {P_LASER_FADE, PARAM_PERIOD},
    {P_A4_CANNON_FRAME, PARAM_PERIOD},
    {P_CANNON_SLIDE, PARAM_PERIOD},
    {P_CANNON_AIM, PARAM_PERIOD},
    {P_CANNON_DELAY, PARAM_PERIOD},
    {P_EMITTER_PERIOD, PARAM_PERIOD},
    {P_EMITTER_LIFE, PARAM_PERIOD},
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

void KeepCageDepth(BossUnitState& unit) {
    if (unit.mParamStore.size() <= static_cast<size_t>(P_A2_DEPTH)) {
        return;
    }
    int32_t& depth = unit.mParamStore[P_A2_DEPTH];
    // The cage's perspective divides by the depth less a point's distance, which reaches the full radius.
    const int64_t least = std::abs(static_cast<int64_t>(unit.mParamStore[P_A2_RADIUS])) + 0x10000;
    if (depth < least && least <= INT32_MAX) {
        CErrorLog::OutF("vt050::Load でパラメータ[%d]を %d から %d に補正", P_A2_DEPTH, depth,
                        static_cast<int32_t>(least));
        depth = static_cast<int32_t>(least);
    }
}

// What Load keeps besides the table.
void AfterLoad() {
    KeepCageDepth(mUnit);
}

} // namespace

BOSS_UNIT_HOOKS_THEN(UNIT_ROW, kResources, kParams, CBoss, AfterLoad)

} // namespace vt050
