#include "bosses/vt010.h"

#include <algorithm>
#include <iterator>

#include "bosses/unit_hooks.h"
#include "bosses/vt010_attacks.h"
#include "bosses/vt010_unit.h"
#include "platform/error_log.h"
#include "play/mission.h"

namespace vt010 {

namespace {

const int kSounds[] = {SE_BEAM,       SE_DRUM_JUMP, SE_DRUM_FALL, SE_IMPACT,
                       SE_FAN_VOLLEY, SE_RING_MADE, SE_RING_TICK};
const uint32_t kPlaneOffsets[PLANE_COUNT] = {PLANE_A_ENTRY.mOffset, PLANE_B_ENTRY.mOffset,
                                             PLANE_C_ENTRY.mOffset};

// clang-format off
const SpriteSetRow kSets[] = {
    // set             plane    cells cols  x0   y0   w   h   hit            hitX hitY      hot
    {&mHeadSet,       PLANE_A, 14,  6,    0,   0, 96, 96, HIT_SYMMETRIC,  0,   0, 0, 0, 48, 48},
    {&mDrumSet,       PLANE_C,  3,  3,    0,   0, 96, 96, HIT_SQUARE,    96,   0, 0, 0, 48, 48},
    {&mTailSet,       PLANE_C,  5,  5,    0,  96, 96, 96, HIT_SQUARE,   192,   0, 0, 0, 48, 48},
    {&mMinionSet,     PLANE_B, 18,  9,    0,   0, 64, 64, HIT_SYMMETRIC,  0,  96, 0, 0, 32, 32},
    {&mFanSet,        PLANE_B, 16, 16,    0, 160, 32, 32, HIT_SQUARE,     0, 160, 0, 0, 16, 16},
    {&mAccelSet,      PLANE_B, 16, 16,    0, 192, 32, 32, HIT_SQUARE,     0, 192, 0, 0, 16, 16},
    {&mHomingSet,     PLANE_B, 16, 16,    0, 224, 32, 32, HIT_SQUARE,     0, 224, 0, 0, 16, 16},
    {&mBeamSet,       PLANE_B, 16, 16,    0, 256, 32, 32, HIT_SQUARE,     0, 256, 0, 0, 16, 16},
    {&mMinionShotSet, PLANE_B,  8,  8,   32, 128, 16, 16, HIT_SQUARE,     0, 288, 0, 0,  8,  8},
    {&mMarkSet,       PLANE_B,  1,  1,    0, 128, 32, 32, HIT_NONE,       0,   0, 0, 0, 16, 16},
    {&mJumpSet,       PLANE_A,  4,  4,    0, 288, 64, 64, HIT_NONE,       0,   0, 0, 0, 32, 56},
    {&mImpactSet,     PLANE_A,  2,  2,    0, 352, 64, 64, HIT_SQUARE,     0, 304, 0, 0, 32, 32},
    {&mRingSet,       PLANE_B, 32, 32,    0, 288, 16, 16, HIT_NONE,       0,   0, 0, 0,  8,  8},
    // the burst's cells are placed by PlaceBurstCells
    {&mBurstSet,      PLANE_B, 21, 21,    0,   0, 64, 64, HIT_SQUARE,     0, 368, 0, 0, 32, 32},
    {&mStreamSet,     PLANE_B,  8,  8,  160, 128, 32, 32, HIT_SQUARE,    32, 160, 0, 0, 16, 16},
};
// clang-format on

const UnitResources kResources =
    UnitResourceTable("vt010", kSounds, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, kSets);

// What the reading code needs of the block: periods it divides by, counts it keeps arrays of, animation
// steps that stay inside their cells, and the drum's rise that stays below the 100 its scale divides by.
const ParamRule kRules[] = {
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT}, {P_HEAD_ANIM, PARAM_COUNT, HEAD_CELLS << 16},
    {P_AIM_PERIOD, PARAM_PERIOD},           {P_MINION_ANIM, PARAM_COUNT, 8 << 16},
    {P_HOLD_INTERVAL, PARAM_PERIOD},        {P_MINION_SHOT_ANIM, PARAM_COUNT, 8 << 16},
    {P_FAN_PERIOD, PARAM_PERIOD},           {P_SIDE_PERIOD, PARAM_PERIOD},
    {P_BEAM_HEAD_STEPS, PARAM_PERIOD}, // the head must run ahead of the tail for the beam to end
    {P_HOMING_PERIOD, PARAM_PERIOD},        {P_DRUM_COUNT, PARAM_COUNT, 64},
    {P_DRUM_PERIOD, PARAM_PERIOD},          {P_DRUM_SPREAD, PARAM_RANDOM},
    {P_DRUM_RISE, PARAM_COUNT, 99},         {P_DRUM_FLIGHT, PARAM_PERIOD},
    {P_DRUM_HOVER, PARAM_PERIOD},           {P_DRUM_FALL, PARAM_PERIOD},
    {P_BURST_ANIM, PARAM_COUNT, 0x150000},  {P_A6_AIM_PERIOD, PARAM_PERIOD},
    {P_A6_AIM_TURN, PARAM_PERIOD}, // the tail must reach its aim
    {P_A6_V_PERIOD, PARAM_PERIOD},          {P_A6_STREAM_PERIOD, PARAM_PERIOD},
    {P_STREAM_ANIM, PARAM_COUNT, 8 << 16},
};
const ParamSpec kParams{P_FIELDS, kRules, static_cast<int>(std::size(kRules))};

// The burst's cells do not lie on one grid: the resting mine stands apart from the twenty burst frames.
void PlaceBurstCells() {
    SpriteSet* set = mBurstSet.get();
    if (!set) {
        return;
    }
    const RECT hit = set->HitRect();
    for (int i = 0; i < BURST_CELLS; ++i) {
        const RECT r = BurstCellRect(i);
        set->SetCell(i, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // Setting cells resets the draw rectangle: the fitted hit rectangle goes back and the hot spot again.
    set->SetHitRect(hit.left + 32, hit.top + 32, hit.right - hit.left, hit.bottom - hit.top);
    set->SetHotSpot(32, 32);
}

} // namespace

RECT BurstCellRect(int i) {
    if (i <= 0) {
        return {576, 240, 640, 304};
    }
    const int k = std::min(i, BURST_CELLS - 1) - 1;
    const int x = 64 * (k % 10);
    const int y = 304 + 64 * (k / 10);
    return {x, y, x + 64, y + 64};
}

const UnitResources& Resources() {
    return kResources;
}

const ParamSpec& Params() {
    return kParams;
}

void Load() {
    mUnit.mRow = 0;
    LoadBossUnit(mUnit, kParams, kResources);
    PlaceBurstCells();
    mReleaseId = -1;
    vlt::mCapturedBossCheck = TaikoIsCaptured;
}

void Release() {
    if (vlt::mCapturedBossCheck == TaikoIsCaptured) {
        vlt::mCapturedBossCheck = nullptr;
    }
    ReleaseBossUnit(mUnit, kResources);
}

void CreateBoss(TaskList* list) {
    mBoss = static_cast<CBoss*>(AddBoss(list, new CBoss));
}

bool TaikoIsCaptured() {
    if (!mBoss) {
        CErrorLog::Out("たいこさん、いないよ・・・");
        return false;
    }
    return mBoss->IsBodyOutsideEnemyArea();
}

} // namespace vt010
