// The vt150 boss (its arms, its attack list) and its field parts.
#include <algorithm>
#include <memory>
#include <vector>

#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/vt150_attacks.h"
#include "bosses/vt150_unit.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/stage_table.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt150 {

namespace {

// The members whose names end in Param hold indices into the parameter block; the numbers are used
// as they stand.
const BossFrameParams kFrame = [] {
    BossFrameParams p;
    p.mCreateBossLayer = BOSS_LAYER;
    p.mMinionCountParam = P_PARTS;
    p.mTurnStep = 32;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mRetarget = RETARGET_WIDE;
    p.mTurnChanceRange = 6;
    p.mTurnChanceBelow = 4;
    p.mWindupFrames = 10;
    return p;
}();

constexpr int32_t kPartShotLayer = SHOT_LAYER;
// The box reaches 16 pixels beyond a 640x480 field on each side: 639 + 16 and 479 + 16.
constexpr ShotCullBox kPartShotCull{-16, -16, 655, 495};
const ShotStyle kPartShotStyle{&kPartShotCull};

// The order in which an arm's word starts its guns, by bit.
constexpr uint32_t kGunOrder[GUN_KINDS] = {0x10, 0x40, 0x01, 0x02, 0x04, 0x08, 0x20, 0x80};

// pixels x scale (16.16), with a 64-bit product.
int32_t Scaled(int32_t pixels, int32_t scale) {
    return static_cast<int32_t>(static_cast<int64_t>(pixels) * scale);
}

// The argument must be a single bit: 0x10 is shifted four times and gives kind 5.
int BitKind(uint32_t bit) {
    int kind = 1;
    while (bit > 1) {
        bit >>= 1;
        ++kind;
    }
    return kind;
}

} // namespace

bool FacingLeft() {
    // The two vertical headings fall on different sides: 1024 counts as left, 3072 as right.
    return mFacing >= 1024 && mFacing <= 3071;
}

// ---- The boss --------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrame, mBossSet.get()) {
    m_wanderSpeed = BOSS_WANDER_SPEED;
    const StageRecord* record = GetStageRecord(vlt::mStageId);
    // A stage without a record counts as the first half, which shows still body pictures and may
    // attack without a flier.
    m_secondHalf = record ? record->mEx : 0;
    mArmsBusy = 0;
    // One bit per arm: DrawBody draws a resting arm only while its bit is set.
    mArmsAttached = 3;
}

CBoss::~CBoss() = default;

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    if (!gPartsBound.Admit(index, PARTS_MOST)) {
        return nullptr;
    }
    // StartOwnAttacks casts the boss's minions to this type, so no other type may be made here.
    return std::make_unique<vt150::CMinion>(index);
}

void CBoss::Move() {
    ApplyScaleRule();
    BossWander(this, m_wanderSpeed, 0, 0);
}

void CBoss::OnBackToMove() {
    m_wanderSpeed = BOSS_WANDER_SPEED;
}

// Fills a word list from the script or the block, replaces zeros by random choices, then starts
// parts, fliers and arms in that order. Words 0 and 1 are the gun masks of the arms, word 2 is a
// mask of fliers, and from word 3 on each part has a gun kind from 1 to 8. In word 2 and in the
// parts' words, -1 starts nothing.
bool CBoss::StartOwnAttacks(const int32_t* list) {
    mArmsBusy = 3;
    m_wanderSpeed = Param(P_ATTACK_SPEED);
    const int parts = MinionCount();
    std::vector<int32_t> words(static_cast<size_t>(parts) + 3, -1);
    if (GetBossMissionLink().IsActive()) {
        // A script's attack without a list starts nothing, as in the frame (which logs it).
        if (!list) {
            return true;
        }
        // The value -2 ends a script's list, and the size bound cuts off entries for parts beyond
        // the boss's count.
        for (size_t i = 0; i < words.size() && list[i] != -2; ++i) {
            words[i] = list[i];
        }
    } else {
        // The parts' words stay -1 here, so without a script no part is armed at the attack start.
        words[0] = Param(P_ARM_MASK_0);
        words[1] = Param(P_ARM_MASK_1);
        words[2] = Param(P_OWN_MASK);
    }
    for (size_t arm = 0; arm < 2; ++arm) {
        if (words[arm] == 0) {
            words[arm] = static_cast<int32_t>(1u << Random1(8));
        }
    }
    if (words[2] == 0) {
        bool none = false;
        if (m_secondHalf == 0) {
            const uint32_t chance = Random1(4);
            // In the first half two draws of four choose no flier; in the second half a zero word
            // is replaced by a flier every time.
            none = chance >= 2;
        }
        words[2] = none ? -1 : static_cast<int32_t>(1u << Random1(3));
    }
    for (int i = 0; i < parts; ++i) {
        int32_t& word = words[static_cast<size_t>(i) + 3];
        if (word == 0) {
            // A part takes a kind number, not a bit as the arms do, hence the 1 added to the draw.
            word = static_cast<int32_t>(Random1(8)) + 1;
        }
        if (word != -1 && Minion(i)) {
            static_cast<vt150::CMinion*>(Minion(i))->Arm(word);
        }
    }
    if (words[2] != -1) {
        ReleaseFliers(static_cast<uint32_t>(words[2]));
    }
    for (int arm = 0; arm < 2; ++arm) {
        const auto word = static_cast<uint32_t>(words[static_cast<size_t>(arm)]);
        for (uint32_t bit : kGunOrder) {
            // A mask may start several guns on one arm, and the bound is asked before each of
            // them, as every gun added raises the standing count.
            if ((word & bit) && gArmGunsBound.Admit(CGun::ArmGunsStanding(), ARM_GUNS_MOST)) {
                if (std::unique_ptr<CTask> gun = NewGun(BitKind(bit), arm, 0, 0)) {
                    AddUnitTask(std::move(gun), GUN_LAYER, 0);
                }
            }
        }
    }
    return true;
}

void CBoss::ReleaseFliers(uint32_t word) {
    // Away is the direction behind the boss, 0 or 2048, and the XOR below swaps the two for the
    // direction ahead.
    const int32_t away = FacingLeft() ? 0 : 2048;
    const int32_t ahead = away ^ 2048;
    auto release = [&](uint32_t bit, int32_t angle) {
        if (std::unique_ptr<CTask> flier = NewFlier(bit, m_x, m_y, angle)) {
            AddUnitTask(std::move(flier), SHOT_LAYER, 0);
        }
    };
    // The heading lies up to 45 degrees to either side of straight back.
    auto spread = [&] { return WrapAngle(away + static_cast<int32_t>(Random1(1024)) - 512); };
    if (word & 0x01) {
        release(ATTACK_RUNNER, spread());
    }
    if (word & 0x02) {
        PlayUnitSound(SE_FLIER_512);
        release(ATTACK_FLIER_512, spread());
    }
    if (word & 0x04) {
        PlayUnitSound(SE_FLIER_1024);
        release(ATTACK_FLIER_1024, spread());
    }
    // This bit releases four fliers at once on fixed headings. The random choice in
    // StartOwnAttacks stops at 0x04, so only a script or the block can ask for it.
    if (word & 0x08) {
        release(ATTACK_RUNNER, away);
        release(ATTACK_RUNNER, ahead);
        release(ATTACK_FLIER_512, ahead);
        release(ATTACK_FLIER_1024, away);
    }
}

void CBoss::Animate() {
    m_anim = StepLoop(m_anim, Param(P_BOSS_ANIM), Param(P_BOSS_CELLS));
}

void CBoss::DrawBody() {
    if (m_secondHalf != 0) {
        Animate();
    }
    // The facing is held during an attack, so that the arms do not change sides while the boss
    // wanders on.
    if ((m_state & BS_ATTACKING) == 0) {
        mFacing = m_angle;
    }
    const bool left = FacingLeft();
    // The least scale holds for the pictures; the hit test below takes m_scale itself.
    const int32_t s = std::max(m_scale, Param(P_LEAST_SCALE));
    if (mTopSet) {
        // The piece keeps its size while its height shrinks with the body: 40 pixels at scale 0.5
        // put it 20 above the boss position.
        mTopSet->Draw(left ? 1 : 0, m_x, m_y - Scaled(Param(P_TOP_HEIGHT), s));
    }
    if (m_secondHalf != 0) {
        const SpriteSet* body = left ? mBossSetLeft.get() : mBossSet.get();
        if (body) {
            body->DrawScaled(m_anim >> 16, m_x, m_y, s);
        }
    } else if (mBossSetStill) {
        mBossSetStill->DrawScaled(left ? 1 : 0, m_x, m_y, s);
    }
    if (mBossSet) {
        vlt::mMarkerHit |= mBossSet->HitMarkerCutting(m_x, m_y, m_scale);
    }
    if (!mArmSet) {
        return;
    }
    // The arms have a least size of their own, yet their offsets follow s and so stay in step with
    // the body.
    const int32_t a = std::max(Param(P_ARM_SCALE), s);
    const int32_t dx = left ? -Scaled(Param(P_ARM_X), s) : Scaled(Param(P_ARM_X), s);
    const int cell = left ? Param(P_REACH) >> 16 : 0;
    if (mArmsAttached & 1) {
        mArmSet->DrawScaled(cell, m_x + dx, m_y + Scaled(Param(P_ARM_Y_0), s), a);
    }
    if (mArmsAttached & 2) {
        mArmSet->DrawScaled(cell, m_x + dx, m_y + Scaled(Param(P_ARM_Y_1), s), a);
    }
}

// ---- The parts -------------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mPartSet.get(), 0xC000, 0, 0) {
    m_aim = Param(P_TURRET_REST);
}

CMinion::~CMinion() = default;

void CMinion::OnTimerOut() {
    switch (m_state) {
    case MS_AIM:
        m_state = MS_FIRE;
        m_timer = Param(P_PART_FIRE);
        break;
    case MS_TRIGGERED:
        // An armed part gets here when its gun has finished, since DrawAndHitTest then clears the
        // timer, or when the ceiling set by Arm runs out.
        BackToWander();
        break;
    default:
        CFieldMinion::OnTimerOut();
        break;
    }
}

void CMinion::Animate() {
    m_anim = StepLoop(m_anim, Param(P_PART_ANIM), PART_CELLS << 16);
    if (m_state != MS_FIRE) {
        return;
    }
    // The timer runs down through the phases: above 120 the turret turns to the part's heading,
    // from 120 to 60 it holds still and fires at 90, below 60 it turns back to rest. P_PART_FIRE
    // must therefore be at least 90 for a shot, and above 120 for the turret to aim first.
    if (m_timer > 120) {
        m_aim = TurnHeading(m_aim, m_angle, Param(P_TURRET_TURN));
    } else if (m_timer < 60) {
        m_aim = TurnHeading(m_aim, Param(P_TURRET_REST), Param(P_TURRET_TURN));
    } else if (m_timer == 90) {
        const int32_t muzzle = Param(P_PART_MUZZLE);
        const int32_t x = m_x + CosFx(m_aim) * muzzle;
        // The 8 pixels are the offset at which the turret is drawn and at which Arm places a gun.
        const int32_t y = m_y + ONE * 8 + SinFx(m_aim) * muzzle;
        // The outer shots leave about 11 degrees to either side of the aim.
        for (int32_t angle : {m_aim, WrapAngle(m_aim - 128), WrapAngle(m_aim + 128)}) {
            AddUnitTask(std::make_unique<CMinionShot>(x, y, angle), kPartShotLayer, 0);
        }
        mAttackBits |= ATTACK_PART_SHOT;
    }
}

void CMinion::DrawAndHitTest() {
    if (!mPartSet) {
        return;
    }
    mPartSet->Draw(m_anim >> 16, m_x, m_y);
    vlt::mMarkerHit |= mPartSet->HitMarkerCutting(m_x, m_y, ONE);
    if (!m_emitter) {
        if (mTurretSet) {
            mTurretSet->Draw(AngleToDirection(m_aim, 5), m_x, m_y + ONE * 8);
        }
        return;
    }
    // The part owns its gun and updates it here instead of through the task list. The gun draws
    // itself in place of the turret, and false means that it is finished.
    if (!m_emitter->Update()) {
        m_emitter.reset();
        m_timer = 0;
    }
}

void CMinion::Arm(int32_t kind) {
    m_state = MS_TRIGGERED;
    m_timer = BOSS_ATTACK_CEILING;
    // The old gun is destroyed before the new one is built; the assignment alone would keep both
    // alive for a moment.
    m_emitter.reset();
    m_emitter = NewGun(kind, SLOT_PART, m_x, m_y + ONE * 8);
}

void CMinion::Trigger() {
    Arm(static_cast<int32_t>(Random1(8)) + 1);
}

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_PART_SHOT_SPEED), mPartShotSet.get(), kPartShotStyle,
                   Param(P_PART_SHOT_ANIM), 8) {}

} // namespace vt150
