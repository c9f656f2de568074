// Attacks 4 and 8: the tail's homing missiles with their trails of bullets, and the gliding and sweeping
// bars from the head.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "bosses/shot.h"
#include "bosses/vt140_attacks.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt140 {

namespace {

// The short-way difference from angle to target, -2047 .. 2048.
int TurnDelta(int target, int angle) {
    // Target 100 seen from angle 4000 gives 196, not -3900, so a turn goes across zero when that
    // is shorter.
    int d = WrapAngle(target - angle);
    if (d > 2048) {
        d -= 4096;
    }
    return d;
}

} // namespace

// ---- Attack 4 ------------------------------------------------------------------------------------------

bool CAttack4::Phase() {
    CBoss* snake = Snake();
    if (!snake) {
        return false;
    }
    if (!WaitAndAimTail(*snake, P_A4_WAIT)) {
        return true;
    }
    // WaitAndAimTail leaves the phase at 2 and ignores later ones, which frees 2 and 3 for the
    // hold and the launches.
    if (m_phase == 2) {
        // The tail holds its aim from here to the end.
        if (!At(Param(P_A4_HOLD))) {
            return true;
        }
        m_frame = 0;
        m_phase = 3;
    }
    const int32_t period = Param(P_A4_PERIOD);
    if (Every(period)) {
        // The heading is random and owes nothing to the tail's aim; the missile's constructor
        // adapts its speed and pull to how far off the marker it starts.
        const int32_t heading = static_cast<int32_t>(Random1(4096));
        AddUnitTask(std::make_unique<CHomingMissile>(m_x, m_y, heading), SHOT_LAYER, 0);
        if (vlt::mSoundManager) {
            vlt::mSoundManager->PlaySound(SE_MISSILE);
        }
    }
    // Four missiles with a period of 25 leave on frames 0, 25, 50 and 75, and the attack ends on
    // 75 after the last launch.
    if (m_frame == (int64_t{Param(P_A4_MISSILES)} - 1) * period) { // the last missile's frame, in 64 bits
        return EndWithTimer();
    }
    return true;
}

// ---- Homing missile ------------------------------------------------------------------------------------

CHomingMissile::CHomingMissile(int32_t x, int32_t y, int angle) : m_x(x), m_y(y), m_angle(angle) {
    // The marker is read only here. The missile homes on a point fixed at launch and does not
    // follow the marker afterwards.
    const int32_t dx = vlt::mMarkerX - (x >> 16), dy = vlt::mMarkerY - (y >> 16);
    const int a = AngleOf(dx, dy);
    const int d = std::abs(TurnDelta(a, angle));
    // 4225 is 65 squared, so the shift applies within 65 pixels and cuts an offset of 32 to 8, or
    // 64 to 16. Otherwise the target point could lie behind the missile.
    const int shift = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy < 4225 ? 2 : 0;
    int32_t offset = 32;
    // Headings more than 1280 units (112.5 degrees) off start fast with a weak pull and swing
    // wide; those between 768 (67.5 degrees) and that get the strongest pull, since the divisor
    // shrinks it in SubStep.
    if (d > 1280) {
        m_speed = Param(P_MISSILE_HIGH);
        m_divisor = 16;
    } else if (d > 768) {
        m_speed = Param(P_MISSILE_START);
        offset = 64;
        m_divisor = 4;
    } else {
        m_speed = Param(P_MISSILE_START);
        m_divisor = 8;
    }
    // A point offset pixels (a quarter of that near the marker) short of the marker on the line to it.
    m_targetX = static_cast<int32_t>((static_cast<int64_t>(vlt::mMarkerX) << 16) -
                                     ((static_cast<int64_t>(CosFx(a)) * offset) >> shift));
    m_targetY = static_cast<int32_t>((static_cast<int64_t>(vlt::mMarkerY) << 16) -
                                     ((static_cast<int64_t>(SinFx(a)) * offset) >> shift));
    SetVelocity(m_speed);
}

void CHomingMissile::SetVelocity(int32_t speed) {
    // Reads m_angle, so the heading has to be updated before this is called.
    m_vx = AlongX(m_angle, speed);
    m_vy = AlongY(m_angle, speed);
}

bool CHomingMissile::SubStep() {
    const int toTarget = AngleOf((m_targetX - m_x) >> 16, (m_targetY - m_y) >> 16);
    int d = TurnDelta(toTarget, m_angle);
    if (m_mode <= 1) {
        // Pulled onto the target until it has passed it.
        if (m_mode == 0 && std::abs(d) < 1024) {
            m_mode = 1;
        }
        if (m_mode == 1 && std::abs(d) > 1024) {
            m_mode = 2;
            m_count = 0;
        }
        // The pull adds a fraction of the speed toward the target: 4 pixels with a divisor of 8
        // adds half a pixel per sub-step.
        m_vx += static_cast<int32_t>(((static_cast<int64_t>(m_speed) * CosFx(toTarget)) >> 16) / m_divisor);
        m_vy += static_cast<int32_t>(((static_cast<int64_t>(m_speed) * SinFx(toTarget)) >> 16) / m_divisor);
        m_angle = AngleOf(m_vx, m_vy);
        const int64_t s =
            ((static_cast<int64_t>(m_vx) * m_vx) >> 16) + ((static_cast<int64_t>(m_vy) * m_vy) >> 16);
        // Dropping 8 bits before squaring matches the 16 fraction bits of s, which avoids a square
        // root: a speed of 3.0 is 0x300 here, and its square, 589824, is 9.0.
        const int64_t high = Param(P_MISSILE_HIGH) >> 8, low = Param(P_MISSILE_LOW) >> 8;
        if (s > high * high) {
            m_speed = Param(P_MISSILE_HIGH);
            SetVelocity(m_speed);
        }
        if (s < low * low) {
            m_speed = Param(P_MISSILE_LOW);
            SetVelocity(m_speed);
        }
        m_x += m_vx;
        m_y += m_vy;
        // A missile circling its target would never pass it; after 1000 sub-steps this pushes the
        // mode on until it cruises.
        if (m_count > 1000) {
            ++m_mode;
        }
    } else {
        // Cruising: faster, turning toward the target point by a little less each sub-step.
        m_speed = static_cast<int32_t>(
            std::min(int64_t{m_speed} + Param(P_MISSILE_ACCEL), int64_t{Param(P_MISSILE_HIGH)}));
        // After passing the target the count restarts, so the first 19 cruising sub-steps may turn
        // 12 units each and later ones 3. A missile forced on by the count above gets 3 from the
        // start.
        const int limit = m_count < 20 ? 12 : 3;
        m_angle = WrapAngle(m_angle + std::clamp(d, -limit, limit));
        SetVelocity(m_speed);
        m_x += m_vx;
        m_y += m_vy;
        // Only a cruising missile is culled, so one still homing may leave the box and come back.
        if (OutsideNarrowBox(m_x, m_y)) {
            return false;
        }
    }
    ++m_count;
    // One bullet per sub-step, so raising P_MISSILE_STEPS thickens the trail as well as speeding
    // up the flight.
    AddUnitTask(std::make_unique<CMissileTrailShot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    return true;
}

bool CHomingMissile::Update() {
    // Goes without a burst of its own; the bullets it has dropped each make theirs.
    if (vlt::mEraseState != 0) {
        return false;
    }
    const int64_t steps = gMissileStepBound.Hold(Param(P_MISSILE_STEPS), MISSILE_STEPS_MOST);
    for (int64_t i = 0; i < steps; ++i) {
        if (!SubStep()) {
            return false;
        }
    }
    return true;
}

// The bullet stays where it was dropped; the heading only picks its picture, once.
CMissileTrailShot::CMissileTrailShot(int32_t x, int32_t y, int angle)
    : m_x(x), m_y(y), m_angle(angle), m_cell(AngleToHalfDirection(angle, 6)) {}

bool CMissileTrailShot::Update() {
    if (vlt::mEraseState != 0) {
        SpawnEraseBurst(m_x, m_y, 3, ERASE_SPARK_8B);
        return false;
    }
    const int32_t step = Param(P_TRAIL_SIZE_STEP);
    switch (m_phase) {
    case 0: // the smallest size for 21 updates
        if (m_age == 20) {
            m_phase = 1;
        }
        break;
    case 1:
        m_size += step;
        if (m_size >= (TRAIL_SHOT_SIZES << 16)) {
            m_size = (TRAIL_SHOT_SIZES << 16) - 1;
            m_phase = 2;
            // The hit test below already counts this update, so a hold of 60 hurts for 60 updates,
            // this one included.
            m_age = 0;
        }
        break;
    case 2:
        if (m_age == Param(P_TRAIL_HOLD)) {
            m_phase = 3;
        }
        break;
    default:
        m_size -= step;
        if (m_size < 0) {
            return false;
        }
        break;
    }
    ++m_age;
    // Growing and shrinking bullets are not tested. The test uses set 0 whatever size is being
    // drawn, and Draw shows the rectangle of that same set.
    if (m_phase == 2 && gaTrailShotSets[0]) {
        vlt::mMarkerHit |= gaTrailShotSets[0]->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CMissileTrailShot::Draw() {
    const SpriteSet* set = gaTrailShotSets[std::clamp(m_size >> 16, 0, TRAIL_SHOT_SIZES - 1)].get();
    if (set) {
        set->Draw(m_cell, m_x, m_y);
    }
    if (m_phase == 2 && gaTrailShotSets[0]) {
        gaTrailShotSets[0]->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- Attack 8 ------------------------------------------------------------------------------------------

CAttack8::CAttack8(CBossFrame& boss, const AttackRow& row, int32_t x, int32_t y)
    : CSnakeAttack(boss, row, x, y), m_scale(Param(P_A8_SCALE_FROM)) {
    constexpr int32_t e[4] = {-12, -4, 4, 12};
    constexpr int32_t f[4] = {-120, -40, 40, 120};
    // The first four start left of the head and end beyond the right edge, the others the other way.
    const int32_t reach = std::max(x, (640 << 16) - x) + (144 << 16);
    // The rows fan out tenfold, from 12 pixels off the head's height to 120. With the head at x =
    // 200 the reach is 440 + 144 = 584, so the groups end at 784 and -384, both at least 144
    // pixels past their edge.
    for (int k = 0; k < 8; ++k) {
        const bool right = k < 4;
        m_from[k] = {x + (right ? -(16 << 16) : (16 << 16)), y + (e[k & 3] << 16)};
        m_to[k] = {right ? x + reach : x - reach, y + (f[k & 3] << 16)};
        m_cur[k] = m_from[k];
    }
}

bool CAttack8::Phase() {
    if (m_phase == 0) {
        if (!At(Param(P_A8_WAIT))) {
            return true;
        }
        m_phase = 1;
        m_frame = 0;
    }
    const int32_t glide = Param(P_A8_GLIDE); // not 0; below 0 the bars glide back and never start
    // Each position is worked out afresh from the frame number, so no rounding builds up and the
    // glide ends exactly on m_to. A distance of 600 with a glide of 60 stands at 150 on frame 15.
    for (int k = 0; k < 8; ++k) {
        const int64_t dx = (m_to[k].x - m_from[k].x) >> 16, dy = (m_to[k].y - m_from[k].y) >> 16;
        m_cur[k].x = m_from[k].x + static_cast<int32_t>((dx * m_frame / glide) << 16);
        m_cur[k].y = m_from[k].y + static_cast<int32_t>((dy * m_frame / glide) << 16);
    }
    const int64_t from = Param(P_A8_SCALE_FROM), to = Param(P_A8_SCALE_TO);
    m_scale = static_cast<int32_t>((to - from) * m_frame / glide + from);
    // The sweep bars take over on the frame the glide ends, and the return skips the drawing so
    // that both sets are not shown together.
    if (At(glide)) {
        for (int i = 0; i < 8; ++i) {
            AddUnitTask(std::make_unique<CSweepBar>(i), BLAST_LAYER, 0);
        }
        return EndWithTimer();
    }
    if (mBarSet) {
        for (int k = 0; k < 8; ++k) {
            mBarSet->DrawScaled(k / 4, m_cur[k].x, m_cur[k].y, m_scale);
        }
    }
    return true;
}

// ---- Sweep bar -----------------------------------------------------------------------------------------

CSweepBar::CSweepBar(int index) : m_index(index & 7) {
    // Even bars start at one side, odd at the other; 0, 3, 4 and 7 are of kind 0.
    constexpr int32_t kKind[8] = {0, 1, 1, 0, 0, 1, 1, 0};
    const bool odd = (m_index & 1) != 0;
    m_kind = kKind[m_index];
    m_x = Param(odd ? P_BAR_START_ODD : P_BAR_START_EVEN);
    // Row parameters must stay consecutive and in bar order. They are in whole pixels, while the
    // start columns already carry their fraction bits.
    m_y = Param(P_BAR_ROW_0 + m_index) << 16;
    const int32_t speed = Param(m_kind == 0 ? P_BAR_SPEED_0 : P_BAR_SPEED_1);
    m_vx = odd ? -speed : speed;
}

bool CSweepBar::Update() {
    if (vlt::mEraseState != 0) {
        // The chip flies on in the bar's direction at the bar's speed.
        AddUnitTask(std::make_unique<CScoreChip>(m_x, m_y, m_vx <= 0 ? 2048 : 0, m_vx <= 0 ? -m_vx : m_vx),
                    CHIP_LAYER, 1);
        const int32_t a = static_cast<int32_t>(Random2(16));
        const int32_t b = static_cast<int32_t>(Random2(16));
        AddUnitTask(std::make_unique<CBlast32>(m_x, m_y, 0, 0, (a + b + 15) << 10, m_vx, 0), BLAST_LAYER, 1);
        return false;
    }
    // Frames it has moved on its way to the screen: a bar of kind 1 moves once its wait is over.
    const int64_t approach = m_kind == 1 ? static_cast<int64_t>(m_age) - Param(P_BAR_WAIT_1) - 1 : m_age;
    // With a wait of 30, a bar of kind 1 first moves at age 31, which counts as approach 0.
    if (m_state == 0 && approach > BAR_APPROACH_LIMIT) {
        return false; // sent away from the screen: it would never come
    }
    auto onScreen = [this] { return m_x >= 0 && m_x <= (639 << 16); };
    // Tested only once a bar has been on screen, because it may start outside this margin.
    auto gone = [this] {
        return m_x < -(128 << 16) || m_x > (767 << 16) || m_y < -(128 << 16) || m_y > (607 << 16);
    };
    // Kind 1 waits off screen and then crosses without a stop; kind 0 comes in, rests where it
    // first touches the screen, and then crosses.
    if (m_kind == 1) {
        if (m_age > Param(P_BAR_WAIT_1)) {
            m_x += m_vx;
            if (m_state == 0 && onScreen()) {
                m_state = 1;
            } else if (m_state == 1 && gone()) {
                return false;
            }
        }
    } else if (m_state == 0) {
        m_x += m_vx;
        if (onScreen()) {
            m_state = 1;
            // The increment below makes the age 1 at the first resting test, so P_BAR_REST_0 has
            // to be at least 1.
            m_age = 0;
        }
    } else if (m_state == 1) {
        if (m_age == Param(P_BAR_REST_0)) {
            m_state = 2;
            m_age = 0;
        }
    } else {
        m_x += m_vx;
        if (gone()) {
            return false;
        }
    }
    ++m_age;
    // It hurts wherever it stands, waiting and resting too.
    if (mBarSet) {
        vlt::mMarkerHit |= mBarSet->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CSweepBar::Draw() {
    if (mBarSet) {
        // The cell follows the start side, and with it the direction of travel.
        mBarSet->Draw(m_index & 1, m_x, m_y);
        mBarSet->DrawHitRect(m_x, m_y, 0x10000);
    }
}

} // namespace vt140
