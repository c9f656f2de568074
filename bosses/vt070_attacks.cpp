/*
 * Runs the punch, the walking fans, the aimed spread and the homing fan and ring, and holds the
 * table that ties each mask bit to its maker, end timer and earned bit. An attack is a task whose
 * Phase compares its own frame count with the parameter block, adds shots, and returns true until
 * it ends through EndWithTimer. The punch moves its arm's tip in mArms while mActiveArm names that
 * arm, and the boss draws and hit-tests the arm from the same two globals.
 */
#include "bosses/vt070_attacks.h"

#include <memory>

#include "play/effects.h"
#include "play/game_state.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt070 {

namespace {

const ShotStyle kSmallStyle{&SMALL_CULL};
const ShotStyle kSpreadStyle{&SPREAD_CULL};

std::unique_ptr<CTask> MakeAttack8(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CAttack8>(boss, row, static_cast<CBoss&>(boss).Segment1Heading());
}
// The minions join the ring: every living one is triggered before the attack is made.
std::unique_ptr<CTask> MakeAttack32(CBossFrame& boss, const AttackRow& row) {
    // Each minion's trigger brings three homing shots of its own, let go when its timer reads 60
    // and so independent of P_A32_DELAY.
    boss.TriggerMinions();
    return std::make_unique<CAttack32>(boss, row, static_cast<CBoss&>(boss).Segment1Heading());
}

// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {ATTACK_PUNCH,       MakeRowAttack<CAttack1>,  ATTACK_LAYER, -1, P_A1_END_TIMER,  EARN_PUNCH_ARM0},
    {ATTACK_FANS,        MakeRowAttack<CAttack2>,  ATTACK_LAYER, -1, P_A2_END_TIMER,  EARN_FANS},
    {ATTACK_SPREAD,      MakeRowAttack<CAttack4>,  ATTACK_LAYER, -1, P_A4_END_TIMER,  EARN_SPREAD},
    {ATTACK_HOMING_FAN,  MakeAttack8,  ATTACK_LAYER, -1, P_A8_END_TIMER,  EARN_HOMING_FAN},
    {ATTACK_BOMBARD,     MakeRowAttack<CAttack16>, ATTACK_LAYER, -1, P_A16_END_TIMER, EARN_BOMBARD},
    {ATTACK_HOMING_RING, MakeAttack32, ATTACK_LAYER, -1, P_A32_END_TIMER, EARN_HOMING_RING},
};
// clang-format on

void AddHoming(int32_t x, int32_t y, int angle) {
    AddUnitTask(std::make_unique<CHomingShot>(x, y, WrapAngle(angle)), SHOT_LAYER, 0);
}

void SetBossMove(bool on) {
    if (mBossState) {
        *mBossState = on ? (*mBossState | BS_MOVE) : (*mBossState & ~BS_MOVE);
    }
}

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

// ---- Attack 1: the punch -------------------------------------------------------------------------------

CAttack1::CAttack1(CBossFrame& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_arm(0), m_scale(boss.m_scale) {
    const uint32_t arm = Random1(2);
    m_arm = static_cast<int32_t>(arm);
    // Stored as arm + 1, so that 0 can mean no arm is out; from now on PlaceBody leaves this arm's
    // tip alone.
    mActiveArm = m_arm + 1;
    const TrailPoint& base = mArms[m_arm].m_base;
    m_aim = MarkerAngleFrom(base.x, base.y);
    // Whole pixels times the 16.16 scale, then times a 16.16 cosine: at 20 pixels and scale 1.0
    // the product reaches about 86 billion, hence 64 bits.
    const int64_t speed = static_cast<int64_t>(Param(P_A1_SPEED)) * m_scale;
    // Clearing the lowest bit makes the halving on the way back exact, so two return steps undo
    // one step out: 7 becomes 6, returns at 3, and ten frames out take twenty back.
    m_vx = static_cast<int32_t>((speed * CosFx(m_aim)) >> 16) & ~1;
    m_vy = static_cast<int32_t>((speed * SinFx(m_aim)) >> 16) & ~1;
    PlayUnitSound(SE_PUNCH_START);
    for (int i = 0; i < 30; ++i) {
        const int32_t step = static_cast<int32_t>(Random2(32));
        const int32_t angle = static_cast<int32_t>(Random2(4096));
        const int32_t sparkSpeed = static_cast<int32_t>(Random2(384));
        AddUnitTask(std::make_unique<CSpark8>(base.x, base.y, (sparkSpeed + 153) << 10, angle,
                                              (step + 20) << 10, 1, VEL_AUTO, VEL_AUTO),
                    BLAST_LAYER, 1);
    }
}

bool CAttack1::Phase() {
    TrailPoint& tip = mArms[m_arm].m_tip;
    const TrailPoint& base = mArms[m_arm].m_base;
    switch (m_phase) {
    case 0: // waiting
        if (At(Param(P_A1_WAIT))) {
            NextPhase();
            PlayUnitSound(SE_PUNCH);
        }
        break;
    case 1: // extending
        tip.x += m_vx;
        tip.y += m_vy;
        if (At(Param(P_A1_EXTEND))) {
            NextPhase();
        }
        break;
    case 2: // holding; arm 1 fires once
        // Tested before the hold's end, so a fire frame equal to P_A1_HOLD still fires; a later
        // one never comes.
        if (At(Param(P_A1_FIRE_FRAME)) && m_arm == 1) {
            const bool right = IfFacingRight(m_aim, 1) != 0;
            int32_t x = 0, y = 0;
            HandMuzzle(right, m_scale, &x, &y);
            for (int j = -2; j <= 2; ++j) {
                AddHoming(x, y, (right ? 0 : 2048) + 256 * j);
            }
        }
        if (At(Param(P_A1_HOLD))) {
            m_vx = -(m_vx >> 1);
            m_vy = -(m_vy >> 1);
            NextPhase();
        }
        break;
    default: // returning at half speed
        tip.x += m_vx;
        tip.y += m_vy;
        // The base follows the body, so the tip may never meet it exactly; P_A1_RETURN is then
        // what ends the return, and the next PlaceBody puts the tip back on its base.
        if ((tip.x == base.x && tip.y == base.y) || At(Param(P_A1_RETURN))) {
            mActiveArm = 0;
            return EndWithTimer(Param(m_row.mEndFramesParam), m_arm == 1 ? EARN_PUNCH_ARM1 : EARN_PUNCH_ARM0);
        }
        break;
    }
    return true;
}

// ---- Attack 2: fans while walking ----------------------------------------------------------------------

CAttack2::CAttack2(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row), m_boss(boss.Motion()) {}

bool CAttack2::Phase() {
    if (At(Param(P_A2_LENGTH))) {
        SetBossMove(false);
        return EndWithTimer();
    }
    if (At(Param(P_A2_WALK))) {
        SetBossMove(true);
    }
    // The boss is gone only with the play's list; its heading is read while it lives.
    if (Every(Param(P_A2_PERIOD)) && mBossState) {
        // The centre is 0 facing right or 2048 facing left, and 768 is three steps of 256: facing
        // left, the seven shots run from 1280 to 2816, or 67.5 degrees to each side.
        const int a0 = WrapAngle(2048 - IfFacingRight(m_boss->m_targetAngle, 2048)) - 768;
        for (int j = 0; j < 7; ++j) {
            AddUnitTask(std::make_unique<CAttack2Shot>(vlt::mBossX, vlt::mBossY, WrapAngle(a0 + 256 * j)),
                        SHOT_LAYER, 0);
        }
    }
    return true;
}

CAttack2Shot::CAttack2Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A2_SHOT_SPEED), mFanShotSprites.get(), kSmallStyle) {
    m_cell = 0;
}

// ---- Attack 4: aimed spread ----------------------------------------------------------------------------

bool CAttack4::Phase() {
    if (At(Param(P_A4_LENGTH))) {
        return EndWithTimer();
    }
    if (Every(Param(P_A4_PERIOD))) {
        const int aim = MarkerAngleFrom(m_x, m_y);
        const int32_t spread = static_cast<int32_t>(Random1(1024));
        // Subtracting 512, an eighth of a turn, centres the 1024-unit spread on the aim.
        AddUnitTask(std::make_unique<CAttack4Shot>(m_x, m_y, WrapAngle(aim + spread - 512)), SHOT_LAYER, 0);
    }
    return true;
}

CAttack4Shot::CAttack4Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A4_SHOT_SPEED), mSpreadShotSprites.get(), kSpreadStyle) {
    m_cell = AngleToDirection(angle, 4);
}

// ---- Attacks 8 and 32: homing fan and homing ring ------------------------------------------------------

CHomingVolley::CHomingVolley(CBossFrame& boss, const AttackRow& row, int32_t heading, int delayParam,
                             bool ring)
    : CAttackBase(boss, row), m_dir(2048 - IfFacingRight(heading, 2048)), m_scale(boss.m_scale),
      m_delayParam(delayParam), m_ring(ring) {}

bool CHomingVolley::Phase() {
    if (!At(Param(m_delayParam))) {
        return true;
    }
    int32_t x = 0, y = 0;
    // The muzzle follows arm 1 up to the moment of firing, while side and scale were fixed when
    // the attack was made.
    HandMuzzle(m_dir == 0, m_scale, &x, &y);
    if (m_ring) {
        // Whatever side the body faces.
        for (int j = 0; j < 6; ++j) {
            // Six steps of 683 make 4098, two units over a full turn, so the ring is even but for
            // that rounding.
            AddHoming(x, y, -1024 + 683 * j);
        }
    } else {
        for (int j = -2; j <= 2; ++j) {
            AddHoming(x, y, m_dir + 256 * j);
        }
    }
    return EndWithTimer();
}

} // namespace vt070
