/*
 * Steps and draws a boss made of a head and four trailing segments, along with the options that
 * dock beside it and the minions that carry three satellites. CBoss::Update checks the fight frame
 * for arriving options, then passes control to the shared boss frame, which calls back for
 * animation, drawing and attack choice. DrawBody publishes the segment positions in mBodyPoint and
 * mBodyDir, where attacks and overlays read them. Options copy the boss state through mBoss on
 * each update, so they can outlive the boss. Hit tests run during update and drawing, and gather
 * their result in vlt::mMarkerHit.
 */
#include <algorithm>
#include <memory>

#include "bosses/vt040_attacks.h"
#include "bosses/vt040_unit.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "play/stage_table.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt040 {

namespace {

inline constexpr int OPTION_LAYER = 7;
inline constexpr int32_t OPTION_START_X = 650 << 16;
inline constexpr int32_t OPTION_START_Y = 240 << 16;
inline constexpr int32_t OPTION_PAIR_GAP = 48 << 16;
inline constexpr int32_t BODY_LOOP = 9 << 16;
inline constexpr int32_t HEAD_LOOP = 4 << 16;
// The cell just past the animation cells 0..3 is scratch space: DrawBody overwrites it with the
// turned head on each draw.
inline constexpr int HEAD_TURN_CELL = 4;
inline constexpr int BODY_TURN_CELL = 5; // cells 5..8 hold the rotated segments

// Runs during static initialization, so AttackRows and AttackRowCount must work before main
// starts. The fields ending in Param receive parameter indices, not values, so no parameter block
// is read here.
BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mTrailRing = true;
    p.mMinionCountParam = P_MINIONS;
    p.mWanderSpeed = BOSS_WANDER_SPEED;
    p.mTrailEveryStep = 0;
    p.mWaitForTurn = 1;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mRetarget = RETARGET_WIDE;
    p.mWindupResetsAnim = true;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = AttackRowCount();
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

} // namespace

// ---- Helpers of the unit -------------------------------------------------------------------------------

bool IsSecondHalf() {
    // A stage without a record counts as a first half, which selects the option pair in
    // ArriveOptions.
    const StageRecord* record = GetStageRecord(vlt::mStageId);
    return record && record->mEx != 0;
}

void AddShot(std::unique_ptr<CTask> shot) {
    if (vlt::mTaskList) {
        vlt::mTaskList->Add(std::move(shot), SHOT_LAYER, 0, 0);
    }
}

void PlayUnitSound(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

void AddFront(std::unique_ptr<CTask> task, int layer) {
    if (vlt::mTaskList) {
        vlt::mTaskList->Add(std::move(task), static_cast<uint32_t>(layer), 1, 0);
    }
}

// The two draws stand in statements of their own because C++ leaves the evaluation order of
// arguments open, and a swapped order would give other chips from the same random sequence.
void AddRandomChip(int32_t x, int32_t y) {
    const int32_t speed = (static_cast<int32_t>(Random1(50)) + 20) << 10;
    const int32_t angle = static_cast<int32_t>(Random1(4096));
    AddFront(std::make_unique<CScoreChip>(x, y, angle, speed), CHIP_LAYER);
}

// The bounds are widened before the shift so that a large pixel value cannot overflow. They carry
// no fraction: with right = 637, a point at exactly 637.0 is inside but one at 637.5 is outside.
bool Outside(int32_t x, int32_t y, int left, int top, int right, int bottom) {
    const int64_t l = static_cast<int64_t>(left) << 16, r = static_cast<int64_t>(right) << 16;
    const int64_t t = static_cast<int64_t>(top) << 16, b = static_cast<int64_t>(bottom) << 16;
    return x < l || x > r || y < t || y > b;
}

// Summing two draws makes middle steps likelier than extreme ones. The mask keeps the shift count
// in 0..31, where a 32-bit shift is defined.
int32_t SparkStep(int shift) {
    const int32_t a = static_cast<int32_t>(Random2(16));
    const int32_t b = static_cast<int32_t>(Random2(16));
    return (a + b + 15) << (shift & 31);
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mHeadSet.get()) {
    // The detached flags are globals that outlast a boss, so marks left by an earlier fight must
    // be cleared here.
    std::fill(std::begin(mBodyDetached), std::end(mBodyDetached), uint8_t{0});
    // Placing the body now gives the shared points valid values before the first DrawBody.
    const BodyPlacement body = PlaceBody(m_trail, m_trailHead, m_scale);
    std::copy(std::begin(body.mPoint), std::end(body.mPoint), std::begin(mBodyPoint));
    std::copy(std::begin(body.mDir), std::end(body.mDir), std::begin(mBodyDir));
    if (mBodySet) {
        // DrawBody turns only two segments a frame but may draw four, so the turn cells start with
        // a copy of cell 0 to have a picture on the first frame.
        for (int c = BODY_TURN_CELL; c < BODY_TURN_CELL + BODY_SEGMENTS; ++c) {
            mBodySet->CopyCell(0, c);
        }
    }
}

// The m_live member is destroyed before the CBossFrame base, so mBoss is already null while the
// base destructor runs.
CBoss::~CBoss() = default;

// The return type is the global CMinion, while the name in the body means this namespace's own
// class.
std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

bool CBoss::Update() {
    ArriveOptions();
    return CBossFrame::Update();
}

void CBoss::ArriveOptions() {
    if (!IsSecondHalf()) {
        if (m_fightFrame == Param(P_OPTION_FRAME)) {
            // The option constructor takes a count of zero as the sign of a pair and raises it to
            // 2. The count is therefore cleared again before the second option, or that one would
            // miss its vertical offset; it ends at 2.
            m_optionCount = 0;
            AddOption(0);
            m_optionCount = 0;
            AddOption(1);
        }
    } else {
        for (int index : {P_OPTION_FRAME_1, P_OPTION_FRAME_2, P_OPTION_FRAME_3, P_OPTION_FRAME_4}) {
            if (m_fightFrame == Param(index) && m_optionCount < OPTION_LIMIT) {
                // The count rises first, so the constructor sees a nonzero value and skips the
                // pair placement. The third arrival makes the count 3 and gets index 2. The break
                // admits at most one option a frame.
                ++m_optionCount;
                AddOption(m_optionCount - 1);
                break;
            }
        }
    }
    ++m_fightFrame;
}

void CBoss::AddOption(int index) {
    // The option uses the boss reference only while it is constructed; later it goes through
    // mBoss.
    AddTask<COption>(vlt::mTaskList, {OPTION_LAYER, 0, 0}, *this, index);
}

uint32_t CBoss::ChooseRandomMask() {
    return ChooseAttackMask(IsSecondHalf(), mSerpentFlags != 0);
}

void CBoss::Animate() {
    m_anim = StepLoop(m_anim, Param(P_HEAD_ANIM), HEAD_LOOP);
    m_bodyAnim = StepLoop(m_bodyAnim, Param(P_BODY_ANIM), BODY_LOOP);
}

// Segments are drawn from the last to the first and the head after them, so the head ends up on
// top. A detached segment is still placed and turned, but neither drawn nor tested.
void CBoss::DrawBody() {
    const BodyPlacement body = PlaceBody(m_trail, m_trailHead, m_scale);
    std::copy(std::begin(body.mPoint), std::end(body.mPoint), std::begin(mBodyPoint));
    std::copy(std::begin(body.mDir), std::end(body.mDir), std::begin(mBodyDir));
    if (mBodySet) {
        const int f = BodyCell(m_bodyAnim);
        for (int c = BODY_TURN_CELL + BODY_SEGMENTS - 1; c >= BODY_TURN_CELL; --c) {
            const int k = c - BODY_TURN_CELL;
            // Two of the four segments are turned each frame, the others the next.
            if (((c - 1) & 1) == m_parity) {
                // Parity 0 turns cells 5 and 7, parity 1 cells 6 and 8. A picture can thus lag its
                // direction by one frame, while its position is current.
                mBodySet->RotateCell(f, *mBodySet, c, mBodyDir[k]);
            }
            if (mBodyDetached[k] == 0) {
                const TrailPoint& p = mBodyPoint[k];
                mBodySet->DrawScaled(c, p.x, p.y, m_scale);
                vlt::mMarkerHit |= mBodySet->HitMarkerCutting(p.x, p.y, m_scale);
            }
        }
    }
    if (mHeadSet) {
        mHeadSet->RotateCell(m_anim >> 16, *mHeadSet, HEAD_TURN_CELL, m_angle);
        mHeadSet->DrawScaled(HEAD_TURN_CELL, m_x, m_y, m_scale);
        vlt::mMarkerHit |= mHeadSet->HitMarkerCutting(m_x, m_y, m_scale);
    }
    // The value must stay 0 or 1, since it is compared with a single low bit above.
    m_parity = 1 - m_parity;
}

// Uses the points stored by the last DrawBody, so it has to run after it.
void CBoss::DrawOverlays() {
    if (mBodySet) {
        // Segments out on attack 4 keep their boxes here too.
        for (int k = BODY_SEGMENTS - 1; k >= 0; --k) {
            mBodySet->DrawHitRect(mBodyPoint[k].x, mBodyPoint[k].y, m_scale);
        }
    }
    if (mHeadSet) {
        mHeadSet->DrawHitRect(m_x, m_y, m_scale);
    }
}

// ---- Options -------------------------------------------------------------------------------------------

COption::COption(CBoss& boss, int index)
    : m_index(index), m_x(OPTION_START_X), m_y(OPTION_START_Y), m_speed(Param(P_OPTION_TOP_SPEED)),
      m_bossX(boss.m_x), m_bossY(boss.m_y), m_bossAngle(boss.m_angle), m_bossCount(0) {
    if (boss.m_optionCount == 0) {
        // The pair of a first-half stage: one above the other.
        boss.m_optionCount = 2;
        // The pair is centred on the start height: index 0 gets 240 - 24 = 216 and index 1 gets
        // 264.
        m_y = OPTION_START_Y - OPTION_PAIR_GAP / 2 + OPTION_PAIR_GAP * index;
    }
    m_bossCount = boss.m_optionCount;
    // Earned whatever the player's state.
    mAttackBits |= OPTION_BIT;
}

void COption::Follow() {
    if (mBoss) {
        m_bossX = mBoss->m_x;
        m_bossY = mBoss->m_y;
        m_bossAngle = mBoss->m_angle;
        m_bossCount = mBoss->m_optionCount;
    }
}

bool COption::Update() {
    Follow();
    // m_docked holds the count at docking rather than a plain flag. When another option arrives,
    // say 2 becomes 3, the values differ and this option takes off for its new slot.
    if (m_docked != m_bossCount) {
        m_docked = 0;
    }
    int32_t slotX = 0, slotY = 0;
    OptionSlot(m_index, m_bossCount, m_bossX, m_bossY, m_bossAngle, &slotX, &slotY);
    if (m_docked != 0) {
        m_x = slotX;
        m_y = slotY;
    } else {
        const int32_t dx = slotX - m_x;
        const int32_t dy = slotY - m_y;
        // Reduces the heading error to the shorter way round, with 4096 units to a circle. From
        // heading 4000 to target 100 the difference -3900 wraps to 196, a small forward turn; an
        // error of 3000 becomes -1096.
        int d = WrapAngle(AngleOf(dx, dy) - m_heading);
        if (d > 2048) {
            d -= 4096;
        }
        int32_t limit = 0;
        const int32_t near = 8 << 16;
        if (dx > -near && dx < near && dy > -near && dy < near) {
            // Close to the slot it slows down and may turn up to a quarter circle a frame, which
            // keeps it from circling the slot.
            m_speed = std::max(m_speed - Param(P_OPTION_BRAKE), Param(P_OPTION_LOW_SPEED));
            limit = 1024;
        } else {
            m_speed = std::min(m_speed + Param(P_OPTION_ACCEL), Param(P_OPTION_TOP_SPEED));
            limit = Param(P_OPTION_TURN);
        }
        // The limit must not be negative, because std::clamp is undefined when its lower bound
        // exceeds the upper.
        d = std::clamp(d, -limit, limit);
        m_heading = WrapAngle(m_heading + d);
        m_x += static_cast<int32_t>((static_cast<int64_t>(CosFx(m_heading)) * m_speed) >> 16);
        m_y += static_cast<int32_t>((static_cast<int64_t>(SinFx(m_heading)) * m_speed) >> 16);
        const int32_t px = (slotX >> 16) - (m_x >> 16);
        const int32_t py = (slotY >> 16) - (m_y >> 16);
        // Within 3 whole pixels on both axes it counts as docked; the next update snaps it exactly
        // onto the slot.
        if (px > -4 && px < 4 && py > -4 && py < 4) {
            m_docked = m_bossCount;
        }
    }
    m_anim = StepLoop(m_anim, Param(P_OPTION_ANIM), 8 << 16);
    if (mOptionSet) {
        vlt::mMarkerHit |= mOptionSet->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void COption::Draw() {
    if (!mOptionSet) {
        return;
    }
    mOptionSet->Draw(m_anim >> 16, m_x, m_y);
    mOptionSet->DrawHitRect(m_x, m_y, 0x10000);
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSet.get(), 0xC000) {}

// Resetting m_frame starts the firing cycle, so minions that are to take turns must be held on the
// same frame.
void CMinion::Hold(int32_t slot, int32_t count) {
    m_timer = 14400;
    m_frame = 0;
    m_state = MS_TRIGGERED;
    m_holdSlot = slot;
    m_holdCount = count;
    m_angle = MarkerAngleFrom(m_x, m_y);
}

void CMinion::Release() {
    m_timer = 60;
    m_state = MS_TURN;
    m_holdSlot = 0;
}

void CMinion::Fire() {
    AddShot(std::make_unique<CMinionShot>(m_x, m_y, m_angle));
    // Earned by the shot alone, whatever the player's state.
    mAttackBits |= MINION_SHOT_BIT;
}

void CMinion::Animate() {
    ++m_frame;
    if (m_state == MS_TRIGGERED) {
        // The held minions fire in turn, one every hold period.
        const int64_t unit = Param(P_HOLD_PERIOD);
        const int64_t round = static_cast<int64_t>(m_holdCount) * unit;
        // With a period of 20 and three minions a round is 60 frames: slot 1 fires at frames 20
        // and 80, slot 2 at 40 and 100, slot 0 at 60. The zero test guards the division, and the
        // aim is taken anew for the shot.
        if (round != 0 && (m_frame - m_holdSlot * unit) % round == 0) {
            AddShot(std::make_unique<CRingShot>(m_x, m_y, MarkerAngleFrom(m_x, m_y)));
        }
    }
    m_cell = 1 - IfFacingRight(m_angle, 1);
}

void CMinion::DrawAndHitTest() {
    m_orbit = WrapAngle(m_orbit + Param(P_SATELLITE_SPIN));
    const int32_t radius = Param(P_SATELLITE_RADIUS);
    for (int j = 0; j < 3; ++j) {
        // A third of 4096 is 1365.33, so the last gap is one unit wider. The 16.16 cosine times a
        // radius in whole pixels is already 16.16 and needs no shift.
        const int a = WrapAngle(m_orbit + 1365 * j);
        m_satellite[j][0] = m_x + CosFx(a) * radius;
        m_satellite[j][1] = m_y + SinFx(a) * radius;
    }
    if (mMinionSet) {
        mMinionSet->Draw(m_cell, m_x, m_y);
    }
    if (mSatelliteSet) {
        for (const auto& s : m_satellite) {
            mSatelliteSet->Draw(m_cell, s[0], s[1]);
            vlt::mMarkerHit |= mSatelliteSet->HitMarker(s[0], s[1], 0x10000);
        }
    }
    if (mMinionSet) {
        vlt::mMarkerHit |= mMinionSet->HitMarkerCutting(m_x, m_y, 0x10000);
    }
}

// Reads the satellite positions left by DrawAndHitTest, which must therefore run first.
void CMinion::Draw() {
    if (mSatelliteSet) {
        for (const auto& s : m_satellite) {
            mSatelliteSet->DrawHitRect(s[0], s[1], 0x10000);
        }
    }
    CFieldMinion::Draw();
}

// ---- The minions' shots --------------------------------------------------------------------------------

namespace {
const ShotStyle kMinionShotStyle{&SHOT_CULL, true, false, true};
// This box reaches 8 pixels past the field where SHOT_CULL allows 16, so ring shots are dropped
// sooner. The style keeps its address, so it has to be a lasting object.
const ShotCullBox kRingCull{-8, -8, 647, 487};
const ShotStyle kRingShotStyle{&kRingCull, true, false, true};
} // namespace

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_MINION_SHOT_SPEED), mMinionShotSet.get(), kMinionShotStyle,
                   Param(P_MINION_SHOT_ANIM), 3) {}

CRingShot::CRingShot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_RING_SHOT_SPEED), mRingShotSet.get(), kRingShotStyle,
                   Param(P_RING_SHOT_ANIM), 4) {}

bool CRingShot::Update() {
    // Tested ahead of the base update, so an erased shot leaves its own chip and blast without
    // moving again.
    if (vlt::mEraseState != 0) {
        AddFront(std::make_unique<CScoreChip>(m_x, m_y, m_angle, m_speed), CHIP_LAYER);
        const int32_t step = SparkStep();
        AddFront(std::make_unique<CBlast16>(m_x, m_y, 0, 0, step, m_vx, m_vy), BLAST_LAYER);
        return false;
    }
    return CLoopingShot::Update();
}

} // namespace vt040
