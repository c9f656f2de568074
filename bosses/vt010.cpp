#include "bosses/vt010.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "bosses/param_bounds.h"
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

// What the reading code needs of the block: every field bounded from both sides. Periods it divides by and
// the frames its phases wait for start at 1; counts stay within their arrays, animation steps within their
// cells; the drum's rise stays below the 100 its scale divides by and its life below the 92 frames its
// falling scale stays positive for; the beam's head never runs past what a 16.16 coordinate holds before its
// tail has left the screen; turn steps bound std::clamp, so they are never negative. The held volley repeats
// six V pairs and four stream pairs per round, so their periods stay short enough for it to end in time.
constexpr int32_t kVolleyPeriodMax = 120;
const ParamRule kRules[] = {
    AnyRule(P_ATTACK_MASK),
    {P_MINIONS, PARAM_COUNT, MINION_LIMIT},
    {P_HEAD_ANIM, PARAM_COUNT, HEAD_CELLS << 16},
    RangeRule(P_TAIL_ANIM, 0, (4 << 16) - 1),
    AnyRule(P_IDLE_LIMIT),
    PeriodRule(P_AIM_PERIOD),
    TurnRule(P_AIM_TURN),
    UnreadRule(7),
    UnreadRule(8),
    UnreadRule(9),
    UnreadRule(10),
    {P_MINION_ANIM, PARAM_COUNT, 8 << 16},
    SpeedRule(P_MINION_SPEED, 0),
    PeriodRule(P_HOLD_INTERVAL),
    SpeedRule(P_MINION_SHOT_SPEED),
    {P_MINION_SHOT_ANIM, PARAM_COUNT, 8 << 16},
    FramesRule(P_FAN_LENGTH),
    FramesRule(P_A2_END),
    FramesRule(P_A2_BEAM),
    FramesRule(P_A2_PAIRS),
    FramesRule(P_A2_END_TIMER),
    FramesRule(P_A2_OUTER_DELAY, 0),
    FramesRule(P_A0_END),
    FramesRule(P_A0_BEAM),
    FramesRule(P_A0_VOLLEY),
    FramesRule(P_A0_END_TIMER),
    SpeedRule(P_FAN_SPEED),
    FramesRule(P_FAN_START, 0),
    FramesRule(P_FAN_WINDOW, 0),
    PeriodRule(P_FAN_PERIOD),
    SpeedRule(P_ACCEL_SPEED),
    FramesRule(P_ACCEL_AGE, 0),
    AccelRule(P_ACCEL_EARLY),
    AccelRule(P_ACCEL_LATE),
    SpeedRule(P_ACCEL_TOP),
    FramesRule(P_SIDE_START, 0),
    FramesRule(P_SIDE_WINDOW, 0),
    PeriodRule(P_SIDE_PERIOD),
    FramesRule(P_SIDE_OUTER_DELAY, 0),
    UnreadRule(39),
    UnreadRule(40),
    UnreadRule(41),
    RangeRule(P_BEAM_SEGMENT, 1 << 16, 32 << 16),
    RangeRule(P_BEAM_HEAD_STEPS, 1, 4), // the head must run ahead of the tail for the beam to end
    UnreadRule(44),
    RangeRule(P_BEAM_HOLD, 0, 240),
    SpeedRule(P_HOMING_SPEED),
    FramesRule(P_HOMING_TURNS, 0),
    TurnRule(P_HOMING_STEP),
    UnreadRule(49),
    UnreadRule(50),
    UnreadRule(51),
    UnreadRule(52),
    FramesRule(P_HOMING_START, 0),
    FramesRule(P_HOMING_WINDOW, 0),
    PeriodRule(P_HOMING_PERIOD),
    FramesRule(P_DRUM_CREDIT),
    {P_DRUM_COUNT, PARAM_COUNT, 64},
    FramesRule(P_DRUM_LAUNCH, 0),
    PeriodRule(P_DRUM_PERIOD),
    PixelsRule(P_DRUM_SPREAD, 1),
    {P_DRUM_RISE, PARAM_COUNT, 99},
    FramesRule(P_DRUM_FLIGHT),
    FramesRule(P_DRUM_HOVER),
    FramesRule(P_DRUM_FALL),
    RangeRule(P_DRUM_LIFE, 1, 91),
    RangeRule(P_DRUM_SCALE, BOSS_SCALE_MIN, PARAM_UNIT_SCALE),
    FramesRule(P_IMPACT_LIFE),
    FramesRule(P_RING_RELEASE, 0),
    FramesRule(P_RING_MADE),
    FramesRule(P_RING_END_TIMER),
    RangeRule(P_RING_BRAKE, 0, PARAM_UNIT_SCALE),
    FramesRule(P_RING_STOP_AGE, 0),
    SpeedRule(P_RING_STOP_SPEED, 0),
    FramesRule(P_RING_MINE_AGE, 0),
    FramesRule(P_RING_BRAKE_AGE, 0),
    RangeRule(P_BURST_ANIM, 1 << 11, 0x150000), // the burst is gone within PARAM_FRAMES_MAX
    RangeRule(P_BURST_HARM_FROM, 0, 0x150000),
    RangeRule(P_BURST_HARM_TO, 0, 0x150000),
    FramesRule(P_A6_WAIT),
    PeriodRule(P_A6_AIM_PERIOD),
    TurnRule(P_A6_AIM_TURN, 1), // the tail must reach its aim
    RangeRule(P_A6_V_PERIOD, 1, kVolleyPeriodMax),
    RangeRule(P_A6_STREAM_PERIOD, 1, kVolleyPeriodMax),
    PixelsRule(P_A6_V_SPREAD),
    PixelsRule(P_A6_STREAM_SPREAD),
    FramesRule(P_A6_LENGTH, 0),
    FramesRule(P_A6_END_TIMER),
    SpeedRule(P_A6_V_SPEED),
    SpeedRule(P_STREAM_SPEED),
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
    AddBoss(list, std::make_unique<CBoss>()); // the boss names itself in mBoss while it lives
}

bool TaikoIsCaptured() {
    if (!mBoss) {
        CErrorLog::Out("たいこさん、いないよ・・・");
        return false;
    }
    return mBoss->IsBodyOutsideEnemyArea();
}

} // namespace vt010
