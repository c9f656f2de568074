#include "bosses/vt110_attacks.h"

#include <algorithm>
#include <memory>

#include "bosses/boss_state.h"
#include "bosses/unit_motion.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt110 {

namespace {

template <class T> std::unique_ptr<CTask> MakeAttack(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<T>(boss, row);
}

// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {ATTACK_STREAMS,           MakeAttack<CAttack16>, ATTACK_LAYER, -1, P_A16_END_TIMER, ATTACK_STREAMS},
    {ATTACK_SWING,             MakeAttack<CAttack1>,  ATTACK_LAYER, -1, P_A1_END_TIMER,  ATTACK_SWING},
    {ATTACK_RAIN,              MakeAttack<CAttack2>,  ATTACK_LAYER, -1, P_A2_END_TIMER,  ATTACK_RAIN},
    {ATTACK_SPREAD,            MakeAttack<CAttack4>,  ATTACK_LAYER, -1, P_A4_END_TIMER,  ATTACK_SPREAD},
    {ATTACK_TURNING_RINGS,     MakeAttack<CAttack8>,  ATTACK_LAYER, -1, P_A8_END_TIMER,  ATTACK_TURNING_RINGS},
    {ATTACK_PHASES,            MakeAttack<CAttack32>, ATTACK_LAYER, -1, P_A32_END_TIMER, ATTACK_PHASES},
    {ATTACK_SATELLITE_VOLLEYS, MakeAttack<CAttack64>, ATTACK_LAYER, -1, P_A64_END_TIMER, ATTACK_SATELLITE_VOLLEYS},
};
// clang-format on

// The shots that animate show their hit box; those that hit through their masks show none.
const ShotStyle kWideStyle{&WIDE_CULL, true, false, true};
const ShotStyle kNarrowStyle{&NARROW_CULL, true, false, true};
const ShotStyle kWideMaskStyle{&WIDE_CULL, true, false, false, true};
const ShotStyle kNarrowMaskStyle{&NARROW_CULL, true, false, false, true};
const ShotStyle kRainStyle{&NARROW_CULL, true, true, true};

constexpr int kRingShots = 64;
constexpr int kStreamShots = 16;
constexpr int kVolleyShots = 8;
constexpr int32_t kVolleyBaseSpeed = 0x20000;
constexpr int32_t kVolleySpeedStep = 0x3000;
constexpr int32_t kStreamSpacing = 0x70000; // the carried radius grows by this after each ring

void AddShot(std::unique_ptr<CTask> shot) {
    AddPlayTask(std::move(shot), SHOT_LAYER, 0);
}

// Whether the play list takes one more shot (not forced).
bool PlayListHasRoom() {
    return vlt::mTaskList && vlt::mTaskList->GetCount() < vlt::mTaskList->GetLimit();
}

// The two streams' directions, the spread either side of the aim: the sums wrap with the angle, so that a
// spread of any size (or sign) names a direction.
int32_t AimLess(int32_t spread) {
    return WrapAngle(static_cast<int32_t>(static_cast<uint32_t>(mAim) - static_cast<uint32_t>(spread)));
}
int32_t AimPlus(int32_t spread) {
    return WrapAngle(static_cast<int32_t>(static_cast<uint32_t>(mAim) + static_cast<uint32_t>(spread)));
}

// Four pairs of sparks about a and b: each angle jittered by -16 .. 15 steps (a's draw first), both
// starting m_radius out from the boss, each with a random speed and then a random step.
template <class Spark> void SparkPair(int32_t a, int32_t b, int32_t radius) {
    const auto ja = static_cast<int32_t>(Random1(32));
    const int32_t a1 = WrapAngle(ja + a - 16);
    const auto jb = static_cast<int32_t>(Random1(32));
    const int32_t b1 = WrapAngle(jb + b - 16);
    for (const int32_t angle : {a1, b1}) {
        const int32_t x = vlt::mBossX + OffsetFine(CosFx(angle), radius);
        const int32_t y = vlt::mBossY + OffsetFine(SinFx(angle), radius);
        const auto speed = static_cast<int32_t>(Random2(384) + 153) << 10;
        const auto step = static_cast<int32_t>(Random2(32) + 20) << 9;
        AddPlayTask(std::make_unique<Spark>(x, y, angle, step, speed), BLAST_LAYER, 0);
    }
}

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

void FireVolley(int32_t x, int32_t y, int32_t angle) {
    for (int i = 0; i < kVolleyShots; ++i) {
        AddShot(std::make_unique<CVolleyShot>(x, y, angle, i));
    }
}

// ---- Attack 1: the satellites swing out, fire and swing back ---------------------------------------------

namespace {

// The frames of a swing over span angle steps at spin steps a frame, rounded up, in 64 bits. A spin of 0
// never covers the span and one that turns away (or past it in one go) leaves nothing to swing: such a swing
// is a single frame, the satellites taking their place at its end.
int32_t SwingFrames(int32_t span, int32_t spin) {
    if (spin == 0) {
        return 1;
    }
    return Held32(std::max<int64_t>((int64_t{spin} + span - 1) / spin, 1));
}

// The radius's step over a swing of frames frames (at least 1): the 32-bit difference of the two radii,
// divided in 64 bits.
int32_t RadiusStep(int32_t frames) {
    const int32_t span = Param(P_A1_RADIUS) - Param(P_ORBIT_RADIUS);
    return static_cast<int32_t>(int64_t{span} / std::max(frames, 1));
}

} // namespace

CAttack1::CAttack1(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row), m_aim(MarkerAim()) {
    mOrbitSpin = 0;
    // The swing reaches the sides of the aim; one too short to see is made half a turn longer.
    int32_t d = m_aim - mOrbitAngle + 1024;
    if (d < 100) {
        d += 2048;
    }
    m_count = SwingFrames(d, Param(P_ORBIT_SPIN));
    m_radiusStep = RadiusStep(m_count);
    mAim = m_aim;
}

bool CAttack1::Phase() {
    const int32_t spin = Param(P_ORBIT_SPIN);
    switch (m_phase) {
    case 0:
        --m_count;
        mOrbitAngle = SpinOrbit(mOrbitAngle, spin);
        mOrbitRadius += m_radiusStep;
        if (m_count <= 0) {
            // One satellite stands at the aim less a quarter turn, the other at the aim plus one.
            mOrbitRadius = Param(P_A1_RADIUS);
            mOrbitAngle = WrapAngle(m_aim + 1024) & (ORBIT_TURN - 1);
            m_phase = 1;
            m_frame = 0;
            m_count = SwingFrames(2050, spin);
            m_radiusStep = RadiusStep(m_count);
        }
        break;
    case 1:
        Fire();
        if (At(Param(P_A1_LENGTH))) {
            m_frame = 0;
            m_phase = 2;
        }
        break;
    default:
        mOrbitAngle = SpinOrbit(mOrbitAngle, spin);
        mOrbitRadius -= m_radiusStep;
        --m_count;
        if (m_count <= 0) {
            mOrbitSpin = 1;
            mOrbitRadius = Param(P_ORBIT_RADIUS);
            return EndWithTimer();
        }
        break;
    }
    return true;
}

void CAttack1::Fire() {
    if (m_frame > Param(P_A1_RING_AFTER) && Every(Param(P_A1_RING_PERIOD))) {
        // Successive rings alternate by half their spacing, each filling the gaps of the one before.
        const int32_t a = m_ringOffset;
        m_ringOffset = 32 - m_ringOffset;
        for (int k = 0; k < kRingShots; ++k) {
            AddShot(std::make_unique<CAttack1RingShot>(vlt::mBossX, vlt::mBossY, WrapAngle(a + 64 * k)));
        }
    }
    if (Every(Param(P_A1_FAN_PERIOD))) {
        // From the satellite beside the aim less a quarter turn, then from the other: two fans closing on
        // the line from the boss to the marker.
        const int32_t s = m_aim >= 1024 && m_aim <= 3071 ? mOrbitAngle : WrapAngle(mOrbitAngle + 2048);
        for (const int side : {1, -1}) {
            const int32_t at = side > 0 ? s : WrapAngle(s + 2048);
            const int32_t x = vlt::mBossX + OffsetWhole(CosFx(at), mOrbitRadius);
            const int32_t y = vlt::mBossY + OffsetWhole(SinFx(at), mOrbitRadius);
            for (const int32_t off : {512, 384, 256, 128, 0}) {
                AddShot(std::make_unique<CAttack1FanShot>(x, y, WrapAngle(m_aim + side * off)));
            }
        }
    }
}

// ---- Attacks 2, 4 and 8 ----------------------------------------------------------------------------------

bool CAttack2::Phase() {
    const int32_t start = Param(P_A2_START), length = Param(P_A2_LENGTH);
    if (Between(start, length) && Every(Param(P_A2_PERIOD))) {
        const int64_t drops = gDropsBound.Hold(Param(P_A2_DROPS), VOLLEY_MOST);
        for (int64_t i = 0; i < drops; ++i) {
            m_cycle = (m_cycle + 1) % 6;
            AddShot(std::make_unique<CAttack2Shot>(m_cycle == 0 ? 1 : 0));
        }
    }
    if (m_frame == int64_t{start} + length) { // the window's end, in 64 bits
        return EndWithTimer();
    }
    return true;
}

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {
    mAim = MarkerAim();
}

bool CAttack4::Phase() {
    const int32_t start = Param(P_A4_START), length = Param(P_A4_LENGTH);
    if (Between(start, length) && Every(Param(P_A4_PERIOD))) {
        // Three quarters of a turn about the aim as it stands at each volley.
        const int64_t shots = gSprayShotsBound.Hold(Param(P_A4_SHOTS), VOLLEY_MOST);
        for (int64_t i = 0; i < shots; ++i) {
            const auto spread = static_cast<int32_t>(Random1(3072));
            AddShot(
                std::make_unique<CAttack4Shot>(vlt::mBossX, vlt::mBossY, WrapAngle(spread + mAim - 1536)));
        }
    }
    if (m_frame == int64_t{start} + length) { // the window's end, in 64 bits
        return EndWithTimer();
    }
    return true;
}

CAttack8::CAttack8(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {
    mAim = MarkerAim();
}

bool CAttack8::Phase() {
    const int32_t start = Param(P_A8_START), length = Param(P_A8_LENGTH);
    if (Between(start, length) && Every(Param(P_A8_PERIOD))) {
        for (int k = 0; k < kRingShots; ++k) {
            AddShot(std::make_unique<CAttack8Shot>(vlt::mBossX, vlt::mBossY, WrapAngle(m_offset + 64 * k)));
        }
        m_offset = WrapAngle(m_offset + 16);
    }
    if (m_frame == int64_t{start} + length) { // the window's end, in 64 bits
        return EndWithTimer();
    }
    return true;
}

// ---- Attack 16: the spark burst and the streams
// ------------------------------------------------------------

CAttack16::CAttack16(CBossFrame& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_spread(Param(P_A16_SPREAD)) {
    mAim = MarkerAim();
}

bool CAttack16::Phase() {
    if (At(Param(P_A16_BURST))) {
        Burst();
    }
    const int32_t start = Param(P_A16_START), length = Param(P_A16_LENGTH);
    if (Between(start, length) && Every(Param(P_A16_PERIOD))) {
        Streams();
    }
    // The widening in 64 bits, up to the widest; a narrowing step past the least 32-bit spread wraps with
    // the angles it turns.
    const int32_t widest = Param(P_A16_SPREAD_MAX);
    if (m_frame > Param(P_A16_SPREAD_AFTER) && m_spread < widest) {
        m_spread =
            static_cast<int32_t>(std::min<int64_t>(int64_t{m_spread} + Param(P_A16_SPREAD_STEP), widest));
    }
    if (m_frame == int64_t{start} + length) { // the window's end, in 64 bits
        return EndWithTimer();
    }
    return true;
}

// 448 sparks: for each of 16 directions a turn apart, ten small and four large pairs about both streams.
void CAttack16::Burst() {
    mAim = MarkerAim();
    int32_t a = AimLess(m_spread);
    int32_t b = AimPlus(m_spread);
    for (int i = 0; i < kStreamShots; ++i) {
        for (int j = 0; j < 10; ++j) {
            SparkPair<CSparkSmall>(a, b, m_radius);
        }
        for (int j = 0; j < 4; ++j) {
            SparkPair<CSparkLarge>(a, b, m_radius);
        }
        a = WrapAngle(a + 256);
        b = WrapAngle(b + 256);
    }
}

// Rings of the two streams from the carried radius inward, spaced by the shot speed less 7 pixels; the
// loader keeps the speed above 7, so the radius comes back under it. A speed a little above 7 pixels makes a
// firing of hundreds of thousands of rings: once the play list is full, the rings left would be refused
// shot by shot, so they are only counted and the radius takes its last value at once.
void CAttack16::Streams() {
    const int32_t speed = Param(P_A16_SPEED);
    int64_t rings = 0;
    do {
        ++rings;
        if (m_radius > speed) {
            m_radius -= speed;
        }
        int32_t a = AimLess(m_spread);
        int32_t b = AimPlus(m_spread);
        for (int k = 0; k < kStreamShots; ++k) {
            for (const int32_t angle : {a, b}) {
                AddShot(std::make_unique<CAttack16Shot>(vlt::mBossX + OffsetFine(CosFx(angle), m_radius),
                                                        vlt::mBossY + OffsetFine(SinFx(angle), m_radius),
                                                        angle));
            }
            a = WrapAngle(a + 256);
            b = WrapAngle(b + 256);
        }
        m_radius += kStreamSpacing;
        if (m_radius > speed && !PlayListHasRoom()) {
            // Each ring left takes the speed and gives back 7 pixels, from above the speed (no wrap): the
            // loop stops at the first radius at or below the speed.
            const int64_t gap = int64_t{speed} - kStreamSpacing;
            const int64_t left = (int64_t{m_radius} - speed + gap - 1) / gap;
            m_radius = static_cast<int32_t>(m_radius - left * gap);
            gStreamRingsBound.Refuse(left);
            rings += left;
        }
    } while (m_radius > speed);
    gStreamRingsBound.Reach(rings);
}

// ---- Attack 32: six phases
// ---------------------------------------------------------------------------------

CAttack32::CAttack32(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {
    mAim = MarkerAim();
}

void CAttack32::EndPhaseAt(int lengthParam) {
    if (At(Param(lengthParam))) {
        m_frame = 0;
        ++m_phase;
    }
}

// In phases 3 to 5 the phase may change first and the firing test comes after it, so the frame that ends
// such a phase fires once more with the frame counter at 0, still that phase's shot.
bool CAttack32::Phase() {
    const int aim = MarkerAim();
    switch (m_phase) {
    case 0:
        if (At(Param(P_A32_WAIT))) {
            m_aim = aim;
            m_frame = 0;
            m_phase = 1;
            m_count = 0;
        }
        break;
    case 1:
        if (Every(Param(P_A32_FAN_PERIOD))) {
            // Fans of 8 and 9 in turn, 128 steps apart: each lies in the gaps of the one before.
            const bool even = m_count % 2 == 0;
            const int shots = even ? 8 : 9;
            const int32_t first = m_aim - (even ? 448 : 512);
            for (int k = 0; k < shots; ++k) {
                AddShot(
                    std::make_unique<CAttack32FanShot>(vlt::mBossX, vlt::mBossY, WrapAngle(first + 128 * k)));
            }
            if (++m_count == Param(P_A32_FANS)) {
                m_frame = 0;
                m_phase = 2;
            }
        }
        break;
    case 2:
        EndPhaseAt(P_A32_PAUSE);
        break;
    case 3:
        EndPhaseAt(P_A32_VOLLEY_LENGTH);
        if (Every(Param(P_A32_VOLLEY_PERIOD))) {
            const auto spread = static_cast<int32_t>(Random1(1024));
            FireVolley(vlt::mBossX, vlt::mBossY, WrapAngle(aim + spread - 512));
        }
        break;
    case 4:
        EndPhaseAt(P_A32_SINGLE_LENGTH);
        if (Every(Param(P_A32_SINGLE_PERIOD))) {
            AddShot(std::make_unique<CMinionShot>(vlt::mBossX, vlt::mBossY, aim));
        }
        break;
    case 5:
        EndPhaseAt(P_A32_ORB_LENGTH);
        if (Every(Param(P_A32_ORB_PERIOD))) {
            AddShot(std::make_unique<CAttack32Shot>(vlt::mBossX, vlt::mBossY, aim));
        }
        break;
    default:
        return EndWithTimer();
    }
    return true;
}

// ---- Attack 64: fixed rings and satellite volleys
// ------------------------------------------------------------

CAttack64::CAttack64(CBossFrame& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_ringAngle(MarkerAim()) {
    mAim = m_ringAngle;
}

bool CAttack64::Phase() {
    const int32_t start = Param(P_A64_START), length = Param(P_A64_LENGTH);
    if (Between(start, length) && Every(Param(P_A64_RING_PERIOD))) {
        for (int k = 0; k < 32; ++k) {
            AddShot(
                std::make_unique<CAttack64Shot>(vlt::mBossX, vlt::mBossY, WrapAngle(m_ringAngle + 128 * k)));
        }
    }
    if (m_frame > Param(P_A64_VOLLEY_START) && m_frame < int64_t{start} + length &&
        Every(Param(P_A64_VOLLEY_PERIOD))) {
        // One volley from each satellite; the orbit angle ends where it began.
        for (int k = 0; k < 2; ++k) {
            const auto spread = static_cast<int32_t>(Random1(512));
            const int32_t a = WrapAngle(MarkerAim() + spread - 256);
            FireVolley(vlt::mBossX + OffsetFine(CosFx(mOrbitAngle), mOrbitRadius),
                       vlt::mBossY + OffsetFine(SinFx(mOrbitAngle), mOrbitRadius), a);
            mOrbitAngle = WrapAngle(mOrbitAngle + 2048);
        }
    }
    if (m_frame == int64_t{start} + length) { // the window's end, in 64 bits
        return EndWithTimer();
    }
    return true;
}

// ---- Shots ---------------------------------------------------------------------------------------------

CAttack1RingShot::CAttack1RingShot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_A1_RING_SPEED), mRingShotSet.get(), kWideStyle, Param(P_A1_RING_ANIM),
                   RING_CELLS) {}

CAttack1FanShot::CAttack1FanShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A1_FAN_SPEED), mArrowSetA.get(), kWideMaskStyle) {}

CAttack2Shot::CAttack2Shot(int32_t kind)
    : CShotBase(0, -(16 << 16), 1024, 0, mRainSet.get(), kRainStyle), m_kind(kind) {
    const auto column = static_cast<int32_t>(Random1(640));
    const int32_t spread = Param(P_A2_SPEED_SPREAD);
    const auto draw = static_cast<int32_t>(Random1(2u * static_cast<uint32_t>(spread)));
    m_x = column << 16;
    m_speed = m_chipSpeed = draw + Param(P_A2_SPEED) - spread;
    m_vx = 0;
    m_vy = m_speed;
    m_cell = kind;
    mAim = MarkerAim();
}

bool CAttack2Shot::Update() {
    if (Erase()) {
        return false;
    }
    m_y += m_speed;
    if (Culled()) {
        return false;
    }
    vlt::mMarkerHit |= HitTest();
    return true;
}

CAttack4Shot::CAttack4Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A4_SPEED), mArrowSetB.get(), kNarrowMaskStyle) {}

CAttack8Shot::CAttack8Shot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_A8_SPEED), mOrbShotSet.get(), kWideStyle, Param(P_A8_ANIM),
                   SHOT_CELLS) {}

CAttack16Shot::CAttack16Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A16_SPEED), mArrowSetB.get(), kNarrowMaskStyle) {}

bool CAttack16Shot::Update() {
    if (vlt::mEraseState != 0) {
        // A chip only in the bomb's first frame; a blast always.
        if (vlt::mEraseState == 1 && vlt::mTaskList) {
            const int32_t range = Param(P_A16_CHIP_RANGE);
            const uint32_t turn = Random1(static_cast<uint32_t>(range));
            const int32_t angle =
                WrapAngle(static_cast<int32_t>(turn + static_cast<uint32_t>(m_angle - range / 2)));
            AddTask<CScoreChip>(vlt::mTaskList, {CHIP_LAYER, 1, 0}, m_x, m_y, angle, Param(P_A16_CHIP_SPEED));
        }
        SpawnShotBlast(m_x, m_y, m_speed, m_angle, false);
        return false;
    }
    return CShotBase::Update();
}

CAttack32FanShot::CAttack32FanShot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_A32_FAN_SPEED), mSmallShotSet.get(), kNarrowStyle,
                   Param(P_A32_FAN_ANIM), SHOT_CELLS, SHOT_CELLS) {}

CAttack32Shot::CAttack32Shot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_A32_ORB_SPEED), mOrbShotSet.get(), kNarrowStyle,
                   Param(P_A32_ORB_ANIM), SHOT_CELLS) {}

CAttack64Shot::CAttack64Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A64_SPEED), mArrowSetA.get(), kWideMaskStyle) {}

int32_t CVolleyShot::Speed(int i) {
    return kVolleyBaseSpeed + kVolleySpeedStep * i;
}

CVolleyShot::CVolleyShot(int32_t x, int32_t y, int32_t angle, int i)
    : CShotBase(x, y, angle, Speed(i), mArrowSetB.get(), kNarrowMaskStyle) {
    m_chipSpeed = kVolleyBaseSpeed;
}

// ---- Sparks --------------------------------------------------------------------------------------------

CSparkSmall::CSparkSmall(int32_t x, int32_t y, int32_t angle, int32_t animStep, int32_t speed)
    : m_x(x), m_y(y), m_vx(static_cast<int32_t>((static_cast<int64_t>(CosFx(angle)) * speed) >> 16)),
      m_vy(static_cast<int32_t>((static_cast<int64_t>(SinFx(angle)) * speed) >> 16)), m_animStep(animStep) {}

bool CSparkSmall::Update() {
    m_x += m_vx;
    m_y += m_vy;
    m_anim += m_animStep;
    if (m_anim > 0xF0000) {
        return false;
    }
    if (mSparkSetSmall) {
        mSparkSetSmall->Draw(m_anim >> 16, m_x, m_y);
    }
    return true;
}

bool CSparkLarge::Update() {
    m_speed = static_cast<int32_t>((static_cast<int64_t>(m_speed) * 254) >> 8);
    m_x += static_cast<int32_t>((static_cast<int64_t>(CosFx(m_angle)) * m_speed) >> 16);
    m_y += static_cast<int32_t>((static_cast<int64_t>(SinFx(m_angle)) * m_speed) >> 16);
    m_anim = StepLoop(m_anim, m_animStep, 8 << 16);
    if (m_age == 50) {
        return false;
    }
    ++m_age;
    // Blinking from age 30.
    if (m_age >= 30 && (m_age & 2) == 0) {
        return true;
    }
    if (mSparkSetLarge) {
        mSparkSetLarge->Draw(m_anim >> 16, m_x, m_y);
    }
    return true;
}

} // namespace vt110
