/*
 * Runs the unit's seven attacks and the shots they fire. kRows ties a mask bit to a factory, an
 * end-timer parameter and an earned bit; the attack it makes then works by frame number in
 * Phase(), adding shots to vlt::mTaskList until it ends. From there the shots move on their own
 * and report a touch by setting bits in vlt::mMarkerHit. Two pieces of state are shared: the live
 * boss's tail angle, which the aiming attacks turn, and mReleaseId, through which attack 5 tells
 * its ring shots when to burst. Coordinates and speeds are 16.16 pixels, and a full turn is 4096
 * angle units.
 */
#include "bosses/vt010_attacks.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "bosses/boss_state.h"
#include "bosses/param_bounds.h"
#include "platform/error_log.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt010 {

namespace {

constexpr int32_t kOne = 0x10000;
// Speeds of the four rings of attack 5 (16.16).
constexpr int32_t kRingSpeed[4] = {0x20000, 0x18000, 0x10000, 0x8000};
// The box lies 80 pixels outside a 640 by 480 area on each side, so a homing shot that flies over
// the edge still has room to turn back.
constexpr ShotCullBox kHomingCull{-80, -80, 719, 559};
const ShotStyle kShotStyle{&SHOT_CULL};
const ShotStyle kHomingStyle{&kHomingCull};
// Ring shots are never culled (they leave only through their burst or an erase) and show no hit box.
const ShotStyle kRingStyle{&SHOT_CULL, true, false, false};

void PlaySe(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

// Shots go to layer 7: at the front unless the attack says otherwise.
void AddShot(std::unique_ptr<CTask> shot, bool atFront = true) {
    // Without a task list the shot is destroyed on return. Its constructor has already run by
    // then, so a sound played there is still heard.
    if (vlt::mTaskList) {
        vlt::mTaskList->Add(std::move(shot), SHOT_LAYER, atFront ? 1 : 0, 0);
    }
}

// value mod period = 0, never for a period below 1.
bool DividesBy(int64_t value, int32_t period) {
    // The zero test must come first, since a modulo by zero is undefined. A negative value matches
    // as well when it is a multiple: -10 with period 5 gives true, which matters to callers that
    // subtract a delay from the frame.
    return period != 0 && value % period == 0;
}

// A 16.16 step of speed along angle.
int32_t StepX(int32_t speed, int angle) {
    // The product needs 64 bits before the shift. Speed 0x20000 (2 pixels) with a cosine of 0x8000
    // (one half) gives 0x10000, 1 pixel.
    return static_cast<int32_t>((static_cast<int64_t>(speed) * CosFx(angle)) >> 16);
}
int32_t StepY(int32_t speed, int angle) {
    return static_cast<int32_t>((static_cast<int64_t>(speed) * SinFx(angle)) >> 16);
}

// Two accelerating shots k pixels across angle: the one at P+ turned by plusTurn, the other by -plusTurn.
void AccelPair(int32_t x, int32_t y, int angle, int32_t k, int plusTurn, int cell) {
    // Both shots take the cell from the caller instead of from their own turned angles, so a pair
    // shows the same picture although its headings differ by twice plusTurn.
    const POINT plus = SidePlus(x, y, angle, k);
    const POINT minus = SideMinus(x, y, angle, k);
    AddShot(std::make_unique<CAccelShot>(plus.x, plus.y, WrapAngle(angle + plusTurn), cell));
    AddShot(std::make_unique<CAccelShot>(minus.x, minus.y, WrapAngle(angle - plusTurn), cell));
}

// Four homing shots at half and quarter turns to either side of angle.
void HomingVolley(int32_t x, int32_t y, int angle) {
    for (int d : {-512, 512, -1024, 1024}) {
        AddShot(std::make_unique<CHomingShot>(x, y, WrapAngle(angle + d)));
    }
}

// The cast is unchecked: these rows may be used only with this unit's own CBoss.
template <typename Attack> std::unique_ptr<CTask> Make(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<Attack>(static_cast<CBoss&>(boss), row);
}

// The attack of mask bit 1 earns bit 3 and that of mask bit 3 earns bit 1.
const AttackRow kRows[ATTACK_ROW_COUNT] = {
    {ATTACK_BEAM_HOMING, Make<CAttack0>, ATTACK_LAYER, -1, P_A0_END_TIMER, ATTACK_BEAM_HOMING},
    {ATTACK_FAN_HOMING, Make<CAttack1>, ATTACK_LAYER, -1, -1, ATTACK_FAN_SIDES},
    {ATTACK_BEAM_SIDES, Make<CAttack2>, ATTACK_LAYER, -1, P_A2_END_TIMER, ATTACK_BEAM_SIDES},
    {ATTACK_FAN_SIDES, Make<CAttack1>, ATTACK_LAYER, -1, -1, ATTACK_FAN_HOMING},
    {ATTACK_DRUMS, Make<CAttack4>, ATTACK_LAYER, -1, -1, ATTACK_DRUMS},
    {ATTACK_RING, Make<CAttack5>, ATTACK_LAYER, -1, P_RING_END_TIMER, ATTACK_RING},
    {ATTACK_HELD_VOLLEY, Make<CAttack6>, ATTACK_LAYER, -1, P_A6_END_TIMER, ATTACK_HELD_VOLLEY},
};

// The held minions of the live boss, in index order.
template <typename Visit> void ForEachMinion(Visit&& visit) {
    // Does nothing without a live boss and skips empty slots, so a visitor may see fewer minions
    // than MinionCount().
    if (!mBoss) {
        return;
    }
    for (int i = 0; i < mBoss->MinionCount(); ++i) {
        if (::CMinion* minion = mBoss->Minion(i)) {
            visit(*static_cast<CMinion*>(minion));
        }
    }
}

} // namespace

const AttackRow* AttackRows() {
    return kRows;
}

// ---- Tail attacks --------------------------------------------------------------------------------------

CTailAttack::CTailAttack(CBoss& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_spareTail(boss.m_tailAngle) {
    // The muzzle is read from the trail once, here. Beams and volleys of the attack leave from
    // this point for its whole length.
    const TrailPoint& p = boss.BodyPoint(TAIL_POINT);
    m_x = p.x;
    m_y = p.y;
    m_aim = MarkerAngleFrom(m_x, m_y);
}

// Gives a reference into the live boss, so that aiming turns the boss's own tail. Once the boss is
// gone the attack goes on with the spare, which starts from the angle at construction. Fetch it
// anew each time instead of keeping the reference.
int32_t& CTailAttack::Tail() {
    return mBoss ? mBoss->m_tailAngle : m_spareTail;
}

// Samples the marker's direction once per period, but turns the tail on each call, by at most step
// and the shorter way round. With the aim at 100 and the tail at 4000 the difference wraps to 196;
// a step of 32 then moves the tail to 4032. The step must not be negative, because std::clamp
// needs its lower bound at or below the upper.
void CTailAttack::AimTail(int32_t period, int32_t step) {
    if (DividesBy(m_frame, period)) {
        m_aim = MarkerAngleFrom(m_x, m_y);
    }
    int32_t& tail = Tail();
    int d = WrapAngle(m_aim - tail);
    if (d > 2048) {
        d -= 4096;
    }
    d = std::clamp(d, -step, step);
    tail = WrapAngle(tail + d);
}

// Phase 0 aims until the beam frame, phase 1 fires the homing volleys. The volley test is reached
// only from the call after the beam, so a volley frame at or before the beam frame is passed over.
bool CAttack0::Phase() {
    if (m_phase == 0) {
        // The end frame ends the attack even before the beam (a block whose end comes first would hold it).
        if (At(Param(P_A0_END))) {
            return EndWithTimer();
        }
        AimTail(Param(P_AIM_PERIOD), Param(P_AIM_TURN));
        if (At(Param(P_A0_BEAM))) {
            // The beam copies the tail's angle at this moment. Aiming stops with the phase change,
            // so this attack turns the tail no further and its volleys spread around that same
            // angle.
            m_phase = 1;
            AddShot(std::make_unique<CBeam>(m_x, m_y, Tail()));
        }
        return true;
    }
    const int64_t volley = Param(P_A0_VOLLEY);
    if (At(volley) || At(volley + Param(P_HOMING_PERIOD))) {
        HomingVolley(m_x, m_y, Tail());
    }
    // A volley due on the end frame still goes.
    if (At(Param(P_A0_END))) {
        return EndWithTimer();
    }
    return true;
}

// Has the same two phases as CAttack0, with accelerating pairs in place of the homing volleys.
bool CAttack2::Phase() {
    if (m_phase == 0) {
        if (At(Param(P_A2_END))) {
            return EndWithTimer();
        }
        AimTail(Param(P_AIM_PERIOD), Param(P_AIM_TURN));
        if (At(Param(P_A2_BEAM))) {
            m_phase = 1;
            AddShot(std::make_unique<CBeam>(m_x, m_y, Tail()));
        }
        return true;
    }
    // The pairs follow m_aim, the last sampled direction of the marker, while the beam followed
    // Tail(). The two differ when the tail had not caught up by the beam frame.
    const int cell = AngleToDirection(m_aim, 4);
    const int64_t first = Param(P_A2_PAIRS);
    const int64_t repeat = Param(P_SIDE_PERIOD);
    // Four pairs in all. With a first frame of 60, a repeat of 20 and an outer delay of 5, the
    // inner pairs go at 60 and 80 and the outer ones at 65 and 85. The sums are 64-bit so that
    // large parameters cannot overflow.
    const int64_t outer = first + Param(P_A2_OUTER_DELAY);
    if (At(first) || At(first + repeat)) {
        AccelPair(m_x, m_y, m_aim, 12, 128, cell);
    }
    if (At(outer) || At(outer + repeat)) {
        AccelPair(m_x, m_y, m_aim, 24, -128, cell);
    }
    // A pair due on the end frame still goes.
    if (At(Param(P_A2_END))) {
        return EndWithTimer();
    }
    return true;
}

// ---- Fan volleys ---------------------------------------------------------------------------------------

CAttack1::CAttack1(CBoss& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_angle(boss.m_tailAngle), m_mode(row.mBit == ATTACK_FAN_HOMING ? 1 : 3) {
    // The tail's position and angle are both taken once; this attack does not aim, so its volleys
    // share one origin and one axis.
    const TrailPoint& p = boss.BodyPoint(TAIL_POINT);
    m_x = p.x;
    m_y = p.y;
}

// One class serves two rows: mode 1 adds homing volleys to the fan, mode 3 adds side pairs. The
// length test uses >= and comes first, so nothing is fired on the end frame, and a length of 0 or
// less ends the attack at once.
bool CAttack1::Phase() {
    if (m_frame >= Param(P_FAN_LENGTH)) {
        return EndNow();
    }
    if (Between(Param(P_FAN_START), Param(P_FAN_WINDOW)) && Every(Param(P_FAN_PERIOD))) {
        PlaySe(SE_FAN_VOLLEY);
        // A volley is seven shots: two at 512 to either side, which pass -1 to show their own
        // direction, and five from -256 to 256 in steps of 128, which all show the cell of the
        // middle angle.
        AddShot(std::make_unique<CFanShot>(m_x, m_y, WrapAngle(m_angle - 512), -1));
        AddShot(std::make_unique<CFanShot>(m_x, m_y, WrapAngle(m_angle + 512), -1));
        for (int d = -256; d <= 256; d += 128) {
            AddShot(std::make_unique<CFanShot>(m_x, m_y, WrapAngle(m_angle + d), m_angle));
        }
    }
    if ((m_mode & 2) != 0 && Between(Param(P_SIDE_START), Param(P_SIDE_WINDOW))) {
        const int32_t period = Param(P_SIDE_PERIOD);
        const int cell = AngleToDirection(m_angle, 4);
        if (DividesBy(m_frame, period)) {
            AccelPair(m_x, m_y, m_angle, 12, 128, cell);
        }
        // The outer pair runs on the same period, shifted by its delay: period 20 and delay 5 give
        // inner pairs on multiples of 20 and outer ones on 5, 25, 45. The window test above covers
        // both, so an outer pair whose delay carries it past the window is not fired.
        if (DividesBy(static_cast<int64_t>(m_frame) - Param(P_SIDE_OUTER_DELAY), period)) {
            AccelPair(m_x, m_y, m_angle, 24, -128, cell);
        }
    }
    if (m_mode == 1 && Between(Param(P_HOMING_START), Param(P_HOMING_WINDOW)) &&
        Every(Param(P_HOMING_PERIOD))) {
        HomingVolley(m_x, m_y, m_angle);
    }
    return true;
}

// ---- Jumping drums -------------------------------------------------------------------------------------

CAttack4::CAttack4(CBoss& boss, const AttackRow& row) : CAttackBase(boss, row) {
    const TrailPoint& p = boss.BodyPoint(TAIL_POINT);
    m_x = p.x;
    m_y = p.y;
    // A negative count is held at 0, since it becomes a vector size. m_drums and m_order must stay
    // the same length, because both are handed to UpdateMinions with one count.
    const int count = std::max(Param(P_DRUM_COUNT), 0);
    m_drums.resize(static_cast<size_t>(count));
    m_order.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Each order entry starts with its own slot and the gone key, so a Draw before the first
        // update meets valid indices and empty slots.
        m_order[static_cast<size_t>(i)] = {MINION_GONE_KEY, i};
    }
}

CAttack4::~CAttack4() {
    for (std::unique_ptr<::CMinion>& drum : m_drums) {
        drum.reset();
    }
}

// Gives the boss back at the credit frame by calling EndAttack itself, then lives on until its
// drums are gone and leaves with a plain false. Slots not yet launched are null too, so past the
// credit frame the attack also ends when no drum is in the air between two launches. With a count
// of 0 it ends on the first frame after the credit.
bool CAttack4::Phase() {
    const int count = static_cast<int>(m_drums.size());
    if (m_frame > Param(P_DRUM_CREDIT) &&
        std::all_of(m_drums.begin(), m_drums.end(),
                    [](const std::unique_ptr<::CMinion>& d) { return d == nullptr; })) {
        return false;
    }
    if (At(Param(P_DRUM_CREDIT))) {
        EndAttack(m_unit, m_row.mEarnBit);
    }
    if (m_frame > Param(P_DRUM_LAUNCH) && Every(Param(P_DRUM_PERIOD)) && m_launched < count) {
        // m_launched is both the count and the next slot; a slot is not used twice. The launch
        // stands before UpdateMinions so that a new drum is handed to it in the frame of its
        // creation.
        m_drums[static_cast<size_t>(m_launched)] = std::make_unique<CDrum>(m_x, m_y);
        ++m_launched;
    }
    UpdateMinions(m_drums.data(), count, m_order.data(), 0);
    return true;
}

void CAttack4::Draw() {
    const int count = static_cast<int>(m_drums.size());
    // Follows m_order, which UpdateMinions was given, and not the slot order. The index is checked
    // before it is used on m_drums.
    for (const MinionOrder& pair : m_order) {
        if (pair.mIndex < 0 || pair.mIndex >= count) {
            CErrorLog::Out("うぎゃ");
            continue;
        }
        if (::CMinion* drum = m_drums[static_cast<size_t>(pair.mIndex)].get()) {
            drum->Draw();
        }
    }
}

// Picks the landing point and the sideways speed once; the drum does not follow the marker
// afterwards.
CDrum::CDrum(int32_t x, int32_t y) : ::CMinion(0), m_startX(x), m_startY(y) {
    m_x = x;
    m_y = y;
    const int32_t spread = Param(P_DRUM_SPREAD);
    // Two draws are added and the spread taken off, so landings gather near the marker: a spread
    // of 64 with draws of 10 and 40 lands 14 pixels to its left. A statement for each draw fixes
    // the order in which the random sequence is used.
    const int32_t ax = static_cast<int32_t>(Random1(static_cast<uint32_t>(spread)));
    const int32_t bx = static_cast<int32_t>(Random1(static_cast<uint32_t>(spread)));
    m_targetX = (ax + bx + vlt::mMarkerX - spread) << 16;
    const int32_t ay = static_cast<int32_t>(Random1(static_cast<uint32_t>(spread)));
    const int32_t by = static_cast<int32_t>(Random1(static_cast<uint32_t>(spread)));
    m_targetY = (ay + by + vlt::mMarkerY - spread) << 16;
    const int64_t frames = static_cast<int64_t>(Param(P_DRUM_RISE)) + Param(P_DRUM_FLIGHT) +
                           Param(P_DRUM_HOVER) + Param(P_DRUM_FALL);
    // The way is divided over the four phases: 120 pixels over 80 frames give 0x18000, 1.5 pixels
    // per frame. The count comes out exactly, because the rise takes one step more than
    // P_DRUM_RISE and the fall one less than P_DRUM_FALL before the impact. The sum is tested so
    // that it never divides by zero.
    m_vx = frames > 0 ? static_cast<int32_t>((static_cast<int64_t>(m_targetX) - m_startX) / frames) : 0;
    m_sortKey = MINION_GONE_KEY;
    m_scale = Param(P_DRUM_SCALE);
    m_faceLeft = m_targetX < m_startX ? 1 : 0;
    PlaySe(SE_DRUM_JUMP);
}

// Moves through rise, flight, hover and fall, each counted by m_phaseFrame. This method sets no
// marker hit; the CDrumImpact added at the landing does that. An erase turns the drum into debris
// in whichever phase it is.
bool CDrum::Update() {
    if (vlt::mEraseState != 0) {
        DebrisBurst(m_x, m_y);
        return false;
    }
    switch (m_phase) {
    case 0: { // rise
        // The frame that changes phase still finishes the old phase's movement, and the increment
        // at the end makes the next phase start counting at 1.
        if (m_phaseFrame == Param(P_DRUM_RISE)) {
            m_phase = 1;
            m_phaseFrame = 0;
        }
        m_x += m_vx;
        m_y -= kOne;
        // A rise of 100 frames or more holds the divisor at 1.
        const int32_t s = 96 / std::max(100 - m_phaseFrame, 1) + m_phaseFrame / 4 + 32;
        // Grows the drum as it rises: at frame 0 the sum is 32, times 3/2 is 48, shifted gives
        // 0.75; at frame 40 it is 1 + 10 + 32 = 43, which gives 64 and a scale of 1.0.
        m_scale = (s * 3 / 2) << 10;
        break;
    }
    case 1: // flight
        if (m_phaseFrame == Param(P_DRUM_FLIGHT)) {
            m_phase = 2;
            m_phaseFrame = 0;
        }
        m_x += m_vx;
        break;
    case 2: // hover over the landing mark
        if (m_phaseFrame == Param(P_DRUM_HOVER)) {
            m_phase = 3;
            m_phaseFrame = 0;
            // The drum is set 120 pixels above the mark while it is not drawn, so the jump in
            // height is not seen. The fall covers 2 pixels per frame, so with P_DRUM_FALL at 61
            // its 60 steps end exactly on the mark.
            m_y = m_targetY - 120 * kOne;
            PlaySe(SE_DRUM_FALL);
        }
        m_x += m_vx;
        if (mMarkSet) {
            mMarkSet->Draw(0, m_targetX, m_targetY);
        }
        break;
    default: // fall
        // The life is tested before the impact, so P_DRUM_LIFE must be greater than P_DRUM_FALL
        // for the drum to have an impact at all.
        if (m_phaseFrame == Param(P_DRUM_LIFE)) {
            return false;
        }
        if (m_phaseFrame == Param(P_DRUM_FALL) && vlt::mTaskList) {
            AddTask<CDrumImpact>(vlt::mTaskList, {BLAST_LAYER, 0, 0}, m_targetX, m_targetY);
        }
        // From the landing on, the drum slides at half its sideways speed and sinks 1 pixel per
        // frame instead of 2.
        if (m_phaseFrame >= Param(P_DRUM_FALL)) {
            m_x += m_vx >> 1;
            m_y += kOne;
        } else {
            m_x += m_vx;
            m_y += 2 * kOne;
        }
        // Shrinks the drum as it falls: frame 28 gives 64 * 3 / 2 = 96, a scale of 1.5, and frame
        // 60 gives 0.75. The scale reaches 0 at frame 92, which bounds a useful P_DRUM_LIFE.
        m_scale = ((92 - m_phaseFrame) * 3 / 2) << 10;
        if (mMarkSet) {
            mMarkSet->Draw(0, m_targetX, m_targetY);
        }
        break;
    }
    // Sorts by the landing point and not by the present height, so the drum keeps its place in the
    // order while it is in the air.
    m_sortKey = m_targetY;
    ++m_phaseFrame;
    return true;
}

// Nothing is drawn in flight or hover; while it hovers, the landing mark from Update is the only
// sign of the drum. The falling cells stand two after the rising ones, in the same left and right
// order.
void CDrum::Draw() {
    if (m_phase == 0) {
        DrawScaledIfShown(mJumpSet.get(), m_faceLeft, m_x, m_y, m_scale);
    } else if (m_phase == 3) {
        DrawScaledIfShown(mJumpSet.get(), m_faceLeft + 2, m_x, m_y, m_scale);
    }
}

int32_t CDrum::GetSortKey() {
    // A falling drum counts as 100 pixels further down than its mark.
    return m_phase == 3 ? m_sortKey + 100 * kOne : m_sortKey;
}

CDrumImpact::CDrumImpact(int32_t x, int32_t y) : m_x(x), m_y(y) {
    PlaySe(SE_IMPACT);
}

// Draws itself here and tests its hit at the scale just drawn, so the harmful area grows with the
// picture by 1/64 per frame. The sparks come once, at age 5.
bool CDrumImpact::Update() {
    m_scale = m_age * 1024;
    if (m_age == 5 && vlt::mTaskList) {
        for (int i = 0; i < 20; ++i) {
            const int32_t anim = static_cast<int32_t>(Random1(32));
            const int32_t angle = static_cast<int32_t>(Random1(4096));
            const int32_t speed = static_cast<int32_t>(Random1(192));
            // The added 25 keeps a spark that draws speed 0 moving.
            vlt::mTaskList->Add(std::make_unique<CSpark8>(m_x, m_y, (speed + 25) << 10, angle,
                                                          (anim + 20) << 10, 1, VEL_AUTO, VEL_AUTO),
                                BLAST_LAYER, 1, 0);
        }
    }
    if (vlt::mEraseState != 0) {
        DebrisBurst(m_x, m_y);
        return false;
    }
    if (m_age == Param(P_IMPACT_LIFE)) {
        return false;
    }
    if (m_age < 25) {
        // This second picture grows three times as fast, 1.125 against 0.375 at age 24, and takes
        // no part in the hit test.
        DrawScaledIfShown(mImpactSet.get(), 1, m_x, m_y, m_age * 3072);
    }
    DrawScaledIfShown(mImpactSet.get(), 0, m_x, m_y, m_scale);
    if (mImpactSet) {
        vlt::mMarkerHit |= mImpactSet->HitMarker(m_x, m_y, m_scale);
    }
    ++m_age;
    return true;
}

// ---- The ring of mines ---------------------------------------------------------------------------------

CAttack5::CAttack5(CBoss& boss, const AttackRow& row) : CAttackBase(boss, row) {
    // -1 matches no shot, as the ids run from 0 to 63, so nothing bursts before the first release.
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    mReleaseId = -1;
    for (int i = 0; i < 64; ++i) {
        m_releaseOrder[i] = i;
    }
    for (int i = 0; i < 64; ++i) {
        // Swapping within the array keeps it a permutation: each id is released exactly once, in
        // random order.
        const int j = static_cast<int>(Random1(64));
        std::swap(m_releaseOrder[i], m_releaseOrder[j]);
    }
}

CAttack5::~CAttack5() {
    // Clears the last id released, which would otherwise stay set after the attack.
    mReleaseId = -1;
}

bool CAttack5::Phase() {
    if (At(Param(P_RING_MADE))) {
        // The rings start 8 pixels from where the boss stands now; a shot's id is its angle / 64.
        for (int r = 0; r < 4; ++r) {
            for (int j = 0; j < 16; ++j) {
                // Each ring is turned by 64 against the one before, so the 64 angles are all
                // different and angle / 64 serves as the id. Ring 2, shot 3 has the angle 128 +
                // 768 = 896 and the id 14.
                const int a = WrapAngle(64 * r + 256 * j);
                AddShot(std::make_unique<CRingShot>(vlt::mBossX + CosFx(a) * 8, vlt::mBossY + SinFx(a) * 8, a,
                                                    r, a >> 6),
                        false);
            }
        }
        PlaySe(SE_RING_MADE);
    }
    if (m_frame > Param(P_RING_RELEASE)) {
        if (m_frame % 5 == 0) {
            PlaySe(SE_RING_TICK);
        }
        // Tested before the array is read, so the index stays below 64. The attack ends on the
        // call after the last id was given out, which leaves that id set for its shot to see.
        if (m_released == 64) {
            return EndWithTimer();
        }
        // An id stands here for a single frame, except for the last. A shot must exist by its turn
        // and update once in that frame to burst, so the rings have to be made before the release
        // begins.
        mReleaseId = m_releaseOrder[m_released];
        ++m_released;
    }
    return true;
}

CRingShot::CRingShot(int32_t x, int32_t y, int32_t angle, int32_t ring, int32_t id)
    : CShotBase(x, y, angle, kRingSpeed[ring & 3], mRingSet.get(), kRingStyle), m_ring(ring), m_id(id) {}

// Flies, brakes and stops, then waits for its id in mReleaseId and leaves a CRingBurst in its
// place. It tests no marker hit here; the harm lies in the burst.
bool CRingShot::Update() {
    m_chipSpeed = m_speed;
    if (Erase()) {
        return false;
    }
    m_x += StepX(m_speed, m_angle);
    m_y += StepY(m_speed, m_angle);
    if (m_age > Param(P_RING_BRAKE_AGE)) {
        // A 16.16 factor: speed 0x20000 with a brake of 0xF000 becomes 0x1E000. The slowdown is by
        // proportion, so the four rings keep their different speeds until the stop rule sets them
        // to 0.
        m_speed = static_cast<int32_t>((static_cast<int64_t>(m_speed) * Param(P_RING_BRAKE)) >> 16);
    }
    if (m_speed <= Param(P_RING_STOP_SPEED) && m_age <= Param(P_RING_STOP_AGE)) {
        m_speed = 0;
    }
    if (mReleaseId == m_id) {
        if (vlt::mTaskList) {
            AddTask<CRingBurst>(vlt::mTaskList, {1, 0, 0}, m_x, m_y);
        }
        return false;
    }
    ++m_age;
    // From the mine age on the shot is drawn here, and before it in Draw(). Both test the same age
    // after the increment, so a frame never shows both pictures.
    if (m_age >= Param(P_RING_MINE_AGE) && mBurstSet) {
        mBurstSet->Draw(0, m_x, m_y);
    }
    return true;
}

void CRingShot::Draw() {
    if (m_age < Param(P_RING_MINE_AGE) && m_set) {
        m_set->Draw(m_cell, m_x, m_y);
    }
}

bool CRingBurst::Update() {
    if (vlt::mEraseState != 0) {
        DebrisBurst(m_x, m_y);
        return false;
    }
    const int64_t anim = static_cast<int64_t>(m_anim) + Param(P_BURST_ANIM);
    // 0x150000 is 21.0, the number of burst cells, so the index drawn below stays at 20 or less.
    // The sum is 64-bit so that a large step cannot wrap around past this test.
    if (anim >= 0x150000) {
        return false;
    }
    m_anim = static_cast<int32_t>(anim);
    if (mBurstSet) {
        mBurstSet->Draw(m_anim >> 16, m_x, m_y);
        if (Param(P_BURST_HARM_FROM) <= m_anim && m_anim < Param(P_BURST_HARM_TO)) {
            vlt::mMarkerHit |= mBurstSet->HitMarker(m_x, m_y, kOne);
        }
    }
    return true;
}

void CRingBurst::Draw() {
    if (mBurstSet) {
        mBurstSet->DrawHitRect(m_x, m_y, kOne);
    }
}

// ---- The held volley -----------------------------------------------------------------------------------

CAttack6::CAttack6(CBoss& boss, const AttackRow& row) : CTailAttack(boss, row) {
    // Two passes are needed, because Hold takes the total along with the place: three minions get
    // places 0, 1 and 2 of 3.
    int held = 0;
    ForEachMinion([&](CMinion&) { ++held; });
    int place = 0;
    ForEachMinion([&](CMinion& minion) { minion.Hold(place++, held); });
}

// Waits, aims, then alternates the V volley (phase 2) and the streams (phase 3) until the length
// is used up. The aim is not refreshed after phase 1, so all volleys keep the direction the tail
// settled on.
bool CAttack6::Phase() {
    switch (m_phase) {
    case 0:
        if (At(Param(P_A6_WAIT))) {
            m_frame = 0;
            m_phase = 1;
        }
        break;
    case 1:
        AimTail(Param(P_A6_AIM_PERIOD), Param(P_A6_AIM_TURN));
        // Equality can be reached because AimTail lands exactly on the aim once it is within one
        // step. A step of 0 would stay in this phase unless the tail already pointed there.
        if (Tail() == m_aim) {
            m_total = 0;
            m_frame = 0;
            m_phase = 2;
        }
        break;
    case 2: {
        const int32_t period = Param(P_A6_V_PERIOD);
        // With a period of 10, frame 10 turns the pair by (6 - 1) * 128 = 640 and frame 60, the
        // sixth pair, by 0, parallel to the aim.
        if (Every(period)) {
            // The pairs close in from 640 to 0 around the aim.
            const int turn = (6 - m_frame / period) * 128;
            const POINT plus = SidePlus(m_x, m_y, m_aim, Param(P_A6_V_SPREAD));
            const POINT minus = SideMinus(m_x, m_y, m_aim, Param(P_A6_V_SPREAD));
            const int32_t speed = Param(P_A6_V_SPEED);
            AddShot(std::make_unique<CMinionShot>(plus.x, plus.y, WrapAngle(m_aim + turn), speed), false);
            AddShot(std::make_unique<CMinionShot>(minus.x, minus.y, WrapAngle(m_aim - turn), speed), false);
        }
        if (m_frame < 6 * static_cast<int64_t>(period)) {
            break;
        }
        // The streams start in this same frame.
        m_frame = 0;
        m_phase = 3;
        break;
    }
    default:
        break;
    }
    if (m_phase == 3) {
        const int32_t period = Param(P_A6_STREAM_PERIOD);
        if (Every(period)) {
            const POINT plus = SidePlus(m_x, m_y, m_aim, Param(P_A6_STREAM_SPREAD));
            const POINT minus = SideMinus(m_x, m_y, m_aim, Param(P_A6_STREAM_SPREAD));
            AddShot(std::make_unique<CStreamShot>(plus.x, plus.y, m_aim), false);
            AddShot(std::make_unique<CStreamShot>(minus.x, minus.y, m_aim), false);
        }
        // The test stands after the shots, so a pair due on the last stream frame still goes.
        if (At(4 * static_cast<int64_t>(period))) {
            // The length is looked at only here, so a round of V and streams is always finished
            // first and the attack may run past P_A6_LENGTH. m_total counts from the end of
            // aiming. The minions held by the constructor are let go before the attack ends.
            if (m_total >= Param(P_A6_LENGTH)) {
                ForEachMinion([](CMinion& minion) { minion.ReleaseHold(); });
                return EndWithTimer();
            }
            m_frame = 0;
            m_phase = 2;
        }
    }
    ++m_total;
    return true;
}

// ---- Shots ---------------------------------------------------------------------------------------------

CFanShot::CFanShot(int32_t x, int32_t y, int32_t angle, int32_t cellAngle)
    : CShotBase(x, y, angle, Param(P_FAN_SPEED), mFanSet.get(), kShotStyle) {
    // -1 stands for the shot's own angle; it cannot be mistaken for a wrapped angle.
    m_cell = AngleToDirection(cellAngle == -1 ? angle : cellAngle, 4);
}

CAccelShot::CAccelShot(int32_t x, int32_t y, int32_t angle, int32_t cell)
    : CShotBase(x, y, angle, Param(P_ACCEL_SPEED), mAccelSet.get(), kShotStyle) {
    m_cell = cell;
}

// Moves with the old speed first, then changes it for the next frame. On the frame where the age
// equals P_ACCEL_AGE neither acceleration applies, and a shot at the top speed keeps it.
bool CAccelShot::Update() {
    if (Erase()) {
        return false;
    }
    m_x += StepX(m_speed, m_angle);
    m_y += StepY(m_speed, m_angle);
    const int32_t top = Param(P_ACCEL_TOP);
    const int32_t turnAge = Param(P_ACCEL_AGE);
    int64_t speed = m_speed;
    if (speed < top && m_age < turnAge) {
        speed += Param(P_ACCEL_EARLY);
    }
    if (speed < top && m_age > turnAge) {
        speed += Param(P_ACCEL_LATE);
    }
    // Only one of the two adds a frame: a gain of any size is held at the top, and a speed falling past the
    // least 32-bit value wraps.
    m_speed = static_cast<int32_t>(std::min<int64_t>(speed, top));
    if (Culled()) {
        return false;
    }
    ++m_age;
    vlt::mMarkerHit |= HitTest();
    return true;
}

CHomingShot::CHomingShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_HOMING_SPEED), mHomingSet.get(), kHomingStyle),
      m_homingLeft(Param(P_HOMING_TURNS)) {}

// Corrects its course on odd ages only, until its turns are used up, then flies straight: 8 turns
// fall on ages 1, 3, up to 15. Each is limited to the step, so a marker 300 units aside at a step
// of 64 takes four full turns and one of 44. The cell is chosen before the turn and so shows the
// direction just flown.
bool CHomingShot::Update() {
    if (Erase()) {
        return false;
    }
    m_x += StepX(m_speed, m_angle);
    m_y += StepY(m_speed, m_angle);
    m_cell = AngleToDirection(m_angle, 4);
    if (Culled()) {
        return false;
    }
    if ((m_age & 1) != 0 && m_homingLeft >= 1) {
        int d = WrapAngle(MarkerAngleFrom(m_x, m_y) - m_angle);
        if (d > 2047) {
            d -= 4096;
        }
        const int32_t step = Param(P_HOMING_STEP);
        d = std::clamp(d, -step, step);
        m_angle = WrapAngle(m_angle + d);
        --m_homingLeft;
    }
    ++m_age;
    vlt::mMarkerHit |= HitTest();
    return true;
}

// The head's speed is a whole multiple of the segment step, taken after rounding. The loops that
// walk from tail to head compare with != and depend on this; a head speed computed separately
// could make them miss the head and run on.
CBeam::CBeam(int32_t x, int32_t y, int32_t angle)
    : m_tailX(x), m_tailY(y), m_headX(x), m_headY(y), m_angle(angle) {
    const int32_t segment = Param(P_BEAM_SEGMENT);
    m_stepX = StepX(segment, angle);
    m_stepY = StepY(segment, angle);
    m_headVX = Param(P_BEAM_HEAD_STEPS) * m_stepX;
    m_headVY = Param(P_BEAM_HEAD_STEPS) * m_stepY;
    PlaySe(SE_BEAM);
}

bool CBeam::Update() {
    m_headX += m_headVX;
    m_headY += m_headVY;
    // Head and tail lie a whole number of steps apart on the wrapping coordinate, the head ahead (the head
    // step is at least 0): head steps x the beam's age while the tail stands, at most BEAM_SEGMENTS_MOST.
    const int32_t steps = Param(P_BEAM_HEAD_STEPS);
    // The most frames the head may run ahead alone. For a head speed of 0 it avoids the division;
    // head and tail then stay together and the beam has no segments.
    const int32_t room = steps > 0 ? BEAM_SEGMENTS_MOST / steps : INT32_MAX;
    const bool held = m_age <= Param(P_BEAM_HOLD);
    const bool follows = !held || m_age >= room;
    if (follows && held) {
        gBeamSegmentsBound.Refuse(steps); // the hold would have the beam grow by a head step
    }
    // While held, only the head moves: a hold of 10 with 4 steps per frame gives 11 such frames
    // and a beam of 44 segments, if the room allows. After that both ends move alike and the
    // length stays fixed. The beam ends when its tail, not its head, is 16 pixels outside the 640
    // by 480 area.
    if (follows) {
        m_tailX += m_headVX;
        m_tailY += m_headVY;
        if (m_tailX < -16 * kOne || m_tailX > 655 * kOne || m_tailY < -16 * kOne || m_tailY > 495 * kOne) {
            return false;
        }
    }
    if (!follows) {
        ++m_age; // only compared with the hold and the room: it stops once past them, so it never wraps
        gBeamSegmentsBound.Reach(int64_t{m_age} * steps);
    }
    if (vlt::mEraseState == 0) {
        for (int32_t x = m_tailX, y = m_tailY; x != m_headX || y != m_headY; x += m_stepX, y += m_stepY) {
            if (mBeamSet) {
                vlt::mMarkerHit |= mBeamSet->HitMarker(x, y, kOne);
            }
        }
        return true;
    }
    // An erase breaks the beam up: each segment leaves a score chip and two sparks. The sparks fly
    // within about 256 units of the beam's angle, mostly near it, as two draws are added.
    for (int32_t x = m_tailX, y = m_tailY; x != m_headX || y != m_headY; x += m_stepX, y += m_stepY) {
        if (!vlt::mTaskList) {
            break;
        }
        const int32_t chipSpeed = static_cast<int32_t>(Random1(50));
        const int32_t chipAngle = static_cast<int32_t>(Random1(4096));
        AddTask<CScoreChip>(vlt::mTaskList, {CHIP_LAYER, 1, 0}, x, y, chipAngle, (chipSpeed + 20) << 10);
        for (int i = 0; i < 2; ++i) {
            const int32_t animA = static_cast<int32_t>(Random2(16));
            const int32_t animB = static_cast<int32_t>(Random2(16));
            const int32_t turnA = static_cast<int32_t>(Random2(256));
            const int32_t turnB = static_cast<int32_t>(Random2(256));
            AddTask<CSpark8B>(vlt::mTaskList, {BLAST_LAYER, 1, 0}, x, y, Param(P_BEAM_SEGMENT) >> 2,
                              WrapAngle(m_angle + turnA + turnB - 256), (animA + animB + 15) << 10, 1,
                              VEL_AUTO, VEL_AUTO);
        }
    }
    return false;
}

void CBeam::Draw() {
    if (!mBeamSet) {
        return;
    }
    // Cell 0 is rotated into cell 1 once, and the loop then repeats cell 1 along the beam. The set
    // is shared, so the rotation has to be done again on each draw before cell 1 is used.
    mBeamSet->RotateCell(0, *mBeamSet, 1, m_angle);
    for (int32_t x = m_tailX, y = m_tailY; x != m_headX || y != m_headY; x += m_stepX, y += m_stepY) {
        mBeamSet->Draw(1, x, y);
        mBeamSet->DrawHitRect(x, y, kOne);
    }
}

// The speed is passed as a value, but the animation step as its parameter index.
CStreamShot::CStreamShot(int32_t x, int32_t y, int32_t angle)
    : CAnimatedShot(x, y, angle, Param(P_STREAM_SPEED), mStreamSet.get(), P_STREAM_ANIM) {}

} // namespace vt010
