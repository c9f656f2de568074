// The nine attack patterns of unit vt020: their phase machines and the rows that start them.
#include "bosses/vt020_attacks.h"

#include <iterator>
#include <memory>
#include <utility>

#include "bosses/vt020_unit.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt020 {

namespace {

// AddTask layers for tasks that do not go on SHOT_LAYER. The helix's charge spray and the sparks
// of the charged shots share kSparkLayer.
constexpr int kRingLayer = 9;
constexpr int kSparkLayer = 4;
constexpr int kBladeCount = 8;

// Used to cut the charge sound when the shot leaves. Without a sound manager it does nothing.
void StopEffectSound(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->StopSound(id);
    }
}

// Unchecked downcast: the frame passed in must be this unit's CBoss. The row makers need it
// because Arm and Orbs are reached through CBoss.
CBoss& Unit(CBossFrame& boss) {
    return static_cast<CBoss&>(boss);
}

std::unique_ptr<CTask> Make0(CBossFrame& boss, const AttackRow& row) {
    // Bit 0 while the arm is away calls it back instead: the attack lasts until it is caught.
    if (mArmMode == ARM_FLYING) {
        Unit(boss).Arm().Recall();
        return nullptr;
    }
    return std::make_unique<CAttack0>(boss, row);
}
// Whether orbs exist is settled here, once for the whole attack. A pair that appeared halfway
// through would have missed the Follow call in phase 0, yet phase 1 would wait for it to lock.
std::unique_ptr<CTask> Make2(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CAttack2>(boss, row, Unit(boss).Orbs() != nullptr);
}
std::unique_ptr<CTask> Make6(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CAttack6>(boss, row, 0);
}
// The minions are triggered as the attack is made, before its wait and aim phases run. Minion
// slots can be null. The final 1 selects missile B.
std::unique_ptr<CTask> Make7(CBossFrame& boss, const AttackRow& row) {
    for (int i = 0; i < boss.MinionCount(); ++i) {
        if (::CMinion* minion = boss.Minion(i)) {
            minion->Trigger();
        }
    }
    return std::make_unique<CAttack6>(boss, row, 1);
}

// clang-format off
const AttackRow kRows[] = {
    // bit  made by  layer         layer param  end timer        earns
    {0x001, Make0,                   ATTACK_LAYER, -1, P_A0_END_TIMER, 0x001},
    {0x002, MakeRowAttack<CAttack1>, ATTACK_LAYER, -1, P_A1_END_TIMER, 0x002},
    {0x004, Make2,                   ATTACK_LAYER, -1, P_A2_END_TIMER, 0x004},
    {0x008, MakeRowAttack<CAttack3>, ATTACK_LAYER, -1, P_A3_END_TIMER, 0x008},
    {0x010, MakeRowAttack<CAttack4>, ATTACK_LAYER, -1, P_A4_END_TIMER, 0x010},
    {0x020, MakeRowAttack<CAttack5>, ATTACK_LAYER, -1, P_A5_END_TIMER, 0x020},
    {0x040, Make6,                   ATTACK_LAYER, -1, P_A6_END_TIMER, 0x040},
    {0x080, Make7,                   ATTACK_LAYER, -1, P_A6_END_TIMER, 0x080},
    {0x100, MakeRowAttack<CAttack8>, ATTACK_LAYER, -1, P_A5_END_TIMER, 0x100},
};
// clang-format on

} // namespace

const AttackRow* AttackRows() {
    return kRows;
}

// Counted from the table itself, so a new row needs no second edit.
int AttackRowCount() {
    return static_cast<int>(std::size(kRows));
}

// Rows come in mirrored pairs, and each turn has the opposite sign to its start angle, so a shot
// opens away from the aim and bends back. Row 0 starts at -512 (45 degrees), regains about 13 * 30
// = 390 by age 30 and then turns faster. Row 4 starts at -1224 and gains about 16 * 100 = 1600, so
// it has crossed the aim before its turn drops to 6.
const CurveRow gaAttack8Curve[6] = {
    {-512, 13, 18, 30, 10000}, {512, -13, -18, 30, 10000}, {-868, 12, 20, 30, 9000},
    {868, -12, -20, 30, 9000}, {-1224, 16, 6, 100, 7000},  {1224, -16, -6, 100, 7000},
};

// One cell per 256 angle units, starting at the right and going round through the bottom. A new
// blade's angle of 3072 gives 3072 / 256 = 12, its starting cell, whose tip {16, 2} is at the top.
const POINT gaBladeTip[16] = {
    {29, 16}, {28, 20}, {25, 25}, {20, 28}, {16, 29}, {11, 28}, {6, 25}, {3, 20},
    {2, 16},  {3, 11},  {6, 6},   {11, 3},  {16, 2},  {20, 3},  {25, 6}, {28, 11},
};

const int gaStrandLayer[2] = {4, 5};

// ---- The shared steps ----------------------------------------------------------------------------------

bool CAttackStep::AimStep(int32_t limit) {
    // The marker's direction is read afresh on each call, so the arm follows a moving target. With
    // 100 units to go and a limit of 40, the calls turn it 40, 40 and 20, and the third returns
    // true. A rest of exactly the limit also counts as reached.
    int d = AngleDiff(MarkerAngleFrom(vlt::mBossX, vlt::mBossY), mArmAngle);
    bool reached = false;
    if (d < -limit) {
        d = -limit;
    } else if (d > limit) {
        d = limit;
    } else {
        reached = true;
    }
    mArmAngle = WrapAngle(mArmAngle + d);
    m_angle = mArmAngle;
    return reached;
}

// Gives the unit its own end timer type; the arm turns back to rest while one runs (see
// P_ARM_REST_TURN).
std::unique_ptr<CTask> CAttackStep::NewEndTimer(int32_t frames, uint32_t bit) {
    return std::make_unique<CAttackEndTimer>(frames, bit);
}

// ---- Attack 0: the throw -------------------------------------------------------------------------------

bool CAttack0::Phase() {
    switch (m_phase) {
    case 0:
        if (At(Param(P_A0_WAIT))) {
            NextPhase();
        }
        return true;
    case 1:
        if (AimStep(Param(P_A0_AIM))) {
            NextPhase();
        }
        return true;
    case 2:
        // The three marks count from the end of the aim, and marks sharing a frame run in this
        // order. The ready and throw marks must not lie beyond P_A0_PHASE_END, because the phase
        // has changed by then.
        if (At(Param(P_A0_READY))) {
            mArmMode = ARM_READY;
        }
        if (At(Param(P_A0_THROW))) {
            // This mode is what makes the next use of bit 0 recall the arm in Make0 instead of
            // throwing it again.
            mArmMode = ARM_FLYING;
            if (mBoss) {
                mBoss->Arm().Launch();
            }
            PlayEffectSound(SE_ARM_THROW);
        }
        if (At(Param(P_A0_PHASE_END))) {
            NextPhase();
        }
        return true;
    default:
        return EndWithTimer();
    }
}

// ---- Attack 1: two aimed volleys -----------------------------------------------------------------------

bool CAttack1::Phase() {
    switch (m_phase) {
    case 0:
        if (At(Param(P_A1_WAIT))) {
            NextPhase();
        }
        return true;
    // Phases 1 and 3 aim, 2 and 4 fire, so the second volley is aimed anew. Within a volley
    // m_angle stays as the last AimStep left it.
    case 1:
    case 3:
        if (AimStep(Param(P_A1_AIM))) {
            NextPhase();
        }
        return true;
    case 2:
    case 4:
        if (At(Param(P_A1_VOLLEY))) {
            PlayEffectSound(SE_VOLLEY);
            // 512 is an eighth of a turn, so the heads leave 45 degrees to either side and
            // straight ahead. The sum needs wrapping: 3800 + 512 = 4312 becomes 216.
            for (int offset : {-512, 512, 0}) {
                AddTask(std::make_unique<CAttack1Shot>(vlt::mBossX, vlt::mBossY, WrapAngle(m_angle + offset)),
                        SHOT_LAYER, 0);
            }
        }
        if (At(Param(P_A1_VOLLEY_PHASE))) {
            NextPhase();
        }
        return true;
    default:
        return EndWithTimer();
    }
}

// ---- Attack 2: the double helix ------------------------------------------------------------------------

CAttack2::CAttack2(CBossFrame& boss, const AttackRow& row, bool withOrbs)
    : CAttackStep(boss, row), m_withOrbs(withOrbs) {}

// The pair is looked up again on each update, so callers must check for null even when the attack
// began with orbs.
COrbPair* CAttack2::Orbs() const {
    return m_withOrbs ? mOrbPair : nullptr;
}

bool CAttack2::Phase() {
    COrbPair* orbs = Orbs();
    switch (m_phase) {
    case 0:
        if (At(Param(P_A2_WAIT))) {
            if (orbs) {
                orbs->Follow();
            }
            NextPhase();
        }
        return true;
    // AimStep has to stand first in the condition: the arm then keeps tracking the marker while
    // the orbs are still catching up. With the operands swapped it would stand still until they
    // locked.
    case 1:
        // The aim is held until the orbs have lined up with the arm.
        if (AimStep(Param(P_A2_AIM)) && (!orbs || orbs->IsLocked())) {
            NextPhase();
        }
        return true;
    case 2: {
        const int32_t spray = Param(P_A2_SPRAY);
        // A spray of 0 turns the sparks off and also keeps the division below from dividing by
        // zero. With a spray of 60, frame 30 gives s = 1024 - 426 = 598. Reaching P_A2_BEAM sooner
        // ends the spray early.
        if (spray > 0 && m_frame >= 0 && m_frame < spray) {
            // The spread narrows from 1024 to 171 over the spray: whole, it stays a draw's bound of at
            // least 1.
            const int32_t s = static_cast<int32_t>(1024 - int64_t{m_frame} * 853 / spray);
            for (int i = 0; i < 10; ++i) {
                for (int side = 0; side < 2; ++side) {
                    // The draws go into locals one at a time because C++ does not fix the order in
                    // which call arguments are evaluated; this keeps the random sequence the same
                    // everywhere.
                    const int32_t speed = static_cast<int32_t>(Random2(150));
                    const int32_t stepA = static_cast<int32_t>(Random2(16));
                    const int32_t stepB = static_cast<int32_t>(Random2(16));
                    // Subtracting one draw from another of the same bound centres the scatter on
                    // zero and favours small offsets. It is laid around a quarter turn (1024) to
                    // either side of the arm.
                    const int32_t away = static_cast<int32_t>(Random1(static_cast<uint32_t>(s)));
                    const int32_t back = static_cast<int32_t>(Random1(static_cast<uint32_t>(s)));
                    const int32_t across = side == 0 ? 1024 : -1024;
                    AddTask(std::make_unique<CAttack2Spark>(
                                vlt::mBossX, vlt::mBossY, WrapAngle(m_angle - away + back + across),
                                side == 0 ? 1 : 0, (stepA + stepB + 15) << 11, (speed + 100) << 11),
                            kSparkLayer, 0);
                }
            }
        }
        if (At(Param(P_A2_BEAM))) {
            PlayEffectSound(SE_HELIX);
            AddTask(std::make_unique<CAttack2Beam>(vlt::mBossX, vlt::mBossY, m_angle), SHOT_LAYER, 0);
            // Restarts the frame counter, so P_A2_LAST is measured from the beam. The orbs fire
            // along the same fixed angle as the helix.
            NextPhase();
            if (orbs) {
                orbs->Fire(m_angle);
            }
        }
        return true;
    }
    default:
        if (At(Param(P_A2_LAST))) {
            // Undoes the Follow of phase 0; otherwise the orbs would stay tied to the arm after
            // the attack.
            if (orbs) {
                orbs->Free();
            }
            return EndWithTimer();
        }
        return true;
    }
}

// ---- Attack 3: rings -----------------------------------------------------------------------------------

bool CAttack3::Phase() {
    // There are no phases here, so the marks count from the attack's start. The end is tested
    // first: a ring due on that same frame is not thrown.
    if (At(Param(P_A3_END))) {
        return EndWithTimer();
    }
    const int32_t first = Param(P_A3_FIRST);
    const int32_t period = Param(P_A3_PERIOD);
    // The comparison is strict: with a first of 40 and a period of 20, rings come at 60, 80 and so
    // on, none at 40. A period of 0 means no rings, and the 64-bit subtraction cannot overflow.
    if (m_frame > first && period != 0 && (static_cast<int64_t>(m_frame) - first) % period == 0) {
        AddTask(std::make_unique<CAttack3Ring>(vlt::mBossX, vlt::mBossY), kRingLayer, 0);
    }
    return true;
}

// ---- Attack 4: blades ----------------------------------------------------------------------------------

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row) : CAttackStep(boss, row) {
    for (int i = 0; i < kBladeCount; ++i) {
        mFireOrder[i] = i;
    }
    // Swapping entries of the 0 to 7 list keeps it a permutation, so each blade index occurs
    // exactly once in the firing order.
    for (int p = 0; p < kBladeCount; ++p) {
        const int j = static_cast<int>(Random1(kBladeCount));
        std::swap(mFireOrder[p], mFireOrder[j]);
    }
}

bool CAttack4::Phase() {
    switch (m_phase) {
    case 0:
        if (At(Param(P_A4_WAIT))) {
            NextPhase();
        }
        return true;
    case 1:
        if (AimStep(Param(P_A4_AIM))) {
            NextPhase();
            m_count = 0;
        }
        return true;
    case 2:
        // Blades leave two at a time, numbered 0 to 7 by m_count, so four pairs complete the set.
        // All get the angle fixed at the end of the aim.
        if (Every(Param(P_A4_PAIR_PERIOD))) {
            for (int i = 0; i < 2 && m_count < kBladeCount; ++i) {
                AddTask(std::make_unique<CAttack4Blade>(vlt::mBossX, vlt::mBossY, m_angle, m_count),
                        SHOT_LAYER, 0);
                ++m_count;
            }
            if (m_count >= kBladeCount) {
                NextPhase();
            }
        }
        return true;
    default:
        // Counted from the last pair, since NextPhase cleared the counter there.
        if (At(Param(P_A4_LAST))) {
            return EndWithTimer();
        }
        return true;
    }
}

// ---- Attacks 5 and 8: charged shots --------------------------------------------------------------------

bool CAttack5::Charge() {
    switch (m_phase) {
    case 0:
        if (At(Param(P_A5_WAIT))) {
            NextPhase();
        }
        return false;
    case 1: {
        const bool reached = AimStep(Param(P_A5_AIM));
        // Computed after AimStep so that the muzzle matches the new arm angle, 32 pixels out from
        // the boss. It is not updated after this phase: sparks and shots use the point where the
        // aim ended.
        m_muzzleX = vlt::mBossX + CosFx(mArmAngle) * 32;
        m_muzzleY = vlt::mBossY + SinFx(mArmAngle) * 32;
        if (reached) {
            NextPhase();
            PlayEffectSound(SE_CHARGE);
        }
        return false;
    }
    case 2:
        for (int i = 0; i < 3; ++i) {
            AddTask(std::make_unique<CChargeSpark>(m_muzzleX, m_muzzleY, m_angle), kSparkLayer, 0);
        }
        // Still returns false on this update, so Fire first runs on the next one, with the frame
        // counter restarted.
        if (At(Param(P_A5_CHARGE))) {
            NextPhase();
        }
        return false;
    default:
        return true;
    }
}

// CAttack8 inherits this and replaces only Fire, which is why both attacks charge alike and share
// the P_A5 timings.
bool CAttack5::Phase() {
    if (!Charge()) {
        return true;
    }
    return Fire();
}

bool CAttack5::Fire() {
    // P_A5_FIRE and P_A5_END both count from the end of the charge, so the shot's mark must not
    // lie after the end mark.
    if (At(Param(P_A5_FIRE))) {
        StopEffectSound(SE_CHARGE);
        AddTask(std::make_unique<CAttack5Shot>(m_muzzleX, m_muzzleY, m_angle), SHOT_LAYER, 0);
    }
    if (At(Param(P_A5_END))) {
        return EndWithTimer();
    }
    return true;
}

bool CAttack8::Fire() {
    // P_A5_FIRE is a lower bound here, not a single moment: volleys repeat until P_A5_END. Every
    // is given just the period, so the beat is not measured from P_A5_FIRE.
    if (m_frame >= Param(P_A5_FIRE) && Every(Param(P_A8_PERIOD))) {
        StopEffectSound(SE_CHARGE);
        PlayEffectSound(SE_BIG_SHOT);
        // One shot for each of the six rows of gaAttack8Curve; the bound and the table size must
        // stay equal.
        for (int k = 0; k < 6; ++k) {
            AddTask(std::make_unique<CAttack8Shot>(m_muzzleX, m_muzzleY, m_angle, k), SHOT_LAYER, 0);
        }
    }
    if (At(Param(P_A5_END))) {
        return EndWithTimer();
    }
    return true;
}

// ---- Attacks 6 and 7: missiles -------------------------------------------------------------------------

bool CAttack6::Phase() {
    switch (m_phase) {
    case 0:
        if (At(Param(P_A6_WAIT))) {
            NextPhase();
        }
        return true;
    case 1:
        if (AimStep(Param(P_A6_AIM))) {
            NextPhase();
        }
        return true;
    default:
        if (At(Param(P_A6_MISSILE))) {
            PlayEffectSound(SE_MISSILE);
            // The loop's kind is the side a missile drifts to, 0 left and 1 right, while m_kind
            // chooses between missile A and B.
            for (int kind = 0; kind < 2; ++kind) {
                // One branch is converted to the base pointer explicitly because the two missile
                // pointer types do not convert to each other, and the conditional needs a common
                // type.
                std::unique_ptr<CTask> missile =
                    m_kind == 1 ? std::unique_ptr<CTask>(
                                      std::make_unique<CMissileB>(vlt::mBossX, vlt::mBossY, m_angle, kind))
                                : std::make_unique<CMissileA>(vlt::mBossX, vlt::mBossY, m_angle, kind);
                AddTask(std::move(missile), SHOT_LAYER, 0);
            }
        }
        if (At(Param(P_A6_END))) {
            return EndWithTimer();
        }
        return true;
    }
}

} // namespace vt020
