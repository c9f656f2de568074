#include "bosses/vt10b_attacks.h"

#include "bosses/unit_motion.h"
#include "bosses/vt10b_unit.h"
#include "play/game_state.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include <memory>

namespace vt10b {

namespace {

std::unique_ptr<CTask> MakeRings(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CAttack1>(boss, row, boss.m_scale);
}

// The missiles start at layer 0 at the front, the others at the back of their layer fields. The figure's
// end timer counts one frame.
// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {ATTACK_RINGS,    MakeRings,    ATTACK_LAYER, P_A1_LAYER,  P_A1_END_TIMER,  ATTACK_RINGS,    0},
    {ATTACK_CROSS,    MakeRowAttack<CAttack2>,    ATTACK_LAYER, P_A2_LAYER,  P_A2_END_TIMER,  ATTACK_CROSS,    0},
    {ATTACK_STAR,     MakeRowAttack<CAttack4>,     ATTACK_LAYER, P_A4_LAYER,  P_A4_END_TIMER,  ATTACK_STAR,     0},
    {ATTACK_MISSILES, MakeRowAttack<CAttack8>, ATTACK_LAYER, -1,          P_A8_END_TIMER,  ATTACK_MISSILES, 1},
    {ATTACK_FIGURE,   MakeRowAttack<CAttack16>,   ATTACK_LAYER, P_A16_LAYER, -1,              ATTACK_FIGURE,   0},
    {ATTACK_PODS,     MakeRowAttack<CAttack32>,     ATTACK_LAYER, P_A32_LAYER, P_A32_END_TIMER, ATTACK_PODS,     0},
};
// clang-format on

BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mMinionCount = 8;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mRetarget = RETARGET_NARROW;
    p.mWindupFrames = 30;
    p.mAttackCount = 6;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    p.mMinionResortByState = true;
    // Its figure turns two large parts every frame of its spread, its pods four pictures: 32 of every row,
    // each row in turn never ending, take at most about 1.9 ms a frame. Forged data, every attack forced,
    // has at most two of a row standing; with one of its fields at a quarter to four times its forged
    // value, nine, but for a star whose captures cannot blank its trails in its spin: it stands shown to
    // the stage's end, and one more stands each time the star comes (19 in 20,000 frames on EASY). Waits
    // of 2 frames between attacks have eleven standing.
    p.mRowAttacksMost = 32;
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

// The boss sheds its plain sparkles only while it is larger than this.
constexpr int32_t SPARKLE_SCALE_FLOOR = 0x3000;
constexpr int32_t BOSS_CELLS = 8 << 16;
constexpr int32_t MINION_CELLS = 8 << 16;
constexpr int32_t MINION_SHOT_CELLS = 14 << 16;
constexpr int32_t MINION_SPARKLE_RADIUS = 16;
constexpr int SPARKLE_LAYER = 8;

const ShotStyle kMinionShotStyle{&SHOT_CULL, false, false, true};

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

// ---- Helpers of the unit -------------------------------------------------------------------------------

int32_t StepX(int angle, int32_t speed) {
    return static_cast<int32_t>((static_cast<int64_t>(CosFx(angle)) * speed) >> 16);
}

int32_t StepY(int angle, int32_t speed) {
    return static_cast<int32_t>((static_cast<int64_t>(SinFx(angle)) * speed) >> 16);
}

void ShedSparkle(int32_t x, int32_t y, int32_t radius, int kind, int32_t speedScale) {
    const int a = static_cast<int>(Random2(4096));
    const bool front = Random2(10) < 5;
    const auto rx = static_cast<int32_t>(Random2(static_cast<uint32_t>(radius)));
    const int32_t sx = x + CosFx(a) * rx;
    const auto ry = static_cast<int32_t>(Random2(static_cast<uint32_t>(radius)));
    const int32_t sy = y + SinFx(a) * ry;
    const auto speedDraw = static_cast<int32_t>(Random1(20));
    int32_t speed = (speedDraw + 16) * 1024;
    const auto stepDraw = static_cast<int32_t>(Random1(5));
    const int32_t step = (stepDraw + 5) * 1024;
    speed = static_cast<int32_t>((static_cast<int64_t>(speed) * speedScale) >> 16);
    AddUnitTask(std::make_unique<CSparkle>(sx, sy, speed, a, step, kind), SPARKLE_LAYER, front ? 1 : 0);
}

// ---- Particles -----------------------------------------------------------------------------------------

CParticle::CParticle(const SpriteSet* set, int cells, int32_t x, int32_t y, int32_t speed, int32_t angle,
                     int32_t animStep, uint8_t lateDraw, int32_t vx, int32_t vy)
    : CSparkBase(-1, cells << 16, true, x, y, speed, angle, animStep, lateDraw, vx, vy), m_set(set) {}

CSparkle::CSparkle(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, int kind)
    : CParticle(mSparkleSprites[kind & 1].get(), (kind & 1) ? 15 : 16, x, y, speed, angle, animStep, 0,
                VEL_AUTO, VEL_AUTO) {}

CPuff::CPuff(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
             int32_t vx, int32_t vy)
    : CParticle(mPuffSprites.get(), 16, x, y, speed, angle, animStep, lateDraw, vx, vy) {}

CFlash16::CFlash16(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
                   int32_t vx, int32_t vy)
    : CParticle(mFlash16Sprites.get(), 16, x, y, speed, angle, animStep, lateDraw, vx, vy) {}

CFlash15::CFlash15(int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t animStep, uint8_t lateDraw,
                   int32_t vx, int32_t vy)
    : CParticle(mFlash15Sprites.get(), 15, x, y, speed, angle, animStep, lateDraw, vx, vy) {}

namespace {

// cells << 16 spread over base + Random1(range) frames (the sum in 64 bits).
int32_t MoteStep(int cells, int baseParam, int rangeParam) {
    const auto draw = static_cast<int32_t>(Random1(static_cast<uint32_t>(Param(rangeParam))));
    const int64_t frames = int64_t{draw} + Param(baseParam);
    return frames > 0 ? static_cast<int32_t>((int64_t{cells} << 16) / frames) : cells << 16;
}

} // namespace

PuffShape DrawPuffShape(int lifeParam) {
    const auto lifeDraw = static_cast<int32_t>(Random1(static_cast<uint32_t>(Param(lifeParam + 1))));
    const int64_t life = std::max<int64_t>(int64_t{lifeDraw} + Param(lifeParam), 1);
    const auto travelDraw = static_cast<int32_t>(Random1(static_cast<uint32_t>(Param(lifeParam + 3))));
    const int64_t travel = int64_t{travelDraw} + Param(lifeParam + 2);
    return {life, Held32(travel * 65536 / life)};
}

CMote16::CMote16(int32_t x, int32_t y, int angle, int32_t speed)
    : CParticle(mMote16Sprites.get(), 16, x, y, speed, angle,
                MoteStep(16, P_A4_MOTE16_LIFE, P_A4_MOTE16_LIFE_RANGE), 1, VEL_AUTO, VEL_AUTO) {}

CMote15::CMote15(int32_t x, int32_t y, int angle, int32_t speed)
    : CParticle(mMote15Sprites.get(), 15, x, y, speed, angle,
                MoteStep(15, P_A4_MOTE15_LIFE, P_A4_MOTE15_LIFE_RANGE), 1, VEL_AUTO, VEL_AUTO) {}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss()
    : CBossFrame(mUnit, kFrameParams, mBossSprites.get()), m_sparkleTimerA(Param(P_BOSS_SPARKLE_A)),
      m_sparkleTimerB(Param(P_BOSS_SPARKLE_B)) {}

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

void CBoss::DrawBody() {
    // While it is very small the plain sparkles' counter stands still.
    if (m_scale > SPARKLE_SCALE_FLOOR && CountInterval(m_sparkleTimerA, Param(P_BOSS_SPARKLE_A))) {
        ShedSparkle(m_x, m_y, (m_scale * 32) >> 16, 0, 0x10000);
    }
    if (CountInterval(m_sparkleTimerB, Param(P_BOSS_SPARKLE_B))) {
        ShedSparkle(m_x, m_y, (m_scale * 32) >> 16, 1, m_scale);
    }
    m_anim = StepLoop(m_anim, Param(P_BOSS_ANIM), BOSS_CELLS);
    CBossFrame::DrawBody();
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index)
    : CFieldMinion(index, mUnit, mMinionSprites.get()), m_sparkleTimerA(Param(P_MINION_SPARKLE_A)),
      m_sparkleTimerB(Param(P_MINION_SPARKLE_B)) {}

void CMinion::Fire() {
    AddUnitTask(std::make_unique<CMinionShot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    // Earned by firing alone, whatever the player's state.
    mAttackBits |= MINION_SHOT_BIT;
}

void CMinion::Animate() {
    m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), MINION_CELLS);
    if (CountInterval(m_sparkleTimerA, Param(P_MINION_SPARKLE_A))) {
        ShedSparkle(m_x, m_y, MINION_SPARKLE_RADIUS, 0, 0x10000);
    }
    if (CountInterval(m_sparkleTimerB, Param(P_MINION_SPARKLE_B))) {
        ShedSparkle(m_x, m_y, MINION_SPARKLE_RADIUS, 1, 0x10000);
    }
}

// ---- The minions' shot ---------------------------------------------------------------------------------

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_MINION_SHOT_SPEED), mMinionShotSprites.get(), kMinionShotStyle) {
    m_cell = 0;
}

bool CMinionShot::Update() {
    m_anim = StepLoop(m_anim, Param(P_MINION_SHOT_ANIM), MINION_SHOT_CELLS);
    m_cell = m_anim >> 16;
    return CShotBase::Update();
}

} // namespace vt10b
