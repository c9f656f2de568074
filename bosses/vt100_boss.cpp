#include <algorithm>
#include <memory>

#include "bosses/unit_motion.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/stage_table.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt100 {

namespace {

// ---- The attack rows -----------------------------------------------------------------------------------

template <class Attack> std::unique_ptr<CTask> Make(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<Attack>(boss, row);
}

// The pods grow by two with every attack of a stage, up to seven.
std::unique_ptr<CTask> MakePods(CBossFrame& boss, const AttackRow& row) {
    std::unique_ptr<CTask> attack = std::make_unique<CAttack32>(boss, row, mPodCount);
    mPodCount = std::min(mPodCount + POD_COUNT_STEP, POD_COUNT_MAX);
    return attack;
}

std::unique_ptr<CTask> MakeSerpents(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CAttack64>(boss, row, Param(P_SERPENTS));
}

// Every living minion is commanded before the attack itself starts.
std::unique_ptr<CTask> MakeMinionFire(CBossFrame& boss, const AttackRow& row) {
    for (int i = 0; i < boss.MinionCount(); ++i) {
        if (::CMinion* minion = boss.Minion(i)) {
            minion->Trigger();
        }
    }
    return std::make_unique<CAttack128>(boss, row);
}

// Bits 0x01 to 0x04 end with a timer of one frame; the others name the fields of their timers.
// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    // bit           make                  layer         layer field  end timer        earns            front
    {ATTACK_WINGS,    Make<CAttack1>,   ATTACK_LAYER, P_A1_LAYER,  -1,              ATTACK_WINGS,    0},
    {ATTACK_POOL,     Make<CAttack2>,   ATTACK_LAYER, P_A2_LAYER,  -1,              ATTACK_POOL,     0},
    {ATTACK_ARMS,     Make<CAttack4>,   ATTACK_LAYER, P_A4_LAYER,  -1,              ATTACK_ARMS,     0},
    {ATTACK_RINGS,    Make<CAttack8>,   ATTACK_LAYER, P_A8_LAYER,  P_A8_END_TIMER,  ATTACK_RINGS,    0},
    {ATTACK_LASERS,   Make<CAttack16>,  ATTACK_LAYER, P_A16_LAYER, P_A16_END_TIMER, ATTACK_LASERS,   0},
    {ATTACK_PODS,     MakePods,         ATTACK_LAYER, P_A32_LAYER, P_A32_END_TIMER, ATTACK_PODS,     0},
    {ATTACK_SERPENTS, MakeSerpents,     ATTACK_LAYER, P_A64_LAYER, P_A64_END_TIMER, ATTACK_SERPENTS, 0},
    {ATTACK_MINIONS,  MakeMinionFire,   ATTACK_LAYER, -1,          P_TRIGGER_EARLY, ATTACK_MINIONS,  1},
};
// clang-format on

BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mMinionCount = MINION_COUNT;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mRetarget = RETARGET_NARROW;
    p.mWindupFrames = 30;
    p.mAttacks = kAttackRows;
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    p.mMinionResortByState = true;
    // Its pods turn and walk their beams, its wings and arms their pictures and trails, every frame: sixteen
    // of every row, each row in turn never ending, take at most about 1.8 ms a frame. Forged data, every
    // attack forced, has at most two of a row standing; with one of its fields at a quarter to four times
    // its forged value, four; with waits of 30 frames between attacks, five, and of 2 frames, nine.
    p.mRowAttacksMost = 16;
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

// ---- Helpers of the unit -------------------------------------------------------------------------------

void AddShot(std::unique_ptr<CTask> shot) {
    if (vlt::mTaskList) {
        vlt::mTaskList->Add(std::move(shot), SHOT_LAYER, 0, 0);
    }
}

void AddSpark(int32_t x, int32_t y, int32_t reach, int32_t speedScale, int kind) {
    const auto angle = static_cast<int32_t>(Random2(4096));
    const uint32_t lateDraw = Random2(10);
    const int late = lateDraw < 5 ? 1 : 0;
    const auto along = static_cast<int32_t>(Random2(static_cast<uint32_t>(std::max(reach, 1))));
    const int32_t sx = x + along * CosFx(angle);
    const auto across = static_cast<int32_t>(Random2(static_cast<uint32_t>(std::max(reach, 1))));
    const int32_t sy = y + across * SinFx(angle);
    const auto speedDraw = static_cast<int32_t>(Random1(20));
    int32_t speed = (speedDraw + 16) * 1024;
    const auto stepDraw = static_cast<int32_t>(Random1(5));
    const int32_t step = (stepDraw + 5) * 1024;
    if (kind == 1) {
        speed = static_cast<int32_t>((static_cast<int64_t>(speed) * speedScale) >> 16);
    }
    AddTask<CBossSpark>(vlt::mTaskList, {BOSS_LAYER, late, 0}, sx, sy, speed, angle, step, kind);
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mBossSet.get()) {
    m_sparkTimer[0] = Param(P_BOSS_SPARK0);
    m_sparkTimer[1] = Param(P_BOSS_SPARK1);
}

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

uint32_t CBoss::ChooseRandomMask() {
    // The minions' concerted fire only on a stage's second half, or in any play of the current version.
    const StageRecord* record = GetStageRecord(vlt::mStageId);
    const bool all = (record && record->mEx == 1) || (vlt::mTaskList && vlt::mTaskList->GetForceMask() == 1);
    const uint32_t bit = Random1(all ? 8 : 7);
    return 1u << (bit & 31);
}

void CBoss::DrawBody() {
    // The small sparks pause while the boss is tiny.
    if (m_scale > SPARK_SCALE_MIN && CountInterval(m_sparkTimer[0], Param(P_BOSS_SPARK0))) {
        AddSpark(m_x, m_y, (m_scale * 32) >> 16, m_scale, 0);
    }
    if (CountInterval(m_sparkTimer[1], Param(P_BOSS_SPARK1))) {
        AddSpark(m_x, m_y, (m_scale * 32) >> 16, m_scale, 1);
    }
    m_anim = StepLoop(m_anim, Param(P_BOSS_ANIM), BOSS_CELLS << 16);
    CBossFrame::DrawBody();
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSet.get()) {
    m_anim = 0;
    m_walkAcc = 0;
    m_fireAcc = 0;
    m_sparkTimer[0] = Param(P_MINION_SPARK0);
    m_sparkTimer[1] = Param(P_MINION_SPARK1);
}

void CMinion::Trigger() {
    m_state = MS_TRIGGERED;
    m_timer = Param(P_TRIGGER_EARLY) + Param(P_TRIGGER_WINDOW) + Param(P_TRIGGER_LATE);
    m_fireAcc = 0;
}

void CMinion::OnTimerOther() {
    if (m_state == MS_TRIGGERED) {
        BackToWander();
    }
}

void CMinion::Fire() {
    AddShot(std::make_unique<CMinionShot>(m_x, m_y, m_angle));
    // Earned by the shot alone, whatever the player's state or the list's room.
    mAttackBits |= MINION_SHOT_BIT;
}

void CMinion::Animate() {
    const int32_t late = Param(P_TRIGGER_LATE);
    if (m_state == MS_TRIGGERED && late < m_timer && m_timer < late + Param(P_TRIGGER_WINDOW)) {
        m_fireAcc = Gather(m_fireAcc, Param(P_TRIGGER_RATE));
        if (m_fireAcc > 0x10000) {
            const int toMarker = MarkerAngleFrom(m_x, m_y);
            const int32_t spread = Param(P_TRIGGER_SPREAD);
            const auto jitter = static_cast<int32_t>(Random1(static_cast<uint32_t>(std::max(spread, 1))));
            AddShot(std::make_unique<CMinionShot>(m_x, m_y, WrapAngle(jitter + toMarker - spread / 2)));
            m_fireAcc -= 0x10000;
        }
    }
    m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), MINION_CELLS << 16);
    if (CountInterval(m_sparkTimer[0], Param(P_MINION_SPARK0))) {
        AddSpark(m_x, m_y, 16, 0x10000, 0);
    }
    if (CountInterval(m_sparkTimer[1], Param(P_MINION_SPARK1))) {
        AddSpark(m_x, m_y, 16, 0x10000, 1);
    }
}

// ---- The minions' shot ---------------------------------------------------------------------------------

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_MINION_SHOT_SPEED), mMinionShotSet.get(), MOVE_FIRST_STYLE) {}

bool CMinionShot::Update() {
    m_anim = StepLoop(m_anim, Param(P_MINION_SHOT_ANIM), MINION_SHOT_CELLS << 16);
    return CShotBase::Update();
}

void CMinionShot::Draw() {
    if (!m_set) {
        return;
    }
    m_set->Draw(m_anim >> 16, m_x, m_y);
    m_set->DrawHitRect(m_x, m_y, 0x10000);
}

// ---- The spark -----------------------------------------------------------------------------------------

CBossSpark::CBossSpark(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t step, int kind)
    : m_x(x), m_y(y), m_vx(static_cast<int32_t>((static_cast<int64_t>(CosFx(angle)) * speed) >> 16)),
      m_vy(static_cast<int32_t>((static_cast<int64_t>(SinFx(angle)) * speed) >> 16)), m_step(step),
      m_kind(std::clamp(kind, 0, 1)) {}

bool CBossSpark::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    m_frame += m_step;
    const int32_t cells = m_kind == 0 ? 16 : 15;
    if (m_frame >= cells << 16) {
        return false;
    }
    if (const SpriteSet* set = mSparkSets[m_kind].get()) {
        set->Draw(m_frame >> 16, m_x, m_y);
    }
    return true;
}

// ---- Bit 0x80 ------------------------------------------------------------------------------------------

CAttack128::CAttack128(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {}

bool CAttack128::Phase() {
    if (m_phase == 0) {
        if (At(Param(P_TRIGGER_LATE))) {
            m_phase = 1;
            m_frame = 0;
        }
        return true;
    }
    m_fireAcc = Gather(m_fireAcc, Param(P_A128_RATE));
    if (m_fireAcc >= 0x10000) {
        const int32_t spread = Param(P_A128_SPREAD);
        const auto jitter = static_cast<int32_t>(Random1(static_cast<uint32_t>(std::max(spread, 1))));
        AddShot(std::make_unique<CMinionShot>(m_x, m_y,
                                              WrapAngle(jitter + MarkerAngleFrom(m_x, m_y) - spread / 2)));
        m_fireAcc -= 0x10000;
    }
    if (At(Param(P_TRIGGER_WINDOW))) {
        return EndWithTimer();
    }
    return true;
}

} // namespace vt100
