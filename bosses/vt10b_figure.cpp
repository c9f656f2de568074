// Attacks 0x10 (the winged figure and its bolts) and 0x20 (three pods and a core) and what they fire.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bosses/vt10b_attacks.h"
#include "platform/direct_draw.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt10b {

namespace {

// The two palette entries the figure is drawn in: they flash white, fade and pulse red.
constexpr int FIGURE_ENTRY = 232;
constexpr int FIGURE_SHADE_ENTRY = 233;
constexpr int CHIP_BURST = 4;

const ShotStyle kSpreadShotStyle{&SHOT_CULL, true, false, true};
// In whole pixels, four in from each edge of a 640 by 480 screen. The CAttack32Shot constructor
// clamps to the same numbers, so the two have to change together.
constexpr ShotCullBox BOUNCE_BOX{4, 4, 636, 476};

// The largest image of each figure part: A, B, B2, C, C2.
constexpr int kPartLargest[WING_PARTS] = {128, 144, 176, 144, 224};

// Edits to vlt::gaPalette show through this call, so each change of the two entries ends with it.
// Without a draw object the edits stay in the table.
void ShowPalette() {
    if (m_lpDraw) {
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
}

// The cast keeps the low eight bits, so a level has to lie in 0 to 255: 256 would come out black.
void SetGrey(int entry, int64_t level) {
    const auto v = static_cast<uint8_t>(level);
    vlt::gaPalette[entry].peRed = v;
    vlt::gaPalette[entry].peGreen = v;
    vlt::gaPalette[entry].peBlue = v;
}

} // namespace

// ---- 0x10: the winged figure --------------------------------------------------------------------------

CAttack16::CAttack16(CBossFrame& boss, const AttackRow& row) : CUnitAttack(boss, row) {
    // The palette outlives the figure, and phases 2 and 3 leave these entries darkened, so a new
    // figure has to whiten them before it unfolds.
    SetGrey(FIGURE_ENTRY, 255);
    SetGrey(FIGURE_SHADE_ENTRY, 255);
    ShowPalette();
}

// B2 and C2 keep their angles relative to B and C, so turning the inner part carries the outer one
// along. C2 is also set back a quarter turn: with m_angleC at 1024 it stands at m_angleC2 itself.
// DrawFigure forms the same two sums for its joints, and images and joints come apart if one
// changes without the other.
int CAttack16::RenderAngle(Part part) const {
    switch (part) {
    case PART_A:
        return m_angleA;
    case PART_B:
        return m_angleB;
    case PART_B2:
        return WrapAngle(m_angleB2 + m_angleB);
    case PART_C:
        return m_angleC;
    default:
        return WrapAngle(m_angleC2 + m_angleC - 1024);
    }
}

// Turns the part's source into cells 0 and 1 of its image, which DrawFigure places on the right
// and left halves. Phase chooses which parts to turn in a frame; the others keep the cells of
// their last turn.
void CAttack16::Render(Part part) const {
    SpriteSet* source = mWingPartSprites[part].get();
    SpriteSet* image = mWingSprites[part].get();
    if (!source || !image) {
        return;
    }
    const int angle = RenderAngle(part);
    source->FitRotated(*image, angle, kPartLargest[part], kPartLargest[part]);
    source->RotateCellMirrored(1, *image, 0, 1, angle);
}

bool CAttack16::Phase() {
    const int32_t f = m_frame;
    switch (m_phase) {
    case 0:
        if (At(Param(P_A16_WAIT))) {
            NextPhase();
            m_visible = 1;
        }
        break;
    case 1: {
        const int32_t n = Param(P_A16_UNFOLD);
        // All four start at 1024 and turn back: A by 1365, B and D by 1024, C by 455. With n at 60
        // and f at 30, A stands at 342, B and D at 512 and C at 797. The unfolding time is the
        // divisor, so it has to be above 0.
        m_angleA = WrapAngle(static_cast<int>(1024 - int64_t{f} * 1365 / n));
        m_angleB = WrapAngle(static_cast<int>(1024 - (int64_t{f} << 10) / n));
        m_angleC = WrapAngle(static_cast<int>(1024 - int64_t{f} * 455 / n));
        m_angleD = WrapAngle(static_cast<int>(1024 - (int64_t{f} << 10) / n));
        m_angleB2 = WrapAngle(Param(P_A16_B2_ANGLE));
        m_angleC2 = WrapAngle(Param(P_A16_C2_ANGLE));
        m_scale = static_cast<int32_t>((static_cast<int64_t>(f) << 16) / n);
        // One part or pair of parts turned anew each frame.
        switch (f % 3) {
        case 0:
            Render(PART_A);
            break;
        case 1:
            Render(PART_B);
            Render(PART_B2);
            break;
        default:
            Render(PART_C);
            Render(PART_C2);
            break;
        }
        // The images are turned by rotation and lag behind their angles, so A, B and C are turned
        // once more at their final ones; no later phase turns them. B2 and C2 are left to phase 2,
        // which turns them every frame.
        if (f == n) {
            NextPhase();
            Render(PART_A);
            Render(PART_B);
            Render(PART_C);
        }
        break;
    }
    case 2: {
        // In 64 bits: the turns times the frame, the fade's start and its ramps; each angle wrapped.
        const int64_t length = Param(P_A16_SPREAD);
        const int64_t fade = Param(P_A16_FADE);
        // The mask also wraps negative angles: from 500 with a turn of 1000, three fifths of the
        // way gives -100, kept as 3996.
        m_angleB2 =
            static_cast<int>((Param(P_A16_B2_ANGLE) - Param(P_A16_B2_TURN) * int64_t{f} / length) & 0xFFF);
        Render(PART_B2);
        m_angleC2 =
            static_cast<int>((Param(P_A16_C2_ANGLE) - Param(P_A16_C2_TURN) * int64_t{f} / length) & 0xFFF);
        Render(PART_C2);
        const int64_t still = length - fade;
        if (f > still && still > 0) {
            const int64_t k = f - still;
            vlt::gaPalette[FIGURE_ENTRY].peRed = static_cast<uint8_t>(255 - k * 88 / still);
            // k ends at the fade's length, so green and blue reach 0 while the shade entry stops
            // at 40. Halfway through a fade of 40 frames, k = 20 gives 128 here and 148 for the
            // shade.
            vlt::gaPalette[FIGURE_ENTRY].peGreen = static_cast<uint8_t>(255 - k * 255 / fade);
            vlt::gaPalette[FIGURE_ENTRY].peBlue = static_cast<uint8_t>(255 - k * 255 / fade);
            SetGrey(FIGURE_SHADE_ENTRY, 255 - k * 215 / fade);
            ShowPalette();
        }
        if (f == length) {
            NextPhase();
        }
        break;
    }
    case 3: {
        const int64_t half = Param(P_A16_PULSE);
        const int64_t m = f % (2 * half);
        // Red falls from 167 to 0 over one half and climbs back over the other. With half at 30, m
        // = 15 gives 84, m = 30 gives 0 and m = 45 gives 83. The half is a divisor and has to be
        // above 0.
        vlt::gaPalette[FIGURE_ENTRY].peRed =
            static_cast<uint8_t>(m < half ? 167 - m * 167 / half : (m - half) * 167 / half);
        ShowPalette();
        if (Every(Param(P_A16_BOLT_PERIOD))) {
            AddUnitTask(std::make_unique<CBolt>(m_x, m_y), ATTACK_LAYER, 1);
        }
        if (f == Param(P_A16_BOLTS)) {
            NextPhase();
        }
        break;
    }
    case 4:
        NextPhaseAt(P_A16_PHASE4);
        break;
    default:
        // Blinking: four frames shown, four hidden.
        m_visible = f & 4;
        if (f == Param(P_A16_BLINK)) {
            return EndWithTimer(1, m_row.mEarnBit); // its bit is settled in the timer's first update
        }
        break;
    }
    if (m_visible != 0 && m_scale != 0) {
        DrawFigure();
    }
    return true;
}

// Turns a joint's offset (u, v), in whole pixels, by the part's angle. Sine and cosine are 16.16,
// so the result is too once the 16.16 scale is shifted out: at angle 0 and half scale, (35, 0)
// becomes 17.5 pixels along x. The sums are 64-bit because the product with the scale outgrows 32
// bits.
POINT CAttack16::Term(int angle, int u, int v) const {
    const int64_t x = static_cast<int64_t>(u) * CosFx(angle) - static_cast<int64_t>(v) * SinFx(angle);
    const int64_t y = static_cast<int64_t>(u) * SinFx(angle) + static_cast<int64_t>(v) * CosFx(angle);
    return {static_cast<int32_t>((x * m_scale) >> 16), static_cast<int32_t>((y * m_scale) >> 16)};
}

void CAttack16::DrawFigure() const {
    auto sum = [](std::initializer_list<POINT> terms) {
        POINT p{0, 0};
        for (const POINT& t : terms) {
            p.x += t.x;
            p.y += t.y;
        }
        return p;
    };
    // D has no image of its own: its arm carries C and C2, which swing about the centre with
    // m_angleD.
    const POINT base = Term(m_angleD, 34, 0);
    const int e = WrapAngle(m_angleC2 + m_angleC - 1024);
    const int fAngle = WrapAngle(m_angleB2 + m_angleB);
    struct Placed {
        Part part;
        POINT at;
    };
    // Each place is the sum of the turned offsets along the limb. The list is also the drawing
    // order, so A, coming last, lies over the others where they overlap.
    const Placed parts[] = {
        {PART_C2, sum({base, Term(m_angleC, 29, -26), Term(e, -9, 91)})},
        {PART_C, sum({base, Term(m_angleC, 59, -20)})},
        {PART_B2, sum({Term(m_angleB, 36, 0), Term(m_angleB, 33, -37), Term(fAngle, 79, 0)})},
        {PART_B, sum({Term(m_angleB, 36, 0), Term(m_angleB, 58, -16)})},
        {PART_A, sum({Term(m_angleA, 35, 0), Term(m_angleA, 55, -24)})},
    };
    // The right half of the figure and its mirror.
    for (const Placed& p : parts) {
        if (const SpriteSet* image = mWingSprites[p.part].get()) {
            image->DrawScaled(0, m_x + p.at.x, m_y + p.at.y, m_scale);
            image->DrawScaled(1, m_x - p.at.x, m_y + p.at.y, m_scale);
        }
    }
}

// ---- Bolts --------------------------------------------------------------------------------------------

CBolt::CBolt(int32_t x, int32_t y) : m_x(x), m_y(y) {
    // Both coordinates are drawn again until each is more than this many pixels from the start.
    // With 100 and a start at x = 320, an x from 220 to 420 is refused. The distance has to leave
    // a target on both axes from every start, or the loop does not end.
    const int32_t least = Param(P_BOLT_MIN_DISTANCE);
    do {
        m_tx = static_cast<int32_t>(Random1(640) << 16);
        m_ty = static_cast<int32_t>(Random1(480) << 16);
    } while (std::abs((x >> 16) - (m_tx >> 16)) <= least || std::abs((y >> 16) - (m_ty >> 16)) <= least);
    // The heading is settled here and Travel repeats the same move. P_BOLT_STEP counts twice, as
    // the length of a move and as the budget a frame adds: at 0x20000 a frame makes two moves of
    // two pixels each.
    m_angle = AngleOf((m_tx >> 16) - (x >> 16), (m_ty >> 16) - (y >> 16));
    m_vx = StepX(m_angle, Param(P_BOLT_STEP));
    m_vy = StepY(m_angle, Param(P_BOLT_STEP));
}

void CBolt::Puff(int lifeParam) const {
    const PuffShape shape = DrawPuffShape(lifeParam);
    const int32_t s = shape.speed;
    // 0x100000 is 16 in 16.16, spread over the life: a life of 32 gives 0x8000 an update. The life
    // has to be other than 0.
    const auto step = static_cast<int32_t>(0x100000 / shape.life);
    const bool puff = Random1(4) < 2;
    const auto angle = static_cast<int32_t>(Random2(4096));
    std::unique_ptr<CTask> task =
        puff
            ? std::unique_ptr<CTask>(std::make_unique<CPuff>(m_x, m_y, s, angle, step, 1, VEL_AUTO, VEL_AUTO))
            : std::make_unique<CSpark16>(m_x, m_y, s, angle, step, 1, VEL_AUTO, VEL_AUTO);
    AddUnitTask(std::move(task), Param(P_BOLT_PUFF_LAYER), 0);
}

// Returns true on arrival. The budget's fraction carries over between frames: below the cap, a
// step of 0x28000 gives two moves, then three with the 0x8000 left over.
bool CBolt::Travel() {
    m_stepAcc += Param(P_BOLT_STEP);
    if (m_stepAcc < 0x10000) {
        return false;
    }
    const int32_t near = Param(P_BOLT_ARRIVAL);
    // A move for each whole pixel of the budget, at most MOVES_MAX a frame: the budget past them is kept
    // for the next.
    const int64_t moves = gBoltMoveBound.Hold(m_stepAcc >> 16, MOVES_MAX);
    for (int64_t i = 0; i < moves; ++i) {
        m_x += m_vx;
        m_y += m_vy;
        // Tested after each move, so that a fast bolt does not pass its target between frames.
        // Moves of fixed length need not land on it exactly, hence the tolerance; Update then sets
        // the bolt on the target itself.
        if ((std::abs(m_tx - m_x) >> 16) < near && (std::abs(m_ty - m_y) >> 16) < near) {
            return true;
        }
        m_stepAcc -= 0x10000;
    }
    return false;
}

// m_phase is 0 in flight, 1 while the fuse runs and 2 in the blast. The phases are separate tests
// in order, so a bolt with a fuse of 0 arrives and blasts in one update.
bool CBolt::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    if (m_phase == 0) {
        if (Travel()) {
            m_x = m_tx;
            m_y = m_ty;
            m_phase = 1;
            m_frame = 0;
            const int64_t puffs = gArrivalPuffBound.Hold(Param(P_BOLT_ARRIVAL_PUFFS), THROWN_MOST);
            for (int64_t i = 0; i < puffs; ++i) {
                Puff(P_BOLT_ARRIVAL_LIFE);
            }
        }
        // The trail, in the arrival update too: every whole puff the sum holds, at most TRAIL_PUFFS_MOST.
        // The sum is held at its ends, as one wrapped round to the top would shed 32,767 puffs at once.
        m_acc = AddHeld(m_acc, Param(P_BOLT_TRAIL_RATE));
        if (m_acc >= 0x10000) {
            const int64_t puffs = gBoltPuffBound.Hold(m_acc >> 16, TRAIL_PUFFS_MOST);
            for (int64_t i = 0; i < puffs; ++i) {
                Puff(P_BOLT_TRAIL_LIFE);
            }
            // Puffs past the cap are dropped here, whereas Travel keeps the moves it did not make.
            m_acc &= 0xFFFF;
        }
    }
    // The frame is 0 in the arrival update and counts on at the bottom, so a fuse of 10 runs out
    // in the tenth update after it.
    if (m_phase == 1 && m_frame == Param(P_BOLT_FUSE)) {
        m_phase = 2;
        m_frame = 0;
        m_start = 0;
        PlayEffectSound(SOUND_BLAST);
        PlayEffectSound(SOUND_BLAST_ECHO);
    }
    if (m_phase == 2) {
        // Frames up to and including P_BOLT_FLASH_FRAMES throw flashes. After them m_start grows
        // by three quarters of the parameter, 0xC00 for 0x1000, and the bolt ends once it passes
        // the crosses' last frame, so the growth has to be above 0.
        if (m_frame > Param(P_BOLT_FLASH_FRAMES)) {
            m_start += Param(P_CROSS_START_GROWTH) * 3 / 4;
            if (m_start > Param(P_CROSS_LAST_FRAME)) {
                return false;
            }
        } else {
            for (int i = 0; i < 6; ++i) {
                const auto lifeDraw = static_cast<int32_t>(Random1(50));
                const auto angle = static_cast<int32_t>(Random2(4096));
                const auto speedDraw = static_cast<int32_t>(Random1(32));
                const int32_t speed = (speedDraw + 384) * 256;
                const int32_t step = 0x100000 / (lifeDraw + 40);
                std::unique_ptr<CTask> flash =
                    i < 2 ? std::unique_ptr<CTask>(std::make_unique<CFlash16>(
                                m_x + m_stepAcc, m_y, speed, angle, step, 0, VEL_AUTO, VEL_AUTO))
                          : std::make_unique<CFlash15>(m_x + m_stepAcc, m_y, speed, angle, step, 0, VEL_AUTO,
                                                       VEL_AUTO);
                AddUnitTask(std::move(flash), Param(P_BOLT_PUFF_LAYER), 0);
            }
        }
        const int32_t period = Param(P_BOLT_CROSS_PERIOD);
        // Frame 0 counts as due, so the first cross comes with the start of the blast. Later ones
        // begin at the grown m_start and have fewer updates left to spread in, which makes the
        // blast die down.
        if (period != 0 && Remainder(m_frame, period) == 0) {
            AddUnitTask(std::make_unique<CBoltCross>(m_x, m_y, m_start), Param(P_CROSS_LAYER), 0);
        }
    }
    CountHeld(m_frame); // held at its greatest, past every fuse and flashing time
    return true;
}

// Cells and reach are divided by the same life and so advance together: a last frame of 0xF0000
// over a life of 30 gives 0x8000 an update. The 64-bit quotient keeps the least value over -1 from
// trapping; a life of 0 is not covered.
CBoltCross::CBoltCross(int32_t x, int32_t y, int32_t start)
    : m_x(x), m_y(y), m_anim(start),
      m_animStep(static_cast<int32_t>(int64_t{Param(P_CROSS_LAST_FRAME)} / Param(P_CROSS_LIFE))),
      m_reachStep(static_cast<int32_t>(int64_t{Param(P_CROSS_REACH)} / Param(P_CROSS_LIFE))) {}

void CBoltCross::ArmPoints(POINT (&points)[4]) const {
    const int32_t r = m_reach;
    points[0] = {m_x + r, m_y};
    points[1] = {m_x, m_y + r};
    points[2] = {m_x - r, m_y};
    points[3] = {m_x, m_y - r};
}

// Sixteen cells to an arm, in the order of ArmPoints: arm 2 at cell 5 is entry 37. The clamp keeps
// an m_anim of any value inside the arm's own cells.
const SpriteSet* CBoltCross::ArmSet(int g) const {
    const int frame = std::clamp(m_anim >> 16, 0, 15);
    return mBlastArmSprites[16 * g + frame].get();
}

bool CBoltCross::Update() {
    if (vlt::mEraseState != 0) {
        POINT arms[4];
        ArmPoints(arms);
        const POINT points[CHIP_BURST] = {arms[0], arms[2], arms[1], arms[3]}; // +x, -x, +y, -y
        for (const POINT& p : points) {
            const auto speed = static_cast<int32_t>(Random1(32));
            const auto angle = static_cast<int32_t>(Random1(4096));
            AddUnitTask(std::make_unique<CScoreChip>(p.x, p.y, angle, (speed + 16) * 2048), CHIP_LAYER, 1);
        }
        for (const POINT& p : points) {
            const auto lifeDraw = static_cast<int32_t>(Random1(50));
            const auto angle = static_cast<int32_t>(Random2(4096));
            const auto speedDraw = static_cast<int32_t>(Random1(32));
            AddUnitTask(std::make_unique<CFlash16>(p.x, p.y, (speedDraw + 256) * 256, angle,
                                                   0x100000 / (lifeDraw + 40), 1, VEL_AUTO, VEL_AUTO),
                        Param(P_BOLT_PUFF_LAYER), 0);
        }
        return false;
    }
    // Plain sums that wrap: the last frame and the reach take any value.
    m_anim += m_animStep;
    // Tested ahead of the drawing and the hit test, so in its last update the cross neither shows
    // nor hurts.
    if (m_anim >= Param(P_CROSS_LAST_FRAME)) {
        return false;
    }
    m_reach += m_reachStep;
    POINT points[4];
    ArmPoints(points);
    for (int g = 0; g < 4; ++g) {
        if (const SpriteSet* set = ArmSet(g)) {
            set->Draw(0, points[g].x, points[g].y);
        }
    }
    for (int g = 0; g < 4; ++g) {
        if (const SpriteSet* set = ArmSet(g)) {
            // Or-ed in, so that a miss by one arm does not clear a hit already recorded.
            vlt::mMarkerHit |= set->HitMarker(points[g].x, points[g].y, 0x10000);
        }
    }
    return true;
}

void CBoltCross::Draw() {
    POINT points[4];
    ArmPoints(points);
    for (int g = 0; g < 4; ++g) {
        if (const SpriteSet* set = ArmSet(g)) {
            set->DrawHitRect(points[g].x, points[g].y, 0x10000);
        }
    }
}

// ---- 0x20: three pods and a core ----------------------------------------------------------------------

CAttack32::CAttack32(CBossFrame& boss, const AttackRow& row)
    : CUnitAttack(boss, row), m_aim(MarkerAngleFrom(m_x, m_y)), m_spread(Param(P_SPREAD_START)) {}

bool CAttack32::Phase() {
    switch (m_phase) {
    case 0:
        NextPhaseAt(P_A32_WAIT);
        break;
    case 1: {
        const int32_t unfold = Param(P_A32_UNFOLD);
        m_scale = static_cast<int32_t>((static_cast<int64_t>(m_frame) << 16) / unfold);
        // Pods and core move out from their start distances as they grow.
        const int64_t pod = (int64_t{Param(P_POD_DISTANCE)} - Param(P_POD_START)) * m_scale +
                            (static_cast<int64_t>(Param(P_POD_START)) << 16);
        for (int k = 0; k < 3; ++k) {
            // The pods stand a third of a turn apart, at 3072, 341 and 1706, and the core at 1024,
            // opposite the first.
            const int a = WrapAngle((k * 4096) / 3 - 1024);
            m_podOffset[k] = {static_cast<int32_t>((CosFx(a) * pod) >> 16),
                              static_cast<int32_t>((SinFx(a) * pod) >> 16)};
        }
        const int64_t core = (int64_t{Param(P_CORE_DISTANCE)} - Param(P_CORE_START)) * m_scale +
                             (static_cast<int64_t>(Param(P_CORE_START)) << 16);
        m_coreOffset = {static_cast<int32_t>((CosFx(1024) * core) >> 16),
                        static_cast<int32_t>((SinFx(1024) * core) >> 16)};
        if (At(unfold)) {
            m_scale = 0x10000;
            NextPhase();
            m_aim = MarkerAngleFrom(m_x, m_y);
        }
        break;
    }
    case 2:
        Fire();
        NextPhaseAt(P_A32_FIRE);
        break;
    default:
        if (At(Param(P_A32_BLINK))) {
            return EndWithTimer();
        }
        break;
    }
    if (m_phase == 1 || m_phase == 2 || (m_phase == 3 && m_frame % 4 < 2)) {
        DrawPods();
    }
    return true;
}

void CAttack32::Fire() {
    m_aimCount = (m_aimCount + 1) % 6;
    if (m_aimCount == 0) {
        m_aim = MarkerAngleFrom(m_x, m_y); // renewed every sixth frame
    }
    // At most P_POD_TURN a frame, the short way round: from 4000 to an aim of 100 is 196 steps
    // across the wrap.
    m_angle = WrapAngle(m_angle + LimitTurn(ShortTurn(m_aim, m_angle), Param(P_POD_TURN)));
    const int32_t pod = Param(P_POD_DISTANCE);
    for (int k = 0; k < 3; ++k) {
        const int a = WrapAngle(m_angle + (k * 4096) / 3);
        // The distance is in whole pixels here, so its product with the 16.16 cosine needs no
        // shift, unlike the one in the unfolding.
        m_podOffset[k] = {CosFx(a) * pod, SinFx(a) * pod};
    }
    const int core = WrapAngle(m_angle + 2048);
    m_coreOffset = {CosFx(core) * Param(P_CORE_DISTANCE), SinFx(core) * Param(P_CORE_DISTANCE)};
    // A plain sum that wraps: a step of any size or sign swings it (or runs it round to its end).
    if (m_spreadDir == 0) {
        m_spread += Param(P_SPREAD_STEP);
        if (m_spread >= Param(P_SPREAD_MAX)) {
            m_spread = Param(P_SPREAD_MAX);
            m_spreadDir = 1;
        }
    } else {
        m_spread -= Param(P_SPREAD_STEP);
        if (m_spread <= Param(P_SPREAD_MIN)) {
            m_spread = Param(P_SPREAD_MIN);
            m_spreadDir = 0;
        }
    }
    // A plain sum: at most a pair a frame.
    m_fireAcc += Param(P_A32_FIRE_RATE);
    if (m_fireAcc >= 0x10000) {
        m_fireAcc -= 0x10000;
        // Two fans, the spread to either side of pod 0's heading, each 256 steps wide.
        const int32_t spread = m_spread >> 16;
        const auto drawA = static_cast<int>(Random1(512));
        // This fan is drawn upwards from its lower end and the other downwards from its upper end,
        // so equal draws give mirrored shots: with m_angle at 1000, a spread of 300 and both draws
        // 100, they leave at 544 and 1456.
        const int a = WrapAngle(drawA + WrapAngle(m_angle - spread) - 256);
        AddUnitTask(std::make_unique<CAttack32Shot>(m_x, m_y, a, 0), Param(P_A32_SHOT_LAYER), 0);
        const auto drawB = static_cast<int>(Random1(512));
        const int b = WrapAngle(WrapAngle(m_angle + spread) - drawB + 256);
        AddUnitTask(std::make_unique<CAttack32Shot>(m_x, m_y, b, 1), Param(P_A32_SHOT_LAYER), 0);
    }
}

void CAttack32::DrawPods() const {
    if (!mPodSprites || !mCoreSprites || m_scale == 0) {
        return;
    }
    // The turning of images is rationed among the standing attacks, their count taken as at least
    // 1 for the division. A pod past the ration keeps its last image but is still drawn at its
    // present place; the core is turned when the full number is granted.
    const int64_t share = POD_TURNS_MOST / std::max<int64_t>(m_row.mStanding, 1);
    const int64_t turns = gPodTurnsBound.Hold(TURNS, share);
    for (int k = 0; k < 3 && k < turns; ++k) {
        mPodSprites->RotateCell(0, *mPodSprites, k + 1, WrapAngle(m_angle + 1365 * k));
    }
    if (turns == TURNS) {
        mCoreSprites->RotateCell(0, *mCoreSprites, 1, WrapAngle(m_angle + 2048));
    }
    for (int k = 0; k < 3; ++k) {
        mPodSprites->DrawScaled(k + 1, m_x + m_podOffset[k].x, m_y + m_podOffset[k].y, m_scale);
    }
    mCoreSprites->DrawScaled(1, m_x + m_coreOffset.x, m_y + m_coreOffset.y, m_scale);
}

// Clamped into the bounce box, as a shot starting outside could be turned round at its first move
// although it was heading in. The mask keeps the kind a valid index of 0 or 1.
CAttack32Shot::CAttack32Shot(int32_t x, int32_t y, int angle, int kind)
    : CShotBase(std::clamp(x, 4 << 16, 636 << 16), std::clamp(y, 4 << 16, 476 << 16), angle,
                Param(P_A32_SHOT_SPEED), mSpreadShotSprites[kind & 1].get(), kSpreadShotStyle),
      m_kind(kind & 1) {}

bool CAttack32Shot::Update() {
    if (Erase()) {
        return false;
    }
    if (m_age < Param(P_A32_BOUNCE)) {
        // Turned back on the axis that would leave the box: x first, then y on the new angle.
        const int64_t nx = int64_t{m_x} + m_vx;
        if (nx < int64_t{BOUNCE_BOX.left} << 16 || nx > int64_t{BOUNCE_BOX.right} << 16) {
            // Mirrors the heading left to right: 256 becomes 1792. The sine is unchanged, so m_vy
            // can stay.
            m_angle = WrapAngle(2048 - m_angle);
            m_cell = AngleToDirection(m_angle, 5);
            m_vx = StepX(m_angle, m_speed);
        }
        const int64_t ny = int64_t{m_y} + m_vy;
        if (ny < int64_t{BOUNCE_BOX.top} << 16 || ny > int64_t{BOUNCE_BOX.bottom} << 16) {
            // Mirrors it top to bottom: 256 becomes 3840. The cosine is unchanged, so m_vx can
            // stay; in a corner both turns apply.
            m_angle = WrapAngle(-m_angle);
            m_cell = AngleToDirection(m_angle, 5);
            m_vy = StepY(m_angle, m_speed);
        }
        m_x += m_vx;
        m_y += m_vy;
    } else {
        // Past the bounce age the edges no longer turn the shot, so it flies out and the cull ends
        // it.
        m_x += m_vx;
        m_y += m_vy;
        if (Culled()) {
            return false;
        }
    }
    vlt::mMarkerHit |= HitTest();
    CountHeld(m_age); // held at its greatest: past any bounce age
    return true;
}

} // namespace vt10b
