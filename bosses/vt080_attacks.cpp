/*
 * Runs the boss's four attacks and what they send onto the field. A table row pairs an attack bit
 * with a factory, and the attack it builds acts from Phase by its frame count until its length is
 * reached. Bullets, shells and the walker are added as tasks of their own, starting where the boss
 * stands at that moment. Some go on to spawn more: a shell bursts into a small fan, and the walker
 * drops eggs that hatch into bullets. Positions and speeds are 16.16 and a full turn is 4096, so
 * 1024 is a quarter turn.
 */
#include "bosses/vt080_attacks.h"

#include <algorithm>
#include <memory>

#include "bosses/boss_state.h"
#include "bosses/unit_motion.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt080 {

namespace {

// Bullets, shells, walkers and eggs go to the back of layer 7, unforced.
void AddShot(std::unique_ptr<CTask> task) {
    AddPlayTask(std::move(task), SHOT_LAYER, 0);
}

// One signature for every attack class, so that the table can hold the factories side by side.
template <class T> std::unique_ptr<CTask> MakeAttack(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<T>(boss, row);
}

// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {ATTACK_SPRAY,  MakeAttack<CAttack1>, ATTACK_LAYER, -1, P_A1_END_TIMER, ATTACK_SPRAY},
    {ATTACK_SHELLS, MakeAttack<CAttack2>, ATTACK_LAYER, -1, P_A2_END_TIMER, ATTACK_SHELLS},
    {ATTACK_FANS,   MakeAttack<CAttack4>, ATTACK_LAYER, -1, P_A4_END_TIMER, ATTACK_FANS},
    {ATTACK_WALKER, MakeAttack<CAttack8>, ATTACK_LAYER, -1, P_A8_END_TIMER, ATTACK_WALKER},
};
// clang-format on

const ShotStyle kShotStyle{&SHOT_CULL, true, false, true};
const ShotStyle kMaskShotStyle{&SHOT_CULL, true, false, false, true}; // the mask hits: no overlay

// The walker's margins: it bounces inside the inner box while young and leaves the outer one when old.
constexpr int32_t kInnerLeft = 8 << 16, kInnerRight = 631 << 16;
constexpr int32_t kInnerTop = 8 << 16, kInnerBottom = 471 << 16;
// The shells burst outside this box.
constexpr int32_t kShellLeft = 1 << 16, kShellRight = 638 << 16;
constexpr int32_t kShellTop = 1 << 16, kShellBottom = 478 << 16;

const CPeriodicAttack::Timing kShellTiming{P_A2_LENGTH, P_A2_PERIOD, P_A2_DELAY};
const CPeriodicAttack::Timing kFanTiming{P_A4_LENGTH, P_A4_PERIOD, P_A4_DELAY};

// Held in 64 bits like the sum it is compared with in the egg's Update.
constexpr int64_t kEggEnd = EGG_CELLS << 16;
constexpr int kFanBullets = 17;
// Sixteen gaps of 64 between 17 bullets span 1024, a quarter turn.
constexpr int kFanStep = 64;
constexpr int kBurstBullets = 5;
constexpr int kBurstStep = 256;

// The edges themselves count as inside.
bool Outside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x < left || x > right || y < top || y > bottom;
}

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

// ---- Attacks -------------------------------------------------------------------------------------------

bool CAttack1::Phase() {
    if (At(Param(P_A1_LENGTH))) {
        return EndWithTimer();
    }
    if (m_frame > Param(P_A1_DELAY)) {
        // The fraction of a bullet carries over: at a rate of 1.5 the first frame fires one and
        // keeps 0.5, the next reaches 2.0 and fires two. A negative balance owes nothing.
        m_acc += Param(P_A1_RATE);
        const int64_t owed = m_acc >= ONE ? m_acc >> 16 : 0;
        // The whole debt is paid off before the cap is applied, so bullets above SPRAY_SHOTS_MOST
        // are dropped and not fired later.
        m_acc -= owed << 16;
        for (int64_t n = gSprayShotBound.Hold(owed, SPRAY_SHOTS_MOST); n > 0; --n) {
            const auto angle = static_cast<int32_t>(Random1(4096));
            AddShot(std::make_unique<CAttack1Shot>(vlt::mBossX, vlt::mBossY, angle));
        }
    }
    return true;
}

bool CPeriodicAttack::Phase() {
    if (At(Param(m_timing.mLength))) {
        return EndWithTimer();
    }
    // The count also runs during the delay, and a period that ends within it resets the count
    // without firing. The first volley therefore comes at the first period end after the delay,
    // not at the delay itself.
    if (m_count == Param(m_timing.mPeriod)) {
        m_count = 0;
        if (m_frame > Param(m_timing.mDelay)) {
            Fire();
        }
    }
    // Runs on volley frames and during the delay too, so the boss can start walking before the
    // first fan.
    Tick();
    ++m_count;
    return true;
}

CAttack2::CAttack2(CBossFrame& boss, const AttackRow& row) : CPeriodicAttack(boss, row, kShellTiming) {}

void CAttack2::Fire() {
    const auto angle = static_cast<int32_t>(Random1(4096));
    AddShot(std::make_unique<CAttack2Shell>(vlt::mBossX, vlt::mBossY, angle));
}

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row) : CPeriodicAttack(boss, row, kFanTiming) {}

int32_t CAttack4::VolleyBase(int32_t frame) {
    // Multiplying before dividing keeps the turn of about 13.5 units a frame from being rounded to
    // 13. The 512 is half a fan's width, so the middle bullet points at 176 * frame / 13: at frame
    // 13 the base is -336, wrapped to 3760, and bullet 8 flies at 176.
    return WrapAngle(176 * frame / 13 - 512);
}

void CAttack4::Fire() {
    const int32_t base = VolleyBase(m_frame);
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(SE_FAN);
    }
    // The second half repeats the fan half a turn away, making 34 bullets a volley.
    for (const int32_t half : {0, 2048}) {
        for (int k = 0; k < kFanBullets; ++k) {
            AddShot(std::make_unique<CAttack4Shot>(vlt::mBossX, vlt::mBossY,
                                                   WrapAngle(base + half + kFanStep * k)));
        }
    }
}

// From its frame on the boss walks; nothing clears the bit again.
void CAttack4::Tick() {
    if (At(Param(P_A4_WALK)) && mBossState) {
        *mBossState |= BS_MOVE;
    }
}

bool CAttack8::Phase() {
    if (At(Param(P_A8_LENGTH))) {
        return EndWithTimer();
    }
    if (At(Param(P_A8_LAUNCH))) {
        AddShot(std::make_unique<CAttack8Walker>(vlt::mBossX, vlt::mBossY, Param(P_WALKER_LIFE)));
    }
    return true;
}

// ---- Bullets -------------------------------------------------------------------------------------------

CDirectedShot::CDirectedShot(int32_t x, int32_t y, int32_t angle, int speedParam, const SpriteSet* set,
                             const ShotStyle& style)
    : CShotBase(x, y, angle, Param(speedParam), set, style) {
    // Picks the cell that matches the heading; the sets passed in have 16 cells each.
    m_cell = AngleToDirection(angle, 4);
}

CAttack1Shot::CAttack1Shot(int32_t x, int32_t y, int32_t angle)
    : CDirectedShot(x, y, angle, P_A1_SPEED, mSprayShotSprites.get(), kShotStyle) {}

CAttack4Shot::CAttack4Shot(int32_t x, int32_t y, int32_t angle)
    : CDirectedShot(x, y, angle, P_A4_SPEED, mFanShotSprites.get(), kShotStyle) {}

CAttack8Shot::CAttack8Shot(int32_t x, int32_t y, int32_t angle)
    : CDirectedShot(x, y, angle, P_EGG_SHOT_SPEED, mEggShotSprites.get(), kMaskShotStyle) {}

CAttack2Shell::CAttack2Shell(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_SHELL_SPEED), mShellSprites.get(), kShotStyle) {
    m_cell = 0;
}

bool CAttack2Shell::Update() {
    // Tested before the burst, so an erased shell leaves no fan.
    if (Erase()) {
        return false;
    }
    // Counts the speed, not the distance between positions. With speed 4.0 and range 200.0, frame
    // 50 reaches exactly 200.0 and still flies; the burst comes on frame 51.
    m_travel += Param(P_SHELL_SPEED);
    m_x += m_vx;
    m_y += m_vy;
    if (!Outside(m_x, m_y, kShellLeft, kShellTop, kShellRight, kShellBottom) &&
        m_travel <= Param(P_SHELL_RANGE)) {
        m_anim = StepLoop(m_anim, Param(P_SHELL_ANIM), SHELL_CELLS << 16);
        m_cell = m_anim >> 16;
        // Or-ed in, so a hit already recorded by another shot is kept. A shell that bursts this
        // frame skips the test.
        vlt::mMarkerHit |= HitTest();
        return true;
    }
    Burst();
    return false;
}

// A blast that stays where the shell burst, and a fan of 90 degrees centred on the marker.
void CAttack2Shell::Burst() {
    SpawnShotBlast(m_x, m_y, 0, 0, false);
    // The marker is in whole pixels, so the shell's position is shifted down to match. Bullets
    // leave at -512, -256, 0, 256 and 512 from the aim, the third straight at the marker.
    const int a0 = AngleOf(vlt::mMarkerX - (m_x >> 16), vlt::mMarkerY - (m_y >> 16)) - 512;
    for (int j = 0; j < kBurstBullets; ++j) {
        AddShot(std::make_unique<CAttack2Shot>(m_x, m_y, WrapAngle(a0 + kBurstStep * j)));
    }
}

CAttack2Shot::CAttack2Shot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_BURST_SPEED), mBurstShotSprites.get(), kShotStyle,
                   Param(P_BURST_ANIM), BURST_CELLS) {}

// ---- The walker and its eggs ---------------------------------------------------------------------------

CAttack8Walker::CAttack8Walker(int32_t x, int32_t y, int32_t lifetime)
    : m_lifetime(lifetime), m_x(std::clamp(x, kInnerLeft, kInnerRight)),
      m_y(std::clamp(y, kInnerTop, kInnerBottom)), m_angle(static_cast<int32_t>(Random1(4096))) {}

bool CAttack8Walker::Update() {
    if (vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, Param(P_WALKER_SPEED), false);
        return false;
    }
    m_moveAcc += Param(P_WALKER_SPEED);
    // Whole pixels to walk this frame. Step takes each one off the budget itself, so steps held
    // back by the cap stay owed, unlike the spray's bullets.
    const int32_t asked = m_moveAcc >= ONE ? m_moveAcc >> 16 : 0;
    for (int64_t steps = gWalkerStepBound.Hold(asked, WALKER_STEPS_MOST); steps > 0; --steps) {
        if (!Step()) {
            return false;
        }
    }
    const int32_t period = Param(P_WALKER_TURN);
    // Zero means no turns and must not reach the remainder. Frame 0 qualifies, so the first turn
    // follows the first frame's steps.
    if (period != 0 && Remainder(m_frame, period) == 0) {
        const auto a = static_cast<int32_t>(Random1(256));
        const auto b = static_cast<int32_t>(Random1(256));
        // Summing two draws makes slight turns likelier than sharp ones: 100 and 120 turn it by
        // -34, about 3 degrees.
        m_angle = WrapAngle(m_angle + a + b - 254);
    }
    ++m_frame;
    return true;
}

bool CAttack8Walker::Step() {
    if (m_frame <= m_lifetime) {
        if (m_x < kInnerLeft || m_x > kInnerRight) {
            // Mirrors the horizontal direction: 300 becomes 1748. The vertical bounce below turns
            // 300 into 3796.
            m_angle = WrapAngle(2048 - m_angle);
        }
        if (m_y < kInnerTop || m_y > kInnerBottom) {
            m_angle = WrapAngle(-m_angle);
        }
    } else if (Outside(m_x, m_y, SHOT_CULL.left << 16, SHOT_CULL.top << 16, SHOT_CULL.right << 16,
                       SHOT_CULL.bottom << 16)) {
        return false; // walked off the field: no chip
    }
    // The cosine and sine are 16.16, so one step is one pixel along the heading.
    m_x += CosFx(m_angle);
    m_y += SinFx(m_angle);
    // Counted in steps, so the spacing does not depend on speed. The reset and the increment below
    // leave 1, which puts eggs exactly P_EGG_SPACING steps apart.
    if (m_dropCount == Param(P_EGG_SPACING)) {
        AddShot(std::make_unique<CAttack8Egg>(m_x, m_y, m_angle));
        m_dropCount = 0;
    }
    ++m_dropCount;
    m_moveAcc -= ONE;
    return true;
}

void CAttack8Walker::Draw() {
    if (mWalkerSprites) {
        mWalkerSprites->Draw(0, m_x, m_y);
    }
}

CAttack8Egg::CAttack8Egg(int32_t x, int32_t y, int32_t angle) : m_x(x), m_y(y), m_angle(angle) {}

bool CAttack8Egg::Update() {
    if (vlt::mEraseState != 0) {
        // A chip of a random speed in a random direction (the speed drawn first), and a blast in place.
        const auto speed = static_cast<int32_t>(Random1(50) + 20) << 10;
        const auto angle = static_cast<int32_t>(Random1(4096));
        if (vlt::mTaskList) {
            AddTask<CScoreChip>(vlt::mTaskList, {CHIP_LAYER, 1, 0}, m_x, m_y, angle, speed);
        }
        SpawnShotBlast(m_x, m_y, 0, m_angle, false);
        return false;
    }
    // Widened so that a large step cannot overflow the sum.
    const int64_t anim = static_cast<int64_t>(m_anim) + Param(P_EGG_ANIM);
    if (anim >= kEggEnd) {
        // Steps back as often as it takes to come below the end: once, unless the step back is shorter
        // than the step.
        const int64_t back = Param(P_EGG_ANIM_BACK);
        // Lands in the last `back` units below the end, so the egg plays through once and then
        // loops its tail. With a step back of 4.0, 12.25 becomes 8.25 and 20.5 becomes 8.5. The
        // parameter rules keep `back` between 1 and the full length, which rules out a zero
        // divisor and a negative cell.
        m_anim = static_cast<int32_t>(kEggEnd - back + (anim - kEggEnd) % back);
    } else {
        m_anim = static_cast<int32_t>(anim);
    }
    if (m_frame == Param(P_EGG_HATCH)) {
        // The two bullets leave at right angles to the heading the walker had when it dropped the
        // egg, one to each side.
        AddShot(std::make_unique<CAttack8Shot>(m_x, m_y, WrapAngle(m_angle + 1024)));
        AddShot(std::make_unique<CAttack8Shot>(m_x, m_y, WrapAngle(m_angle - 1024)));
        return false;
    }
    ++m_frame;
    return true;
}

void CAttack8Egg::Draw() {
    if (mEggSprites) {
        mEggSprites->Draw(m_anim >> 16, m_x, m_y);
    }
}

} // namespace vt080
