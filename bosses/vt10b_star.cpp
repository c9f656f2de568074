// Attacks 0x04 (the afterimage star) and 0x08 (missiles) and what they fire.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "bosses/vt10b_attacks.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/surface_lock.h"
#include "runtime/trig.h"

namespace vt10b {

namespace {

constexpr int MOTE_LAYER = 4;
constexpr int PUFF_LAYER = 6;
constexpr int32_t DART_SPEED_UP = 5072; // about 0.077 pixel per frame more each frame

const ShotStyle kSplinterStyle{&SHOT_CULL, true, false, true};

// Hands out plane 5 while mPlanes keeps ownership. The pointer can be null, so callers test it
// before use.
CPlane* Canvas() {
    return mPlanes[PLANE_5].get();
}

} // namespace

// ---- 0x04: the afterimage star ------------------------------------------------------------------------

uint32_t FadeGroup(uint32_t v) {
    // Four pixels already at 255 skip the arithmetic, which would return them unchanged anyway.
    if (v == 0xFFFFFFFFu) {
        return v;
    }
    // Adds 1 to each byte from 0xEF to 0xFE and leaves 0xFF alone, so pixels climb to 255 and stop
    // there. For 0xFFFFFFF0 the difference is 0xF0101001, the inverted mask leaves 0x10, and the
    // shift gives 1, hence 0xFFFFFFF1. Each byte's test counts on the carry out of the byte below,
    // so the group should hold no byte under 0xEF.
    return v + (~((v - 0x0FEFEFEFu) | 0xEFEFEFEFu) >> 4);
}

void FadeCanvas(CPlane* canvas, const RECT& rect) {
    CSurface* surface = canvas ? canvas->GetSurface() : nullptr;
    if (IsEmptyRect(rect) || !surface) {
        return;
    }
    uint8_t* bits = nullptr;
    int pitch = 0;
    // A failed lock leaves the pixels alone and returns before the unlock, which belongs to a
    // successful lock only.
    if (SurfaceLock(surface, &bits, &pitch, nullptr, 0) != 0) {
        return;
    }
    // Only what lies on the canvas, in whole groups of four.
    const int top = std::max<int>(rect.top, 0);
    const int bottom = std::min<int>(rect.bottom, surface->Height());
    // Both edges round down to a group: columns 5 up to 18 become groups 1 to 3, which are pixels
    // 4 to 15.
    const int first = std::max<int>(rect.left / 4, 0);
    const int last = std::min<int>(rect.right / 4, surface->Width() / 4);
    for (int row = top; row < bottom; ++row) {
        uint8_t* line = bits + static_cast<ptrdiff_t>(row) * pitch;
        for (int g = first; g < last; ++g) {
            uint8_t* p = line + 4 * g;
            // Assembled byte by byte with the first pixel lowest, so the result depends on neither
            // the machine's byte order nor the alignment of the row.
            const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
            const uint32_t faded = FadeGroup(v);
            for (int i = 0; i < 4; ++i) {
                p[i] = static_cast<uint8_t>(faded >> (8 * i));
            }
        }
    }
    SurfaceUnlock(surface, nullptr);
}

// Empty slots are skipped, because their coordinates would otherwise stretch the union. With every
// slot empty the result is EMPTY_RECT, which Capture reports as the end of that member's trail.
RECT UnionOfTrail(const RECT (&slots)[TRAIL_SLOTS]) {
    RECT u = EMPTY_RECT;
    for (const RECT& r : slots) {
        if (IsEmptyRect(r)) {
            continue;
        }
        if (IsEmptyRect(u)) {
            u = r;
        } else {
            u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                 std::max(u.bottom, r.bottom)};
        }
    }
    return u;
}

// Clips to the canvas, and turns a rectangle lying wholly outside it into EMPTY_RECT instead of
// one with crossed edges.
RECT OnCanvas(const RECT& r) {
    const CPlane* canvas = Canvas();
    if (IsEmptyRect(r) || !canvas) {
        return EMPTY_RECT;
    }
    const RECT c{std::max<int>(r.left, 0), std::max<int>(r.top, 0), std::min<int>(r.right, canvas->Width()),
                 std::min<int>(r.bottom, canvas->Height())};
    return c.left < c.right && c.top < c.bottom ? c : EMPTY_RECT;
}

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row) : CUnitAttack(boss, row) {
    for (int k = 0; k < STAR_MEMBERS; ++k) {
        // A turn has 4096 steps. The members stand a fifth of a turn apart, the first a quarter
        // turn back: k = 0 gives -1024, straight up on a screen whose y grows downward, and k = 1
        // gives 819 - 1024 = -205.
        m_memberAngle[k] = WrapAngle((k * 4096) / 5 - 1024);
        std::fill(std::begin(m_trailRect[k]), std::end(m_trailRect[k]), EMPTY_RECT);
        if (mTrailSprites[k]) {
            // The trail sets are unit globals that outlive this object, so a cell cut by an
            // earlier run has to be emptied before DrawStar looks at it.
            mTrailSprites[k]->SetCell(0, VEL_AUTO, 0, 0, 0);
            mTrailSprites[k]->SetHotSpot(0, 0);
        }
    }
    // The canvas starts clear.
    if (CPlane* canvas = Canvas(); canvas && vlt::mRenderer) {
        // The fill must stand between the two swaps to land on the canvas, and the second swap
        // undoes the first. 255 is also the value at which FadeGroup stops.
        canvas->SwapWithSecondary();
        const RECT whole{0, 0, canvas->Width(), canvas->Height()};
        vlt::mRenderer->FillRect(&whole, 255);
        canvas->SwapWithSecondary();
    }
}

void CAttack4::SetOffsets(int32_t radius) {
    for (int k = 0; k < STAR_MEMBERS; ++k) {
        // The cosine and sine are 16.16 and the radius is in whole pixels, so the products are
        // 16.16 offsets without a shift.
        m_offset[k] = {CosFx(m_memberAngle[k]) * radius, SinFx(m_memberAngle[k]) * radius};
    }
    m_haveOffsets = true;
}

// Runs one frame of the attack: prepare the pictures, unfold, stand, spin while firing, then spin
// while the trails die out. Returning false ends the attack, which happens when Spin finds a trail
// with no slot left.
bool CAttack4::Phase() {
    // Phase 0 computes no offsets. While this stays false DrawStar leaves out the members, so
    // stale positions are not shown.
    m_haveOffsets = false;
    const int32_t radius = Param(P_A4_RADIUS);
    switch (m_phase) {
    case 0:
        // One member is turned per frame over the first five frames, which spreads the cost of the
        // rotations.
        if (m_frame < STAR_MEMBERS && mStarSprites && mStarFrameSprites) {
            mStarSprites->RotateCell(0, *mStarFrameSprites, m_frame, m_memberAngle[m_frame]);
        }
        NextPhaseAt(P_A4_WAIT);
        break;
    case 1: {
        // The unfolded share as 16.16: frame 15 of 30 gives 32768, so the members stand at half
        // the radius. The shift is done in 64 bits so that a long phase does not overflow it.
        const auto t = static_cast<int32_t>((static_cast<int64_t>(m_frame) << 16) / Param(P_A4_UNFOLD));
        for (int k = 0; k < STAR_MEMBERS; ++k) {
            const int64_t reach = static_cast<int64_t>(radius) * t;
            m_offset[k] = {static_cast<int32_t>((CosFx(m_memberAngle[k]) * reach) >> 16),
                           static_cast<int32_t>((SinFx(m_memberAngle[k]) * reach) >> 16)};
        }
        m_haveOffsets = true;
        NextPhaseAt(P_A4_UNFOLD);
        break;
    }
    case 2:
        SetOffsets(radius);
        NextPhaseAt(P_A4_STAND);
        break;
    case 3:
        if (Every(Param(P_A4_SHOT_PERIOD))) {
            const int angle = static_cast<int>(Random1(4096));
            AddUnitTask(std::make_unique<CAttack4Shot>(m_x, m_y, angle), SHOT_LAYER, 0);
        }
        if (!Spin()) {
            return false;
        }
        break;
    case 4:
        if (!Spin()) {
            return false;
        }
        break;
    default:
        break;
    }
    if (m_phase > 0) {
        DrawStar();
    }
    return true;
}

// Turns the star one step and, at the capture period, advances the trails. Returns false once
// Capture reports an empty trail, and both spinning phases pass that on.
bool CAttack4::Spin() {
    for (int k = 0; k < STAR_MEMBERS; ++k) {
        m_memberAngle[k] = WrapAngle(m_memberAngle[k] - Param(P_A4_SPIN));
    }
    SetOffsets(Param(P_A4_RADIUS));
    // Each member's picture is turned anew every second frame.
    if (mStarSprites && mStarFrameSprites) {
        // Even frames turn members 0, 2 and 4, odd frames 1 and 3. Positions still move every
        // frame, so a picture lags its place by at most one spin step.
        for (int k = m_frame & 1; k < STAR_MEMBERS; k += 2) {
            mStarSprites->RotateCell(0, *mStarFrameSprites, k, m_memberAngle[k]);
        }
    }
    if (Every(Param(P_A4_CAPTURE_PERIOD))) {
        // One cursor serves all five members. It moves before the captures, so each of them
        // overwrites its own oldest slot.
        m_cursor = (m_cursor + 1) % TRAIL_SLOTS;
        for (int k = 0; k < STAR_MEMBERS; ++k) {
            if (!Capture(k)) {
                return EndWithTimer();
            }
        }
    }
    // Phases 3 and 4 last the spin frames each. A phase 4 too short for the ten captures that blank every
    // slot passes into phase 5 with trails left: the star stands shown until the stage's clear, and the
    // ceiling frees the boss.
    NextPhaseAt(P_A4_SPIN_FRAMES);
    return true;
}

// Ages the trail of member k, then stamps the member in phase 3 or blanks the slot in any other
// phase, and re-cuts the trail's cell around what is left. Returns whether any slot is still
// filled.
bool CAttack4::Capture(int k) {
    SpriteSet* trail = mTrailSprites[k].get();
    if (trail) {
        // Fading comes before the stamp, so the new image goes on at full strength. Cell(0) still
        // holds the area cut at the previous capture.
        FadeCanvas(Canvas(), trail->Cell(0));
    }
    RECT& slot = m_trailRect[k][m_cursor];
    if (m_phase == 3 && mStarSprites && mStarFrameSprites) {
        mStarSprites->RotateCell(1, *mStarFrameSprites, STAR_MEMBERS + k, m_memberAngle[k]);
        const int32_t sx = m_offset[k].x + (CANVAS_CENTRE << 16);
        const int32_t sy = m_offset[k].y + (CANVAS_CENTRE << 16);
        if (CPlane* canvas = Canvas()) {
            canvas->SwapWithSecondary();
            mStarFrameSprites->Draw(STAR_MEMBERS + k, sx, sy);
            canvas->SwapWithSecondary();
        }
        const RECT& d = mStarFrameSprites->DrawRect();
        // The stamp is taken as centred on its draw point, so its width is twice d.right. With d
        // running from -20 to 20 and a centre at 100, the slot covers 80 to 120.
        slot.left = (m_offset[k].x >> 16) + d.left + CANVAS_CENTRE;
        slot.top = (m_offset[k].y >> 16) + d.top + CANVAS_CENTRE;
        slot.right = slot.left + 2 * d.right;
        slot.bottom = slot.top + 2 * d.bottom;
    } else {
        slot = EMPTY_RECT;
    }
    const RECT u = UnionOfTrail(m_trailRect[k]);
    if (trail) {
        // Only what lies on the canvas is drawn: a star too wide for it loses the trails' parts off it.
        const RECT shown = OnCanvas(u);
        if (IsEmptyRect(shown)) {
            trail->SetCell(0, VEL_AUTO, 0, 0, 0);
        } else {
            trail->SetCell(0, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top);
            // The hot spot is the canvas centre seen from the cut cell, so drawing at the boss's
            // point keeps the trail in place however the cell is cut. Were the centre 128 and
            // shown.left 100, it would be 28.
            trail->SetHotSpot(CANVAS_CENTRE - shown.left, CANVAS_CENTRE - shown.top);
        }
    }
    // Judged on the unclipped union: a trail lying off the canvas still counts as alive.
    return !IsEmptyRect(u);
}

// Trails go first so that the members cover them. From phase 4 on the members are left out and
// only the trails remain.
void CAttack4::DrawStar() const {
    for (const auto& trail : mTrailSprites) {
        if (trail && !IsEmptyRect(trail->Cell(0))) {
            trail->Draw(0, m_x, m_y);
        }
    }
    if (m_phase < 4 && m_haveOffsets && mStarFrameSprites) {
        for (int k = 0; k < STAR_MEMBERS; ++k) {
            mStarFrameSprites->Draw(k, m_x + m_offset[k].x, m_y + m_offset[k].y);
        }
    }
}

CAttack4Shot::CAttack4Shot(int32_t x, int32_t y, int angle) : m_x(x), m_y(y), m_angle(angle) {
    const auto kind = static_cast<int>(Random1(3));
    // The kind, 0 to 2, picks a speed and a range from consecutive parameters, so both must stay
    // in the same order. A range of 300 pixels at 3 pixels per frame (196608) gives a life of 100
    // frames.
    m_speed = Param(P_A4_SHOT_SPEED + kind);
    const int32_t range = Param(P_A4_SHOT_RANGE + kind);
    // A shot of speed 0 has no life; a negative one flies backwards on a life that never counts to 0.
    const int64_t life = m_speed != 0 ? int64_t{range} * 65536 / m_speed : 0;
    m_life = Held32(life);
    m_vx = StepX(angle, m_speed);
    m_vy = StepY(angle, m_speed);
}

// Throws motes over the half turn centred on the shot's heading. speedUnit scales the random
// number into 16.16: with 1024, a draw of 64 means one pixel per frame.
void CAttack4Shot::ThrowMotes(int32_t speedUnit) const {
    const int64_t motes15 = gMoteBound.Hold(Param(P_A4_END_MOTES15), THROWN_MOST);
    for (int64_t i = 0; i < motes15; ++i) {
        const auto speed = static_cast<int32_t>(Random1(static_cast<uint32_t>(Param(P_A4_END_MOTE15_SPEED))));
        const auto spread = static_cast<int>(Random1(2048));
        AddUnitTask(
            std::make_unique<CMote15>(m_x, m_y, WrapAngle(spread + m_angle - 1024), speed * speedUnit),
            MOTE_LAYER, 0);
    }
}

void CAttack4Shot::Trail() const {
    // By the life's remainder: 0 and 1 trail a mote, any other nothing.
    const int phase = m_life % 3;
    // A life below 0 leaves remainders 0, -1 and -2, so such a shot trails CMote15 alone.
    if (phase != 0 && phase != 1) {
        return;
    }
    const int32_t width = Param(phase == 0 ? P_A4_MOTE15_WIDTH : P_A4_MOTE16_WIDTH);
    // The sum of two draws peaks in the middle, and the mask splits that peak: a sum of 1023 gives
    // 3071 and 1024 gives 1024. Most motes therefore leave nearly sideways, and a sum of 0,
    // straight back at 2048, is rare.
    const auto bendA = static_cast<int>(Random1(1024));
    const auto bendB = static_cast<int>(Random1(1024));
    // The side heading always points backward, 1024 to 3071 steps from the shot's.
    const int side = WrapAngle(m_angle + ((bendA + bendB - 1024) & 0x7FF) + 1024);
    const auto u = static_cast<uint32_t>(width);
    // The same folding favours the rims of the trail. With width 10, draws of 4 and 5 give 19 - 10
    // = 9, draws of 5 and 5 give 0 - 10 = -10, and two zeros give 0. The width must not be 0,
    // being part of the modulus.
    const auto offA = static_cast<int32_t>(Random1(u));
    const auto offB = static_cast<int32_t>(Random1(u));
    // In 64 bits; the mote's point wraps as its moves do.
    const int64_t r = ((int64_t{width} + offA + offB) % (2 * int64_t{width})) - width;
    // r is laid off at right angles to the heading, along (-sin, cos).
    const auto x = static_cast<int32_t>(m_x - SinFx(m_angle) * r);
    const auto y = static_cast<int32_t>(m_y + CosFx(m_angle) * r);
    const auto speed = static_cast<int32_t>(Random1(48));
    if (phase == 0) {
        AddUnitTask(std::make_unique<CMote15>(x, y, side, (speed + 8) * 1024), MOTE_LAYER, 0);
    } else {
        AddUnitTask(std::make_unique<CMote16>(x, y, side, (speed + 8) * 512), MOTE_LAYER, 0);
    }
}

bool CAttack4Shot::Update() {
    // An erased shot becomes a score chip and slow motes, with no burst and no hit test.
    if (vlt::mEraseState != 0) {
        AddUnitTask(std::make_unique<CScoreChip>(m_x, m_y, m_angle, m_speed), CHIP_LAYER, 1);
        // Motes that barely move: the random speed taken as it comes.
        ThrowMotes(1);
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    Trail();
    // Running out of life and leaving the box end the shot alike, with motes and a burst at the
    // point just reached.
    if (m_life != 0 && Inside(m_x, m_y, STAR_SHOT_BOX)) {
        if (mStarShotSprites) {
            vlt::mMarkerHit |= mStarShotSprites->HitMarker(m_x, m_y, 0x10000);
        }
        // A negative life keeps counting down, and stopping at the least value avoids overflow.
        if (m_life != INT32_MIN) {
            --m_life;
        }
        return true;
    }
    ThrowMotes(1024);
    const int64_t motes16 = gMoteBound.Hold(Param(P_A4_END_MOTES16), THROWN_MOST);
    for (int64_t i = 0; i < motes16; ++i) {
        const auto speed = static_cast<int32_t>(Random1(static_cast<uint32_t>(Param(P_A4_END_MOTE16_SPEED))));
        const auto spread = static_cast<int>(Random1(2048));
        AddUnitTask(std::make_unique<CMote16>(m_x, m_y, WrapAngle(spread + m_angle - 1024), speed * 1024),
                    MOTE_LAYER, 0);
    }
    AddUnitTask(std::make_unique<CAttack4Burst>(m_x, m_y), SHOT_LAYER, 0);
    return false;
}

void CAttack4Shot::Draw() {
    if (mStarShotSprites) {
        mStarShotSprites->Draw(0, m_x, m_y);
        mStarShotSprites->DrawHitRect(m_x, m_y, 0x10000);
    }
}

bool CAttack4Burst::Update() {
    // The test precedes the count: from a count of 0, a wait of 3 lets three updates pass and
    // throws on the fourth.
    if (m_count != Param(P_A4_BURST_WAIT)) {
        CountHeld(m_count); // held at its greatest: a wait below 0 never comes
        return true;
    }
    const int64_t splinters = gSplinterBound.Hold(Param(P_A4_SPLINTERS), THROWN_MOST);
    for (int64_t i = 0; i < splinters; ++i) {
        const auto angle = static_cast<int>(Random1(4096));
        AddUnitTask(std::make_unique<CAttack4Splinter>(m_x, m_y, angle), SHOT_LAYER, 0);
    }
    return false;
}

CAttack4Splinter::CAttack4Splinter(int32_t x, int32_t y, int angle)
    : CShotBase(x, y, angle, Param(P_A4_SPLINTER_SPEED), mSplinterSprites.get(), kSplinterStyle) {
    m_cell = AngleToHalfDirection(angle, 5);
}

// ---- 0x08: missiles -----------------------------------------------------------------------------------

bool CAttack8::Phase() {
    if (m_phase == 0) {
        NextPhaseAt(P_A8_WAIT);
        return true;
    }
    m_acc += Param(P_A8_LAUNCH_RATE); // a plain sum: at most one a frame
    // The rate is a 16.16 fraction of a launch per frame: 0x4000 fires every fourth frame.
    // Subtracting 0x10000 below, instead of clearing, keeps the remainder and so the average rate.
    if (m_acc >= 0x10000) {
        const auto a = static_cast<int>(Random1(4096));
        const int32_t cone = Param(P_A8_SEEKER_CONE);
        const int off = WrapAngle(MarkerAngleFrom(m_x, m_y) - a);
        // Never a seeker within the cone about the marker's direction.
        if (cone < off && off < 4096 - cone) {
            AddUnitTask(std::make_unique<CSeeker>(m_x, m_y, a), Param(P_A8_LAYER), 0);
        }
        PlayEffectSound(SOUND_LAUNCH);
        AddUnitTask(std::make_unique<CDart>(m_x, m_y, a), Param(P_A8_LAYER), 0);
        m_acc -= 0x10000;
    }
    if (At(Param(P_A8_LAUNCH_FRAMES))) {
        return EndWithTimer();
    }
    return true;
}

// Leaves a score chip while an erase is on. A true result tells the caller to end the missile
// before it moves or hits.
bool CMissile::Erase() const {
    if (vlt::mEraseState == 0) {
        return false;
    }
    AddUnitTask(std::make_unique<CScoreChip>(m_x, m_y, m_angle, m_speed), CHIP_LAYER, 1);
    return true;
}

void CMissile::Puffs() {
    // Plain sums: at most one of each kind a frame.
    m_puffAccA += Param(P_PUFF_RATE_A);
    if (m_puffAccA >= 0x10000) {
        m_puffAccA -= 0x10000;
        const PuffShape shape = DrawPuffShape(P_PUFF_A_LIFE);
        // Drawn in its own statement because C++ leaves the order of argument evaluation open, and
        // the random sequence has to stay the same.
        const auto angle = static_cast<int32_t>(Random2(4096));
        // The animation step spreads 15 cells over the life: 30 frames give 0x8000, half a cell
        // per frame. The puff below spreads 16 the same way.
        AddUnitTask(std::make_unique<CSpark16>(m_x, m_y, shape.speed, angle,
                                               static_cast<int32_t>(0xF0000 / shape.life), 1, VEL_AUTO,
                                               VEL_AUTO),
                    PUFF_LAYER, 0);
    }
    m_puffAccB += Param(P_PUFF_RATE_B);
    if (m_puffAccB >= 0x10000) {
        m_puffAccB -= 0x10000;
        const PuffShape shape = DrawPuffShape(P_PUFF_B_LIFE);
        const auto angle = static_cast<int32_t>(Random2(4096));
        AddUnitTask(std::make_unique<CPuff>(m_x, m_y, shape.speed, angle,
                                            static_cast<int32_t>(0x100000 / shape.life), 1, VEL_AUTO,
                                            VEL_AUTO),
                    PUFF_LAYER, 0);
    }
}

int32_t CMissile::HitTest() const {
    return mMissileSprites ? mMissileSprites->HitMarker(m_x, m_y, 0x10000) : 0;
}

void CMissile::Draw() {
    if (mMissileSprites) {
        mMissileSprites->Draw(AngleToDirection(m_angle, 5), m_x, m_y);
        mMissileSprites->DrawHitRect(m_x, m_y, 0x10000);
    }
}

CDart::CDart(int32_t x, int32_t y, int angle) : CMissile(x, y, angle, Param(P_DART_SPEED)) {}

// Brakes while turning toward the marker (0, 1), speeds up once roughly aimed (2), and flies
// straight from state 4 on.
bool CDart::Update() {
    if (Erase()) {
        return false;
    }
    // Nothing culls a dart before state 4: its speed and point wrap in 32 bits, however far it goes.
    switch (m_state) {
    case 0:
        m_speed -= Param(P_DART_BRAKE);
        if (m_speed < Param(P_DART_SLOW)) {
            m_state = 1;
        }
        break;
    case 1:
        m_speed -= Param(P_DART_BRAKE);
        m_speed = std::max(m_speed, Param(P_DART_LOWEST));
        break;
    case 2:
        m_speed += DART_SPEED_UP;
        break;
    case 4:
        m_speed = std::min(m_speed + DART_SPEED_UP, Param(P_DART_TOP));
        break;
    default:
        break;
    }
    if (m_state < 4) {
        m_targetAngle = MarkerAngleFrom(m_x, m_y);
        const int32_t limit = m_state == 1 || m_state == 2 ? Param(P_DART_TURN) : Param(P_DART_TURN_FIRST);
        m_angle = WrapAngle(m_angle + LimitTurn(ShortTurn(m_targetAngle, m_angle), limit));
        // Adding 128 folds both sides into one comparison: a remaining error of -128 to 127 steps
        // counts as aimed.
        if ((m_state == 0 || m_state == 1) && WrapAngle(m_targetAngle - m_angle + 128) < 256) {
            m_state = 2; // locked on
        }
        // Tested last, so a dart that completes its turn this frame goes straight to state 4 from
        // any earlier state and stops homing.
        if (m_targetAngle == m_angle) {
            m_state = 4;
        }
    }
    m_x += StepX(m_angle, m_speed);
    m_y += StepY(m_angle, m_speed);
    CountAge();
    if (m_age > Param(P_DART_AGE)) {
        m_state = 4;
    }
    Puffs();
    // States before 4 may wander outside and come back, so the box applies once the dart can no
    // longer turn.
    if (m_state == 4 && !Inside(m_x, m_y, WIDE_CULL)) {
        return false;
    }
    vlt::mMarkerHit |= HitTest();
    return true;
}

CSeeker::CSeeker(int32_t x, int32_t y, int angle)
    : CMissile(x, y, angle, Param(P_SEEKER_SPEED)), m_vx(StepX(angle, m_speed)), m_vy(StepY(angle, m_speed)) {
}

// States 0 to 2 push the velocity toward the marker, state 3 turns the heading at a limited rate,
// and states 4 and 5 coast on the last velocity.
bool CSeeker::Update() {
    if (Erase()) {
        return false;
    }
    const int t = MarkerAngleFrom(m_x, m_y);
    switch (m_state) {
    case 0:
    case 1:
    case 2: {
        // Nothing culls a seeker before state 5: its velocity, speed and point wrap in 32 bits.
        const int32_t divisor = Param(P_SEEKER_STEER + m_state);
        // Adds a push of 1/divisor pixel per frame toward the marker, with a divisor for each
        // state: 16 adds 4096 at most on an axis.
        m_vx += static_cast<int32_t>(int64_t{CosFx(t)} / divisor);
        m_vy += static_cast<int32_t>(int64_t{SinFx(t)} / divisor);
        m_angle = AngleOf(m_vx, m_vy);
        Move();
        if (m_state == 0) {
            // State 1 needs the heading within a quarter turn of the marker on either side, state
            // 2 within an eighth.
            if (WrapAngle(t - m_angle + 1024) < 2048) {
                m_state = 1;
            }
        } else if (m_state == 1) {
            if (WrapAngle(t - m_angle + 512) < 1024) {
                m_state = 2;
            }
        } else {
            // Squares are compared to spare a root on every frame. Velocities of 3 and 4 pixels
            // become 768 and 1024, whose squares sum to 1280 squared, a speed of 5.
            const int64_t vx = m_vx >> 8, vy = m_vy >> 8, end = Param(P_SEEKER_STEER_END) >> 8;
            if (vx * vx + vy * vy > end * end) {
                m_state = 3;
                const double px = m_vx / 65536.0, py = m_vy / 65536.0;
                // The steering states leave m_speed at its launch value, so state 3 needs the real
                // length here to carry on without a jump.
                m_speed = Held32(static_cast<int64_t>(std::sqrt(px * px + py * py) * 65536.0));
            }
        }
        break;
    }
    case 3: {
        m_speed = std::min(m_speed + Param(P_SEEKER_ACCEL), Param(P_SEEKER_TOP));
        int d = WrapAngle(t - m_angle);
        if (d > 2048) {
            d -= 4096; // a half turn stays positive here
        }
        m_angle = WrapAngle(m_angle + LimitTurn(d, Param(P_SEEKER_TURN)));
        m_vx = StepX(m_angle, m_speed);
        m_vy = StepY(m_angle, m_speed);
        // t was taken before the move, so equality means the turn was completed this frame, and
        // the heading then stays fixed.
        if (t == m_angle) {
            m_state = 4;
        }
        Move();
        break;
    }
    case 4:
        Move();
        break;
    default:
        Move();
        if (!Inside(m_x, m_y, SHOT_CULL)) {
            return false;
        }
        break;
    }
    CountAge();
    // Age forces state 5 from any earlier state. This ends the steering and lets the cull box
    // apply from the next frame on.
    if (m_age > Param(P_SEEKER_AGE) && m_state < 5) {
        m_state = 5;
    }
    Puffs();
    vlt::mMarkerHit |= HitTest();
    return true;
}

} // namespace vt10b
