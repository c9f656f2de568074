// vt100's attacks of bits 0x01, 0x02 and 0x04: pictures that the attack turns as it runs (the wings and
// the arms), the fans of bit 0x01, the start of the drop pool and the arms' fading trails and ball shots.
#include <algorithm>
#include <cstring>
#include <memory>

#include "bosses/vt100_attacks.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/surface_lock.h"
#include "runtime/trig.h"

namespace vt100 {

namespace {

// (s * v) >> 16 in 64 bits.
int32_t Scaled(int32_t s, int64_t v) {
    // Both factors are 16.16, so the product carries 32 fraction bits and the shift brings it back
    // to 16.16: s = 0x8000 and v = 104 << 16 give 52 << 16.
    return static_cast<int32_t>((s * v) >> 16);
}

// An angle turned by any step, wrapped.
int TurnedBy(int angle, int64_t step) {
    // The mask also brings a negative sum into 0 to 4095: 100 turned by -200 becomes 3996.
    return static_cast<int>((angle + step) & 0xFFF);
}

// Drawing goes into plane p until the second call.
void SwapIntoPlane(int p) {
    // Calls come in pairs around the drawing, the second swap undoing the first. A return between
    // the two would leave later drawing on the plane.
    if (mPlanes[p]) {
        mPlanes[p]->SwapWithSecondary();
    }
}

} // namespace

// Eight pixels at a time: each byte steps as FadeStep says, with no carry from one byte into the next (a
// byte with bit 4 clear is at most 0xEF, and the low seven bits add apart from the eighth).
void FadeRow(uint8_t* row, int32_t count) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        uint64_t w;
        // The copy lets the row start at any address, and as no byte affects another, the byte
        // order of the machine does not matter.
        std::memcpy(&w, row + x, sizeof w);
        // 0xFF in each byte whose bit 4 is set, 0 in the others; these bytes pass through
        // unchanged below.
        const uint64_t keep = ((w >> 4) & kOnes) * 0xFF;
        const uint64_t up = ((w & (kOnes * 0x7F)) + kOnes) ^ (w & (kOnes * 0x80));
        // A byte whose bit 3 is set after the count gets its low five bits filled: 0xE7 counts to
        // 0xE8 and becomes 0xFF, while 0xE2 just becomes 0xE3.
        const uint64_t faded = up | (((up >> 3) & kOnes) * 0x1F);
        w = (w & keep) | (faded & ~keep);
        std::memcpy(row + x, &w, sizeof w);
    }
    for (; x < count; ++x) {
        row[x] = FadeStep(row[x]);
    }
}

// The rule for one pixel, which FadeRow must match bit for bit. From 0xE0 seven steps lead to 0xE7
// and the eighth to 0xFF, where bit 4 stops the fade. The top three bits stay as they were on this
// path, so 0x07 ends at 0x1F instead.
uint8_t FadeStep(uint8_t b) {
    if (b & 0x10) {
        return b;
    }
    ++b;
    return (b & 0x08) ? static_cast<uint8_t>(b | 0x1F) : b;
}

// ---- Bit 0x01 ------------------------------------------------------------------------------------------

CAttack1::CAttack1(CBossFrame& boss, const AttackRow& row) : CPhasedAttack(boss, row) {}

// Turns the source picture to the wing's present angle, into cell 0 of the drawn set, with its
// mirror in cell 1. DrawWings places these cells by the same angle, so the angle has to be set
// before this call.
void CAttack1::RemakeWing(int k) const {
    static constexpr int kSizes[3] = {144, 240, 176};
    const SpriteSet* src = mWingSrcSets[k].get();
    SpriteSet* dst = mWingSets[k].get();
    if (!src || !dst) {
        return;
    }
    src->FitRotated(*dst, m_wingAngle[k], kSizes[k], kSizes[k]);
    src->RotateCellMirrored(1, *dst, 0, 1, m_wingAngle[k]);
}

// Steps through wait, opening, pause, fans, second pause and blinking. The wings are drawn after
// the switch, so every phase that does not end the attack shares one draw.
bool CAttack1::Phase() {
    switch (m_phase) {
    case 0:
        if (At(Param(P_A1_WAIT))) {
            NextPhase();
            m_visible = 1;
        }
        break;
    case 1: {
        const int32_t f = m_frame;
        const int32_t open = Param(P_A1_OPEN);
        // In 64 bits: an opening of any length turns the wings by its share of their turn.
        m_wingAngle[0] = WrapAngle(static_cast<int>(1024 - int64_t{1365} * f / open));
        m_wingAngle[1] = WrapAngle(static_cast<int>(1024 - int64_t{682} * f / open));
        m_wingAngle[2] = WrapAngle(static_cast<int>(1024 - int64_t{455} * f / open));
        // The wings grow as they turn, in 16.16: halfway through the opening m_scale is 0x8000 and
        // wing 0 stands at 1024 - 682 = 342.
        m_scale = static_cast<int32_t>((static_cast<int64_t>(f) << 16) / open);
        // One picture is turned per frame to spread the cost, so a picture can lag its angle by up
        // to two frames while the wings open.
        RemakeWing(f % 3);
        if (At(open)) {
            NextPhase();
            // The last angles hold for the rest of the attack, so all three pictures are brought
            // up to them here; otherwise two would stay a frame or two behind.
            for (int k = 0; k < 3; ++k) {
                RemakeWing(k);
            }
        }
        break;
    }
    case 2:
        if (At(Param(P_A1_PAUSE))) {
            NextPhase();
            // The aim is taken once, as the pause ends; the fans keep to it even if the marker
            // moves afterwards.
            m_aim = MarkerAngleFrom(m_x, m_y);
        }
        break;
    case 3:
        if (m_frame % 2 == 1) {
            // Two fans 720 steps either side of the aim, closing in by 64 every second frame.
            const int32_t h = (m_frame / 2) * 64;
            // The loop variable holds a field index, not a speed; Param turns it into one. Each
            // odd frame thus adds six shots. On frame 1 they leave 720 steps off the aim, on frame
            // 23 only 16, and from frame 25 the two sides have crossed.
            for (int speed : {P_A1_SPEED0, P_A1_SPEED1, P_A1_SPEED2}) {
                AddShot(std::make_unique<CAttack1Shot>(m_x, m_y, WrapAngle(m_aim - h + 720), Param(speed)));
                AddShot(std::make_unique<CAttack1Shot>(m_x, m_y, WrapAngle(m_aim + h - 720), Param(speed)));
            }
        }
        if (At(Param(P_A1_FANS_END))) {
            NextPhase();
        }
        break;
    case 4:
        if (At(Param(P_A1_PAUSE_AFTER))) {
            NextPhase();
        }
        break;
    default:
        // Bit 2 of the frame count shows the wings for four frames and hides them for four.
        m_visible = m_frame & 4;
        if (At(Param(P_A1_BLINK))) {
            // The row of this attack names no end timer field, so the one-frame timer is given
            // here.
            return EndWithTimer(1, m_row.mEarnBit);
        }
        break;
    }
    DrawWings();
    return true;
}

// Turns the offsets u and v by the wing's angle and scales them, all in 16.16. At full scale and
// angle 0, wing 0 stands 34 + 67 = 101 pixels right and 7 above the centre; at 1024, a quarter
// turn, it stands 7 right and 101 below.
void CAttack1::DrawWings() const {
    if (m_visible == 0 || m_scale == 0) {
        return;
    }
    // Each picture stands (34 + u, -v) from the centre turned by its angle; its mirror stands mirrored.
    static constexpr int kOrder[3] = {0, 2, 1};
    static constexpr int32_t kU[3] = {67, 119, 83};
    static constexpr int32_t kV[3] = {7, 22, 7};
    const int32_t s = m_scale;
    for (int k : kOrder) {
        const SpriteSet* set = mWingSets[k].get();
        if (!set) {
            continue;
        }
        const int64_t cs = CosFx(m_wingAngle[k]);
        const int64_t sn = SinFx(m_wingAngle[k]);
        const int32_t a = Scaled(s, 34 * cs);
        const int32_t b = Scaled(s, 34 * sn);
        const int32_t c = Scaled(s, kU[k] * cs + kV[k] * sn);
        const int32_t e = Scaled(s, kU[k] * sn - kV[k] * cs);
        set->DrawScaled(0, m_x + c + a, m_y + e + b, s);
        // The mirror negates only the x offsets; both pictures share one height.
        set->DrawScaled(1, m_x - c - a, m_y + e + b, s);
    }
}

CAttack1Shot::CAttack1Shot(int32_t x, int32_t y, int32_t angle, int32_t speed)
    : CShotBase(x, y, angle, speed, mShot1Set.get(), MOVE_FIRST_STYLE) {}

// ---- Bit 0x02 ------------------------------------------------------------------------------------------

CAttack2::CAttack2(CBossFrame& boss, const AttackRow& row) : CPhasedAttack(boss, row) {}

// All four pairs are turned from the same source cell, each at its own angle into its own set.
void CAttack2::RemakeWing(int k) const {
    SpriteSet* dst = mWing2Sets[k].get();
    if (!mWing2SrcSet || !dst) {
        return;
    }
    mWing2SrcSet->FitRotated(*dst, m_wingAngle[k], 208, 208);
    mWing2SrcSet->RotateCellMirrored(0, *dst, 0, 1, m_wingAngle[k]);
}

bool CAttack2::Phase() {
    switch (m_phase) {
    case 0:
        if (At(Param(P_A2_WAIT))) {
            NextPhase();
            m_visible = 1;
        }
        break;
    case 1: {
        // The turn of each pair in angle steps, and its final size in percent. Starting together
        // at 1024, the pairs end at -398, 0, 399 and 797, about 399 apart, with scales of 65536,
        // 58982, 52428 and 45875.
        static constexpr int32_t kTurn[4] = {1422, 1024, 625, 227};
        static constexpr int32_t kSize[4] = {100, 90, 80, 70};
        const int32_t f = m_frame;
        const int32_t open = Param(P_A2_OPEN);
        for (int k = 0; k < 4; ++k) {
            m_wingAngle[k] = WrapAngle(static_cast<int>(1024 - int64_t{f} * kTurn[k] / open));
            m_wingScale[k] = static_cast<int32_t>(int64_t{f} * kSize[k] * 65536 / (int64_t{open} * 100));
        }
        // Each pair's picture is renewed every fourth frame; the loop below makes the four match
        // their final angles.
        RemakeWing(f % 4);
        if (At(open)) {
            NextPhase();
            for (int k = 0; k < 4; ++k) {
                RemakeWing(k);
            }
        }
        break;
    }
    case 2:
        if (At(Param(P_A2_PAUSE))) {
            NextPhase();
            // A pool enters itself in mPool when it is made, and Rearm takes it out again. One
            // pool is therefore re-armed at most once, and the attack after that adds a new one.
            if (mPool) {
                mPool->Rearm(m_x, m_y);
            } else if (vlt::mTaskList) {
                // A refused pool is deleted, and its destructor leaves the register empty.
                AddTask<CAttack2Pool>(vlt::mTaskList, {SHOT_LAYER, 0, 0}, m_x, m_y);
            }
        }
        break;
    case 3:
        // This wait and the next only pass time with the wings in view; the pool is a task of its
        // own and moves its drops meanwhile.
        if (At(Param(P_A2_WAIT_POOL))) {
            NextPhase();
        }
        break;
    case 4:
        if (At(Param(P_A2_WAIT_MORE))) {
            NextPhase();
        }
        break;
    default:
        m_visible = m_frame & 4;
        if (At(Param(P_A2_BLINK))) {
            return EndWithTimer(1, m_row.mEarnBit);
        }
        break;
    }
    DrawWings();
    return true;
}

void CAttack2::DrawWings() const {
    // Pair 0 has the largest share of the scale, so when its scale is 0 the others are 0 too.
    if (m_visible == 0 || m_wingScale[0] == 0) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const SpriteSet* set = mWing2Sets[k].get();
        if (!set) {
            continue;
        }
        const int32_t s = m_wingScale[k];
        // The distance shrinks with the pair's own scale: pair 1 at angle 0 and 90 percent stands
        // about 124 pixels out.
        const int32_t dx = Scaled(s, 138 * static_cast<int64_t>(CosFx(m_wingAngle[k])));
        const int32_t dy = Scaled(s, 138 * static_cast<int64_t>(SinFx(m_wingAngle[k])));
        set->DrawScaled(0, m_x + dx, m_y + dy, s);
        set->DrawScaled(1, m_x - dx, m_y + dy, s);
    }
}

// ---- Bit 0x04 ------------------------------------------------------------------------------------------

namespace {

bool IsEmpty(const RECT& r) {
    // Only left marks a rectangle as empty; the other three fields then mean nothing.
    return r.left == EMPTY_MARK;
}

constexpr RECT kEmptyRect{EMPTY_MARK, 0, 0, 0};
// The point of the canvas that stands for the boss's centre, in both x and y.
constexpr int32_t kCanvasCentre = 256;

// One fade step of plane 6 inside r: every pixel with bit 4 clear counts up, and once its bit 3 is set it
// becomes 255 (or stays above the ramp). The rectangle is kept inside the plane.
void FadeCanvas(RECT r) {
    CPlane* plane = mPlanes[PLANE_6].get();
    CSurface* surface = plane ? plane->GetSurface() : nullptr;
    if (!surface) {
        return;
    }
    // The sides are widened to multiples of four before they are clipped: 5 to 18 becomes 4 to 20.
    // The rectangle came by value, so the caller's copy keeps its size.
    r.left = std::max<int32_t>(r.left & ~3, 0);
    r.right = std::min<int32_t>((r.right + 3) & ~3, surface->Width());
    r.top = std::max<int32_t>(r.top, 0);
    r.bottom = std::min<int32_t>(r.bottom, surface->Height());
    if (r.left >= r.right || r.top >= r.bottom) {
        return;
    }
    uint8_t* bits = nullptr;
    int pitch = 0;
    // When the lock fails, this fade step is simply skipped.
    if (SurfaceLock(surface, &bits, &pitch, nullptr, 0) != 0) {
        return;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        FadeRow(bits + static_cast<ptrdiff_t>(y) * pitch + r.left, r.right - r.left);
    }
    SurfaceUnlock(surface, nullptr);
}

// Grows r to cover add as well. Empty rectangles are sorted out first, because the mark in left
// would otherwise enter the minimum as a coordinate.
void UniteInto(RECT& r, const RECT& add) {
    if (IsEmpty(add)) {
        return;
    }
    if (IsEmpty(r)) {
        r = add;
        return;
    }
    r.left = std::min(r.left, add.left);
    r.top = std::min(r.top, add.top);
    r.right = std::max(r.right, add.right);
    r.bottom = std::max(r.bottom, add.bottom);
}

} // namespace

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row) : CPhasedAttack(boss, row) {
    for (int k = 0; k < ARMS; ++k) {
        // The arms stand a third of a turn apart: -1024, 341 and 1706 before wrapping.
        m_armAngle[k] = WrapAngle(k * 4096 / 3 - 1024);
    }
    for (int k = 0; k < ARMS; ++k) {
        std::fill(std::begin(m_trail[k]), std::end(m_trail[k]), kEmptyRect);
        m_trailHead[k] = 0;
        // The arms start a turn step apart so that they need not all stamp on one frame. With a
        // stamp distance of 64 and a turn of 16, the timers start at 64, 48 and 32, and arms 0, 1
        // and 2 first stamp on their fourth, third and second step.
        m_stampTimer[k] = int64_t{Param(P_A4_STAMP)} - int64_t{Param(P_A4_ARM_TURN)} * k;
        // The sets outlive the attack, so a view left by an earlier one is emptied before DrawArms
        // can show it.
        if (mTrailSets[k]) {
            mTrailSets[k]->SetCell(0, EMPTY_MARK, 0, 0, 0);
        }
    }
    // The canvas starts clear.
    if (vlt::mRenderer && mPlanes[PLANE_6]) {
        SwapIntoPlane(PLANE_6);
        vlt::mRenderer->FillRect(nullptr, 255);
        SwapIntoPlane(PLANE_6);
    }
}

void CAttack4::MakeArm(int k) const {
    SpriteSet* dst = mArmSets[k].get();
    if (!mArmSrcSet || !dst) {
        return;
    }
    mArmSrcSet->FitRotated(*dst, m_armAngle[k], 144, 144);
    mArmSrcSet->RotateCell(0, *dst, 0, m_armAngle[k]);
}

bool CAttack4::Phase() {
    POINT offset[ARMS]{};
    const int32_t f = m_frame;
    switch (m_phase) {
    case 0:
        // Frames 1 to 3 turn one arm's picture each.
        if (f >= 1 && f <= ARMS) {
            MakeArm(f - 1);
        }
        if (At(Param(P_A4_WAIT))) {
            NextPhase();
        }
        break;
    case 1:
        m_scale = static_cast<int32_t>((static_cast<int64_t>(f) << 16) / Param(P_A4_GROW));
        for (int k = 0; k < ARMS; ++k) {
            offset[k] = {Scaled(m_scale, 104 * static_cast<int64_t>(CosFx(m_armAngle[k]))),
                         Scaled(m_scale, 104 * static_cast<int64_t>(SinFx(m_armAngle[k])))};
        }
        if (At(Param(P_A4_GROW))) {
            NextPhase();
        }
        break;
    case 2: {
        for (int k = 0; k < ARMS; ++k) {
            // The step is widened before it is negated, so that even the lowest 32-bit value has a
            // negative.
            m_armAngle[k] = TurnedBy(m_armAngle[k], -static_cast<int64_t>(Param(P_A4_ARM_TURN)));
            offset[k] = {104 * CosFx(m_armAngle[k]), 104 * SinFx(m_armAngle[k])};
        }
        // With a period of 8, frames 0, 1 and 2 remake arms 0, 1 and 2 and the next five remake
        // none. The period has to be at least 3 for every arm to get its turn.
        const int32_t j = Remainder(f, Param(P_A4_REMAKE));
        if (j < ARMS) {
            MakeArm(j);
        }
        for (int k = 0; k < ARMS; ++k) {
            TrailStep(k, true, offset[k]);
        }
        if (Remainder(f, Param(P_A4_SHOT_PERIOD)) == 1 && vlt::mTaskList) {
            AddTask<CAttack4Shot>(vlt::mTaskList, {SHOT_LAYER, 1, 0}, m_x, m_y);
        }
        if (At(Param(P_A4_TURN_FRAMES))) {
            NextPhase();
        }
        break;
    }
    default:
        // The arms are gone and the trails fade out. The first arm whose trail has run empty ends
        // the attack for all three, without another draw.
        for (int k = 0; k < ARMS; ++k) {
            if (!TrailStep(k, false, offset[k])) {
                return EndWithTimer(1, m_row.mEarnBit);
            }
        }
        break;
    }
    DrawArms(offset);
    return true;
}

// Runs once per arm and frame, but works only when the arm has turned far enough for a new stamp.
// It then moves the ring on by one entry, stamps the arm or enters an empty rectangle, resets the
// view and fades the canvas once. False means that the trail has run out.
bool CAttack4::TrailStep(int k, bool stamping, const POINT& offset) {
    int64_t& timer = m_stampTimer[k];
    timer = std::clamp<int64_t>(timer - Param(P_A4_ARM_TURN), -STAMP_TIMER_HOLD, STAMP_TIMER_HOLD);
    if (timer > 0) {
        return true;
    }
    // Adding the distance instead of setting it keeps the overshoot, so the average spacing stays
    // right. A call stamps at most once, however far below 0 the timer is.
    timer = std::clamp<int64_t>(timer + Param(P_A4_STAMP), -STAMP_TIMER_HOLD, STAMP_TIMER_HOLD);
    // The mask wraps the ring index, which needs TRAIL_ENTRIES to be a power of two. The entry
    // overwritten here is the oldest one.
    m_trailHead[k] = (m_trailHead[k] + 1) & (TRAIL_ENTRIES - 1);
    RECT& entry = m_trail[k][m_trailHead[k]];
    const SpriteSet* arm = mArmSets[k].get();
    if (stamping && arm) {
        SwapIntoPlane(PLANE_6);
        arm->Draw(0, offset.x + (kCanvasCentre << 16), offset.y + (kCanvasCentre << 16));
        SwapIntoPlane(PLANE_6);
        const RECT& d = arm->DrawRect();
        // The stamp's place in whole canvas pixels. With d.left = -72, d.right = 72 and the arm
        // 104 pixels to the right, it runs from 288 to 432.
        entry.left = d.left + kCanvasCentre + (offset.x >> 16);
        entry.top = d.top + kCanvasCentre + (offset.y >> 16);
        entry.right = entry.left + 2 * d.right;
        entry.bottom = entry.top + 2 * d.bottom;
    } else {
        entry = kEmptyRect;
    }
    // The view covers the seven newest stamps.
    RECT r = kEmptyRect;
    for (int back = 0; back < TRAIL_ENTRIES - 1; ++back) {
        UniteInto(r, m_trail[k][(m_trailHead[k] - back) & (TRAIL_ENTRIES - 1)]);
    }
    if (SpriteSet* view = mTrailSets[k].get()) {
        if (IsEmpty(r)) {
            view->SetCell(0, EMPTY_MARK, 0, 0, 0);
        } else {
            view->SetCell(0, r.left, r.top, r.right - r.left, r.bottom - r.top);
            // The hot spot puts the canvas centre on the point where the view is drawn, which
            // DrawArms makes the boss's. A view starting at 288 gets -32 and so begins 32 pixels
            // right of the boss.
            view->SetHotSpot(kCanvasCentre - r.left, kCanvasCentre - r.top);
        }
    }
    // The fade also reaches the oldest stamp.
    const RECT& oldest = m_trail[k][(m_trailHead[k] + 1) & (TRAIL_ENTRIES - 1)];
    // A stamp is faded on the step that makes it and on each of the seven after it. These eight
    // steps take a pixel of 0xE0 to 255 before its entry is overwritten and its area is no longer
    // visited.
    UniteInto(r, oldest);
    // With stamping over, each step enters an empty rectangle, so an empty oldest entry comes up
    // once a full ring has been replaced.
    if (!stamping && IsEmpty(oldest)) {
        return false;
    }
    if (!IsEmpty(r)) {
        FadeCanvas(r);
    }
    return true;
}

// The trails of all arms go first, so that no trail covers an arm. In phase 2 m_scale still holds
// the last value of the growth.
void CAttack4::DrawArms(const POINT (&offset)[ARMS]) const {
    if (m_phase >= 2) {
        for (int k = 0; k < ARMS; ++k) {
            const SpriteSet* view = mTrailSets[k].get();
            if (view && view->Cell(0).left != EMPTY_MARK) {
                view->Draw(0, m_x, m_y);
            }
        }
    }
    if ((m_phase == 1 || m_phase == 2) && m_scale != 0) {
        for (int k = 0; k < ARMS; ++k) {
            if (const SpriteSet* arm = mArmSets[k].get()) {
                arm->DrawScaled(0, m_x + offset[k].x, m_y + offset[k].y, m_scale);
            }
        }
    }
}

// ---- The ball shot -------------------------------------------------------------------------------------

CAttack4Shot::CAttack4Shot(int32_t x, int32_t y) : m_x(x), m_y(y) {
    m_angle = static_cast<int32_t>(Random1(4096));
    const int32_t speed = Param(P_A4_SHOT_SPEED);
    m_vx = static_cast<int32_t>((static_cast<int64_t>(CosFx(m_angle)) * speed) >> 16);
    m_vy = static_cast<int32_t>((static_cast<int64_t>(SinFx(m_angle)) * speed) >> 16);
    m_spin = WrapAngle(-1024);
}

int32_t CAttack4Shot::SpinOf(int k) const {
    return WrapAngle(m_spin + 1365 * k);
}

// r is in whole pixels; times the 16.16 cosine or sine it gives a 16.16 offset from the shot's
// centre.
POINT CAttack4Shot::Ball(int k, int32_t r) const {
    const int32_t s = SpinOf(k);
    return {m_x + CosFx(s) * r, m_y + SinFx(s) * r};
}

int CAttack4Shot::BallCell(int k) const {
    // The mask keeps the index within the 32 cells of the ball sets.
    return AngleToDirection(SpinOf(k), 6) & 31;
}

// The shot first stands still while its three balls move outwards, and hits nothing. Once grown it
// flies, spins and is tested against the marker.
bool CAttack4Shot::Update() {
    const int32_t speed = Param(P_A4_SHOT_SPEED);
    const int32_t radius = Param(P_A4_BALL_RADIUS);
    if (m_grown == 0) {
        ++m_frame;
        // With a radius of 40 and a growth of 20 frames, the balls stand 10 pixels out on frame 5
        // and at the full 40 on frame 20.
        m_radius = static_cast<int32_t>(static_cast<int64_t>(radius) * m_frame / Param(P_A4_BALL_GROW));
        if (m_frame == Param(P_A4_BALL_GROW)) {
            m_grown = 1;
        }
        if (vlt::mEraseState != 0) {
            SpawnShotChip(m_x, m_y, m_angle, speed, true);
            return false;
        }
        return true;
    }
    m_x += m_vx;
    m_y += m_vy;
    // The field with a border of 64 pixels. This comes before the erase test, so a shot that has
    // left goes without a chip or blasts.
    if (m_x < -(64 << 16) || m_x > (703 << 16) || m_y < -(64 << 16) || m_y > (543 << 16)) {
        return false;
    }
    if (vlt::mEraseState != 0) {
        if (vlt::mTaskList) {
            AddTask<CScoreChip>(vlt::mTaskList, {CHIP_LAYER, 1, 0}, m_x, m_y, m_angle, speed);
            for (int k = 0; k < 3; ++k) {
                const POINT at = Ball(k, radius);
                const auto a = static_cast<int32_t>(Random2(16));
                const auto b = static_cast<int32_t>(Random2(16));
                AddTask<CBlast16>(vlt::mTaskList, {BLAST_LAYER, 1, 0}, at.x, at.y, 0, 0, (a + b + 15) << 10,
                                  VEL_AUTO, VEL_AUTO);
            }
        }
        return false;
    }
    // The spin moves on before the hit test, so the test uses the same ball places and cells that
    // Draw shows afterwards.
    m_spin = WrapAngle(m_spin + Param(P_A4_SPIN));
    if (mBallMaskSet) {
        for (int k = 0; k < 3; ++k) {
            const POINT at = Ball(k, radius);
            // The result is added to the flag, so a miss does not wipe out a hit found by another
            // shot.
            vlt::mMarkerHit |= mBallMaskSet->HitMarkerMask(BallCell(k), at.x, at.y);
        }
    }
    return true;
}

void CAttack4Shot::Draw() {
    if (m_radius == 0 || !mBallSet) {
        return;
    }
    if (m_grown == 0) {
        // A radius of 0 keeps m_radius at 0, so the divisor here is never 0.
        const auto scale =
            static_cast<int32_t>((static_cast<int64_t>(m_radius) << 16) / Param(P_A4_BALL_RADIUS));
        for (int k = 0; k < 3; ++k) {
            // While growing, the balls gain size along with their distance: at half the radius
            // they are drawn at half scale.
            const POINT at = Ball(k, m_radius);
            mBallSet->DrawScaled(BallCell(k), at.x, at.y, scale);
        }
        return;
    }
    for (int k = 0; k < 3; ++k) {
        const POINT at = Ball(k, Param(P_A4_BALL_RADIUS));
        mBallSet->Draw(BallCell(k), at.x, at.y);
        mBallSet->DrawHitRect(at.x, at.y, 0x10000);
    }
}

} // namespace vt100
