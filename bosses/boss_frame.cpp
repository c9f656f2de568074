/*
 * Drives a boss as a state machine, one step per Update. Think lets the mission link change
 * m_state, moves or turns the boss and, once m_timer is zero, has Decide pick the next state;
 * after that the minions and the body are drawn and the timer counts down. Attacks run as tasks of
 * their own and report back by setting BS_ATTACK_END in m_state, which Draw answers by zeroing the
 * timer. AddBoss creates the minions before the task list takes the boss.
 */
#include "bosses/boss_frame.h"

#include <algorithm>

#include "bosses/minion_walk.h"
#include "platform/error_log.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "play/score_chip.h"
#include "play/stage_table.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"

namespace {

uint32_t sCeilingEnds = 0; // attacks ended by the ceiling, for BossCeilingEnds

class MissionLink final : public BossMissionLink {
public:
    bool IsActive() override { return vlt::mMission.mActive != 0; }
    uint32_t StepEvent(uint32_t state) override { return vlt::mMission.StepEvent(state); }
    bool TakeAttackEvent(BossMotion* motion) override { return vlt::mMission.TakeAttackEvent(motion); }
    const int32_t* TakeAttackList() override { return vlt::mMission.TakeAttackList(); }
};

MissionLink gMissionLink;
BossMissionLink* gLink = &gMissionLink;

} // namespace

BossMissionLink& GetBossMissionLink() {
    return *gLink;
}

// The link is borrowed, so it must outlive its use here. Null puts back the default, which
// forwards to vlt::mMission.
void SetBossMissionLink(BossMissionLink* link) {
    gLink = link ? link : &gMissionLink;
}

// ---- Scale rule and trail ring -------------------------------------------------------------------------

int32_t TargetScale(int run) {
    if (run < 22) {
        return BOSS_SCALE_MIN;
    }
    if (run > 150) {
        return BOSS_SCALE_MAX;
    }
    // A straight line in 16.16: a run of 22 gives 8192, an eighth; 86 gives 36864; 150 gives
    // 65536, full size.
    return run * 448 - 1664;
}

// Proposes a scale in *next and leaves m_scale to the caller. A step is due once in
// BOSS_SCALE_TICKS calls, and the min and max make the last one land exactly on the target instead
// of swinging around it.
bool TickScale(BossMotion& motion, int32_t target, int32_t* next) {
    if (motion.m_scale == target) {
        return false;
    }
    if (++motion.m_scaleTick < BOSS_SCALE_TICKS) {
        return false;
    }
    motion.m_scaleTick = 0;
    *next = motion.m_scale > target ? std::max(target, motion.m_scale - BOSS_SCALE_STEP)
                                    : std::min(target, motion.m_scale + BOSS_SCALE_STEP);
    return true;
}

// Resamples the ring in place for a scale growing from s0 to s1, so that an offset takes the entry
// found at offset * s0 / s1. With s0 at half of s1, offset 10 takes the entry from offset 5. The
// walk goes from the far end toward the head: a source is never farther out than its target, so it
// is read before it can be overwritten.
void StretchTrail(TrailPoint* ring, int32_t head, int32_t s0, int32_t s1) {
    if (!ring || s1 <= 0 || s0 <= 0 || s1 > BOSS_SCALE_MAX || s0 >= s1) {
        return;
    }
    auto at = [&](int32_t offset) -> TrailPoint& { return ring[(head - 1 - offset) & (TRAIL_LENGTH - 1)]; };
    // The smallest k whose k * s1 reaches the far end (2047); one less when it overshoots to 2048.
    int32_t k = ((TRAIL_LENGTH - 1) * 0x10000 + s1 - 1) / s1;
    if ((k * s1) >> 16 >= TRAIL_LENGTH) {
        --k;
    }
    int32_t u = k * s1;
    int32_t v = k * s0;
    while ((u >> 16) > 0) {
        at(u >> 16) = at(v >> 16);
        const int32_t whole = u >> 16;
        // Below full scale several steps fall on one offset; they are skipped so that each offset
        // is written once. With s1 = 0x8000, two steps make one offset.
        while ((u >> 16) == whole) {
            u -= s1;
            v -= s0;
        }
    }
}

// ---- The boss ------------------------------------------------------------------------------------------

CBossFrame::CBossFrame(BossUnitState& unit, const BossFrameParams& params, const SpriteSet* bossSet)
    : BossMotion{}, m_unit(unit), m_params(params), m_bossSet(bossSet) {
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    const uint32_t heading = Random1(4096);
    m_angle = m_targetAngle = static_cast<int32_t>(heading);
    m_state = BS_MOVE;
    m_stateFrame = 0;
    m_timer = BOSS_START_TIMER;
    m_moveAcc = 0;
    m_scaleTick = 0;
    m_scale = BOSS_SCALE_MAX;
    m_idle = 0;
    m_fieldBox = bossSet ? bossSet->HitRect() : RECT{};
    m_trail = nullptr;
    m_trailHead = 0;
    if (params.mTrailRing) {
        m_trailRing = std::make_unique<TrailPoint[]>(TRAIL_LENGTH);
        // Filling the ring with the starting pose gives every entry a valid position before the
        // boss has moved.
        std::fill_n(m_trailRing.get(), TRAIL_LENGTH, TrailPoint{m_x, m_y, m_angle});
        m_trail = m_trailRing.get();
    }
    // Publishes the address of m_state, through which attacks and end timers reach the boss; the
    // destructor withdraws it.
    m_unit.mBossState = &m_state;
    m_anim = 0;
}

CBossFrame::~CBossFrame() {
    // End timers and attacks that outlive the boss must not write into it.
    if (m_unit.mBossState == &m_state) {
        m_unit.mBossState = nullptr;
    }
    // The minions are destroyed here, while all the boss's other members still exist.
    for (std::unique_ptr<CMinion>& minion : m_minions) {
        minion.reset();
    }
}

int32_t CBossFrame::Param(int index) const {
    return UnitParam(m_unit, index);
}

void CBossFrame::CreateMinions() {
    int count = m_params.mMinionCountParam >= 0 ? Param(m_params.mMinionCountParam) : m_params.mMinionCount;
    // A negative count becomes zero before the bound is applied, so the cast to size_t below
    // cannot wrap.
    count = static_cast<int>(gMinionCountBound.Hold(std::max(count, 0), MINION_CAPACITY));
    m_minions.clear();
    m_minions.resize(static_cast<size_t>(count));
    m_order.assign(static_cast<size_t>(count), MinionOrder{});
    for (int i = 0; i < count; ++i) {
        m_minions[static_cast<size_t>(i)] = NewMinion(i);
    }
    for (int i = 0; i < count; ++i) {
        CMinion* minion = m_minions[static_cast<size_t>(i)].get();
        // NewMinion may return null; the slot then stays empty under MINION_GONE_KEY, and the
        // loops over minions test for it.
        m_order[static_cast<size_t>(i)] = {minion ? minion->GetSortKey() : MINION_GONE_KEY, i};
    }
}

void CBossFrame::ApplyScaleRule() {
    const int px = m_x >> 16;
    const int py = m_y >> 16;
    // The narrower direction decides the size: runs of 300 and 60 use 60, which gives a target of
    // 25216.
    const int run = std::min(CountFieldRunV(px, py), CountFieldRunH(px, py));
    int32_t next = 0;
    if (!TickScale(*this, TargetScale(run), &next)) {
        return;
    }
    // A scale that does not fit is dropped. The tick count is already back at zero, so the next
    // try waits for a full round of ticks.
    if (!CanMoveRect(m_fieldBox, m_x, m_y, 0, 0, next)) {
        return;
    }
    // Must come before m_scale is stored, since the stretch needs both the old and the new scale.
    // Shrinking leaves the trail as it is.
    if (next > m_scale && m_trail) {
        StretchTrail(m_trail, m_trailHead, m_scale, next);
    }
    m_scale = next;
}

void CBossFrame::Move() {
    ApplyScaleRule();
    BossWander(this, m_params.mWanderSpeed, m_params.mTrailEveryStep, m_params.mWaitForTurn);
}

uint32_t CBossFrame::ChooseRandomMask() {
    if (m_params.mAttackCount == 0) {
        return 0;
    }
    uint32_t count = m_params.mAttackCount;
    if (m_params.mAttackCountEx != 0) {
        const StageRecord* record = GetStageRecord(vlt::mStageId);
        if (record && record->mEx == 1) {
            count = m_params.mAttackCountEx;
        }
    }
    // Random1(n) gives 0 to n - 1, so a count of 4 yields one of the masks 1, 2, 4 or 8. The & 31
    // keeps the shift defined for larger counts.
    const uint32_t bit = Random1(count);
    return 1u << (bit & 31);
}

void CBossFrame::Think() {
    BossMissionLink& mission = GetBossMissionLink();
    // 2. The event script may force BS_MOVE on or off.
    m_state = mission.StepEvent(m_state);
    // 3. Moving.
    if (m_state & BS_MOVE) {
        Move();
    }
    // 4. Turning toward the target heading.
    if (m_state & BS_TURNING) {
        TurnStep();
    }
    // 5. Readiness to attack.
    bool ready = false;
    if (mission.IsActive()) {
        ready = mission.TakeAttackEvent(this);
    } else {
        // CountIdle can zero m_timer, so it has to run before the timer test below for the boss to
        // decide in the same frame.
        ready = CountIdle();
    }
    // 6. Decisions wait for the state timer.
    if (m_timer != 0) {
        return;
    }
    Decide(ready);
}

uint32_t BossCeilingEnds() {
    return sCeilingEnds;
}

int TurnLimited(int angle, int target, int limit) {
    // Takes the shorter way round a circle of 4096 units. From 4000 to 100 the difference wraps to
    // 196, and a limit of 20 gives 4020; from 100 to 4000 it is 3900, which becomes -196 and gives
    // 80. An exact half turn goes the negative way.
    int d = WrapAngle(target - angle);
    if (d > 2047) {
        d -= 4096;
    }
    d = std::clamp(d, -limit, limit);
    return WrapAngle(angle + d);
}

void CBossFrame::TurnStep() {
    m_angle = TurnLimited(m_angle, m_targetAngle, TurnLimit());
}

void CBossFrame::TriggerMinions() {
    for (const std::unique_ptr<CMinion>& minion : m_minions) {
        if (minion) {
            minion->Trigger();
        }
    }
}

bool CBossFrame::CountIdle() {
    if (m_state & BS_ATTACKING) {
        m_idle = 0;
        return false;
    }
    // The count stops at its greatest value, which it reaches once: a limit of 0 or below is never met.
    if (m_idle == INT32_MAX) {
        return false;
    }
    ++m_idle;
    // Tested for equality, so the limit fires once as the count reaches it; the count starts over
    // only when an attack runs. A negative parameter index turns the limit off.
    if (m_params.mIdleLimitParam >= 0 && m_idle == Param(m_params.mIdleLimitParam)) {
        m_state = BS_MOVE;
        m_timer = 0;
        return true;
    }
    return false;
}

void CBossFrame::Decide(bool ready) {
    // 7. A turn or an attack has run out: back to moving, for 75 to 329 frames, on a bent heading.
    if (m_state & BS_RUN_OUT) {
        // Without BS_ATTACK_END the attack did not finish by itself; it was the timer set in
        // StartAttack that ran out.
        if ((m_state & BS_ATTACKING) == BS_ATTACK) {
            ++sCeilingEnds;
        }
        m_state = BS_MOVE;
        const int32_t blocks = static_cast<int32_t>(Random1(7));
        const int32_t extra = static_cast<int32_t>(Random1(75));
        m_timer = blocks * 30 + extra + 75;
        if (m_params.mRetarget == RETARGET_WIDE) {
            const int32_t bend = static_cast<int32_t>(Random1(1920));
            // The bend lies between -960 and 959, a little under a quarter turn to either side.
            m_targetAngle = WrapAngle(m_targetAngle + bend - 960);
        } else {
            const int32_t a = static_cast<int32_t>(Random1(10));
            const int32_t b = static_cast<int32_t>(Random1(10));
            const int32_t c = static_cast<int32_t>(Random1(10));
            m_targetAngle = WrapAngle(m_targetAngle + a + b + c - 30);
        }
        OnBackToMove();
        return;
    }
    // 8. The wind-up has run out: the attack starts.
    if (m_state == BS_WINDUP) {
        StartAttack();
        return;
    }
    // Otherwise a turn or a wind-up.
    bool windup = ready;
    // While a script is active only its own event brings a wind-up, and otherwise the boss turns.
    // Without one the draw decides: with a range of 100 and a threshold of 70, 0 to 69 turn and 70
    // to 99 wind up.
    if (!ready && !GetBossMissionLink().IsActive()) {
        const uint32_t chance = Random1(m_params.mTurnChanceRange);
        windup = chance >= m_params.mTurnChanceBelow;
    }
    if (!windup) {
        m_state = BS_TURN;
        m_targetAngle = static_cast<int32_t>(Random1(4096));
        m_timer = BOSS_TURN_FRAMES;
        return;
    }
    if (m_params.mWindupFrames <= 0) {
        StartAttack();
        return;
    }
    BeginWindup();
}

void CBossFrame::BeginWindup() {
    m_state = BS_WINDUP;
    // Update takes one off in this same frame, so a wind-up of 30 starts its attack 30 updates
    // from now.
    m_timer = m_params.mWindupFrames;
    if (m_params.mWindupResetsAnim) {
        m_anim = 0;
    }
    if (m_params.mWindupFacesMarker) {
        // Both headings are set together, so no turn is left over to pull the boss off its aim.
        m_angle = m_targetAngle = AngleOf(vlt::mMarkerX - (m_x >> 16), vlt::mMarkerY - (m_y >> 16));
    }
    m_stateFrame = 0;
    OnWindup();
}

void CBossFrame::StartAttack() {
    m_state = BS_ATTACK;
    // The timer now serves as the longest time an attack may hold the boss.
    m_timer = BOSS_ATTACK_CEILING;
    BossMissionLink& mission = GetBossMissionLink();
    // The list is asked for in every case; a script's designation without a list is an empty mask.
    const int32_t* list = mission.TakeAttackList();
    if (mission.IsActive() && !list && !m_missingListLogged) {
        CErrorLog::OutF("ボス %d: 攻撃リストがないので攻撃しない", m_unit.mRow);
        m_missingListLogged = true;
    }
    OnAttackStart();
    if (StartOwnAttacks(list)) {
        return;
    }
    // The mask comes from the script's first list entry when a script is active, else from
    // parameter 0 when that is not zero, else from a random draw.
    uint32_t mask;
    if (mission.IsActive()) {
        mask = list ? static_cast<uint32_t>(list[0]) : 0;
    } else if (Param(0) != 0) {
        mask = static_cast<uint32_t>(Param(0));
    } else {
        mask = ChooseRandomMask();
    }
    StartAttacks(mask);
}

void CBossFrame::StartAttacks(uint32_t mask) {
    if (!vlt::mTaskList) {
        return;
    }
    bool started = false;
    bool refused = false;
    for (int i = 0; i < m_params.mAttackRowCount; ++i) {
        const AttackRow& row = m_params.mAttacks[i];
        if ((mask & row.mBit) == 0 || !row.mCreate) {
            continue;
        }
        // mStanding also counts attacks of this row that are still alive from earlier starts, so a
        // long one can keep a new one out.
        if (!gRowAttacksBound.Admit(row.mStanding, m_params.mRowAttacksMost)) {
            refused = true;
            continue;
        }
        std::unique_ptr<CTask> attack = row.mCreate(*this, row);
        if (!attack) {
            continue;
        }
        const int layer = row.mLayerParam >= 0 ? Param(row.mLayerParam) : row.mLayer;
        vlt::mTaskList->Add(std::move(attack), static_cast<uint32_t>(std::clamp(layer, 0, 15)), row.mAtFront,
                            0);
        started = true;
    }
    // An attack none of whose rows could start has nothing that would end it: it ends at once, unearned,
    // rather than holding the boss until the attack ceiling.
    if (refused && !started) {
        m_state |= BS_ATTACK_END;
    }
}

bool CBossFrame::Update() {
    if (vlt::mStageClear == 0) {
        Think();
    }
    // 9. Every frame.
    Animate();
    const uint32_t resort = m_params.mMinionResortByState ? m_state : m_state & m_params.mMinionResortBits;
    UpdateMinions(m_minions.data(), MinionCount(), m_order.data(), static_cast<int>(resort));
    DrawBeforeMinions();
    for (const MinionOrder& pair : m_order) {
        if (pair.mIndex >= 0 && pair.mIndex < MinionCount() && m_minions[static_cast<size_t>(pair.mIndex)]) {
            m_minions[static_cast<size_t>(pair.mIndex)]->DrawAndHitTest();
        }
    }
    // On a stage clear Think is skipped, but the minions still get this last update and draw;
    // returning false then ends the boss's task.
    if (vlt::mStageClear != 0) {
        AddChipFountain(m_x, m_y, 1);
        OnStageClear();
        return false;
    }
    DrawBody();
    if (m_timer > 0) {
        --m_timer;
    }
    ++m_stateFrame;
    return true;
}

void CBossFrame::DrawBody() {
    if (!m_bossSet) {
        return;
    }
    m_bossSet->DrawScaled(m_anim >> 16, m_x, m_y, m_scale);
    // The hit is OR-ed in so that one already recorded by something else in the frame is kept.
    vlt::mMarkerHit |= m_bossSet->HitMarkerCutting(m_x, m_y, m_scale);
}

void CBossFrame::Draw() {
    for (const MinionOrder& pair : m_order) {
        if (pair.mIndex >= 0 && pair.mIndex < MinionCount() && m_minions[static_cast<size_t>(pair.mIndex)]) {
            m_minions[static_cast<size_t>(pair.mIndex)]->Draw();
        }
    }
    // The end of an attack: the next update takes the boss back to BS_MOVE.
    if (m_state & BS_ATTACK_END) {
        m_timer = 0;
    }
    DrawOverlays();
}

void CBossFrame::DrawOverlays() {
    if (m_bossSet) {
        m_bossSet->DrawHitRect(m_x, m_y, m_scale);
    }
}

CBossFrame* AddBoss(TaskList* list, std::unique_ptr<CBossFrame> boss) {
    if (!boss || !list) {
        return nullptr;
    }
    boss->CreateMinions();
    const int layer = std::clamp(boss->Params().mCreateBossLayer, 0, 15);
    // The raw pointer is taken before the move empties boss. It is returned only if the list
    // accepted the task, and the list owns the object.
    CBossFrame* const made = boss.get();
    return list->Add(std::move(boss), static_cast<uint32_t>(layer), 1, 0) ? made : nullptr;
}

CBossFrame* AddBoss(TaskList* list, CBossFrame* boss) {
    // Ownership passes here at once: the caller must not delete the boss, even when null comes
    // back.
    return AddBoss(list, std::unique_ptr<CBossFrame>(boss));
}
