/*
 * Starts the unit's eight attacks from one row table and runs those of bits 1, 2, 4 and 8 with
 * what they launch. An attack's Phase adds emitters, blocks or tails as tasks of their own, and
 * the emitters lay mines as they fly. Positions are 16.16; mines, blocks and tails OR their hits
 * into vlt::mMarkerHit, and a set erase state ends or bursts them. Bits 1, 2 and 4 end through
 * their own timer, while bit 8 leaves that to its last tail. The blade helpers at the end draw and
 * hit-test one arm for a caller that holds its place.
 */
#include "bosses/vt090_attacks.h"

#include <algorithm>
#include <memory>

#include "bosses/unit_motion.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"

namespace vt090 {

namespace {

// Bits 4 and 16 first turn the boss toward the marker (its target heading stays).
void FaceMarker(CBossFrame& boss) {
    boss.m_angle = AimAtMarker(boss.m_x, boss.m_y);
}
std::unique_ptr<CTask> MakeAttack4(CBossFrame& boss, const AttackRow& row) {
    FaceMarker(boss);
    return std::make_unique<CAttack4>(boss, row);
}
std::unique_ptr<CTask> MakeAttack16(CBossFrame& boss, const AttackRow& row) {
    // Has to come first: the attack is handed the heading this gives the boss.
    FaceMarker(boss);
    return std::make_unique<CAttack16>(boss, row, boss.m_angle);
}
std::unique_ptr<CTask> MakeAttack32(CBossFrame& boss, const AttackRow& row) {
    // No turn toward the marker here: the fans get the heading the boss already has.
    return std::make_unique<CAttack32>(boss, row, boss.m_angle);
}
std::unique_ptr<CTask> MakeAttack64(CBossFrame& boss, const AttackRow& row) {
    std::unique_ptr<CTask> attack =
        std::make_unique<CAttack64>(boss, row, &static_cast<CBoss&>(boss).m_wanderSpeed);
    // Counted after construction, so the attack's constructor still sees the count without itself.
    ++mRingAttacks;
    return attack;
}
// Every living minion freezes before the attack starts.
std::unique_ptr<CTask> MakeAttack128(CBossFrame& boss, const AttackRow&) {
    boss.TriggerMinions();
    return std::make_unique<CAttack128>();
}

// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {ATTACK_LOOPS,        MakeRowAttack<CAttack1>,   ATTACK_LAYER, -1, P_A1_END_TIMER,   ATTACK_LOOPS},
    {ATTACK_HOMING_MINES, MakeRowAttack<CAttack2>,   ATTACK_LAYER, -1, P_A2_END_TIMER,   ATTACK_HOMING_MINES},
    {ATTACK_BLOCKS,       MakeAttack4,   ATTACK_LAYER, -1, P_A4_WAIT,        ATTACK_BLOCKS},
    {ATTACK_TAILS,        MakeRowAttack<CAttack8>,   ATTACK_LAYER, -1, P_A8_END_TIMER,   ATTACK_TAILS},
    {ATTACK_SQUARES,      MakeAttack16,  ATTACK_LAYER, -1, P_A16_END_TIMER,  ATTACK_SQUARES},
    {ATTACK_FANS,         MakeAttack32,  ATTACK_LAYER, -1, P_A32_END_TIMER,  EARN_FANS},
    {ATTACK_RINGS,        MakeAttack64,  ATTACK_LAYER, -1, P_A64_END_TIMER,  EARN_RINGS},
    {ATTACK_FREEZE,       MakeAttack128, ATTACK_LAYER, -1, P_A128_END_TIMER, 0},
};
// clang-format on

const MineStyle kMine1{&mMineSprites1, P_A1_MINE_AGE, P_A1_MINE_HARM, 16};
// A style holds the address of the set's owning pointer, not the set, so it can be built before
// the art is loaded. CMine looks through it each frame and skips the hit test and the drawing
// while it is null.
const MineStyle kMine2{&mMineSprites2, P_A2_MINE_AGE, P_A2_MINE_HARM, 16};
// Twelve rows, not sixteen: the set has 384 cells, 32 to a row. A larger number would let the age
// pick cells past its end.
const MineStyle kMine128{&mMineSprites128, P_A128_MINE_AGE, P_A128_MINE_HARM, 12};

// The path points a tail makes room for at its start; a longer path grows as it goes out.
constexpr int64_t PATH_RESERVE = 1202;

// A 32-bit product that wraps as the game's does.
int32_t Mul32(int32_t a, int32_t b) {
    return a * b;
}

// (a >> 8) times (b >> 8): a 16.16 product kept in 32 bits.
int32_t MulShifted(int32_t a, int32_t b) {
    // Dropping 8 bits from each factor leaves the product in 16.16: 1.5 times 2.0 is 0x180 * 0x200
    // = 0x30000, which is 3.0. The low 8 bits of both factors are lost.
    return Mul32(a >> 8, b >> 8);
}

// One more frame toward the next aim: the count drops by the period once it reaches it. A period below 1
// never brings the count back to 0: it stands past it, and the mover keeps the aim it has.
void CountToAim(int32_t& counter, int32_t period) {
    // Callers aim when the count is 0. With a period of 60 the sixtieth call brings it back to 0;
    // with a period of 1 every call does.
    if (period < 1) {
        counter = 1;
    } else if (++counter >= period) {
        counter -= period;
    }
}

// A chip of the current level at the front of layer 3.
void AddChip(int32_t x, int32_t y, int32_t angle, int32_t speed) {
    AddPlayTask(std::make_unique<CScoreChip>(x, y, angle, speed), CHIP_LAYER, 1);
}

// A chip of a Random1 speed (drawn first) and angle.
void AddRandomChip(int32_t x, int32_t y) {
    // Two statements fix the order of the draws, which the argument list of a call would leave
    // open. A speed draw of 30 becomes 50 << 10, about 0.78 in 16.16.
    const int32_t speed = static_cast<int32_t>(Random1(50));
    const int32_t angle = static_cast<int32_t>(Random1(4096));
    AddChip(x, y, angle, (speed + 20) << 10);
}

// The animation step of a blast or burst spark: (Random2(16) + Random2(16) + 15) << 10.
int32_t RandomBlastStep() {
    // Adding two draws makes middling steps more frequent than very slow or fast ones. In this
    // file Random2 feeds just sparks and blasts, while launches and chips draw from Random1; keep
    // the two apart.
    const int32_t a = static_cast<int32_t>(Random2(16));
    const int32_t b = static_cast<int32_t>(Random2(16));
    return (a + b + 15) << 10;
}

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

// ---- Helpers -------------------------------------------------------------------------------------------

bool Erasing() {
    return vlt::mEraseState != 0;
}

bool Outside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The edges are whole pixels and count as inside: with a right edge of 719, 719.0 is still in
    // and 719.5 is out.
    const int64_t px = x, py = y;
    return px < (int64_t{left} << 16) || px > (int64_t{right} << 16) || py < (int64_t{top} << 16) ||
           py > (int64_t{bottom} << 16);
}

// Turns from one angle toward another the short way, by at most limit, which must be 0 or more for
// std::clamp. From 100 to 4000 the difference 3900 becomes -196, and a limit of 50 gives the angle
// 50. wrapAbove settles the exact half turn: at 2047 a difference of 2048 becomes -2048, so the
// turn runs toward lower angles.
int ShortTurn(int from, int to, int32_t limit, int wrapAbove) {
    int d = WrapAngle(to - from);
    if (d > wrapAbove) {
        d -= 4096;
    }
    d = std::clamp(d, -limit, limit);
    return WrapAngle(from + d);
}

// The product is formed in 64 bits, so the fraction of both factors counts until the final shift:
// speed 3.0 at a cosine of 0.5 gives 1.5.
int32_t StepX(int angle, int32_t speed) {
    return static_cast<int32_t>((static_cast<int64_t>(CosFx(WrapAngle(angle))) * speed) >> 16);
}

int32_t StepY(int angle, int32_t speed) {
    return static_cast<int32_t>((static_cast<int64_t>(SinFx(WrapAngle(angle))) * speed) >> 16);
}

void MineBurst(int32_t x, int32_t y) {
    AddRandomChip(x, y);
    for (int i = 0; i < 3; ++i) {
        const int32_t step = RandomBlastStep();
        const int32_t angle = static_cast<int32_t>(Random2(4096));
        const int32_t speed = static_cast<int32_t>(Random2(50));
        AddPlayTask(std::make_unique<CSpark8B>(x, y, (speed + 20) << 10, angle, step, 1, VEL_AUTO, VEL_AUTO),
                    BLAST_LAYER, 1);
    }
}

bool HitDisplay() {
    return CFG_HIT_DISP.Get(vlt::mSystemData.mSettings) != 0;
}

// ---- Mines ---------------------------------------------------------------------------------------------

CMine::CMine(int32_t x, int32_t y, int32_t angle, const MineStyle& style)
    : m_x(x), m_y(y), m_angle(angle), m_column(AngleToHalfDirection(WrapAngle(angle), 6)), m_style(style) {}

// The erase test comes before aging, so a mine on its last frame still bursts into its chip and
// sparks. A mine that dies of age leaves nothing.
bool CMine::Update() {
    if (Erasing()) {
        MineBurst(m_x, m_y);
        return false;
    }
    m_age += Param(m_style.mAgeParam);
    // Keeps the row that Draw computes inside the set: with 16 rows an age of 15.9 shows row 15
    // and 16.0 ends the mine. A wrapped, negative age would give a negative cell.
    if ((m_age >> 16) >= m_style.mRows || m_age < 0) {
        return false;
    }
    if (m_age >= Param(m_style.mHarmParam)) {
        return true; // fading: it no longer hurts
    }
    if (const SpriteSet* set = m_style.mSet->get()) {
        vlt::mMarkerHit |= set->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CMine::Draw() {
    const SpriteSet* set = m_style.mSet->get();
    if (!set) {
        return;
    }
    // The age's whole part picks the row and the heading, fixed at creation, the column: at age
    // 3.5 the cell is three rows of MINE_HEADINGS plus the column.
    set->Draw(MINE_HEADINGS * (m_age >> 16) + m_column, m_x, m_y);
    if (m_age < Param(m_style.mHarmParam)) {
        set->DrawHitRect(m_x, m_y, 0x10000);
    }
}

CAttack1Mine::CAttack1Mine(int32_t x, int32_t y, int32_t angle) : CMine(x, y, angle, kMine1) {}
CAttack2Mine::CAttack2Mine(int32_t x, int32_t y, int32_t angle) : CMine(x, y, angle, kMine2) {}
CAttack128Mine::CAttack128Mine(int32_t x, int32_t y, int32_t angle) : CMine(x, y, angle, kMine128) {}

// ---- Bit 1 ---------------------------------------------------------------------------------------------

bool CAttack1::Phase() {
    if (m_frame % 20 == 0) {
        const int aim = AimAtMarker(vlt::mBossX, vlt::mBossY);
        const int32_t spread = static_cast<int32_t>(Random1(1024));
        // The offset runs from 1536 to 2559 around 2048, so the emitter leaves away from the
        // marker, within an eighth of a turn to either side. A spread of 512 sends it straight
        // away.
        const int a = WrapAngle(aim + spread + 1536);
        AddPlayTask(std::make_unique<CAttack1Emitter>(vlt::mBossX, vlt::mBossY, a), SHOT_LAYER, 0);
    }
    if (At(Param(P_A1_LAST))) {
        return EndWithTimer();
    }
    return true;
}

// Measures how far the marker lies to the side of the launch line and stores it as m_side, in
// 16.16 units of 236 pixels; 118 pixels off gives 0.5. Update scales the loop's sideways part by
// it: a negative value mirrors the loop, and 0 flattens it onto the line.
CAttack1Emitter::CAttack1Emitter(int32_t x0, int32_t y0, int32_t a)
    : m_x0(x0), m_y0(y0), m_angle(WrapAngle(a)), m_x(x0), m_y(y0) {
    // The marker's signed distance from the launch line, positive toward the heading a + 1024.
    const int64_t across =
        ((static_cast<int64_t>(x0) - (int64_t{vlt::mMarkerX} << 16)) * SinFx(m_angle)) >> 16;
    const int64_t along = (((int64_t{vlt::mMarkerY} << 16) - y0) * CosFx(m_angle)) >> 16;
    const int64_t t = across + along;
    m_side = static_cast<int32_t>((t << 16) / (int64_t{236} << 16));
}

bool CAttack1Emitter::Update() {
    // An erased emitter goes without a burst; the chips come from the mines it laid.
    if (Erasing()) {
        return false;
    }
    if (m_free) {
        m_heading = WrapAngle(m_heading + m_turn);
        m_x += StepX(m_heading, Param(P_A1_FREE_SPEED));
        m_y += StepY(m_heading, Param(P_A1_FREE_SPEED));
        // Tested just in free flight, so a loop may swing off the field and come back.
        if (Outside(m_x, m_y, -80, -80, 719, 559)) {
            return false;
        }
    } else {
        // The phase is the loop's own heading and turns by 32 a frame, stopping at half a turn.
        // Counted from 0, step 57 (1824) is the first to pass the 1800 that frees the emitter.
        m_phase = std::min(m_phase + 32, 2048);
        const int32_t loopSpeed = Param(P_A1_LOOP_SPEED);
        m_u += StepX(m_phase, loopSpeed);
        m_v += StepY(m_phase, loopSpeed);
        // Turns the loop's own axes onto the field: m_u runs along the launch heading and m_v
        // across it, with m_v scaled by m_side. Both sums start over from the launch point each
        // frame, so rounding in the turned position never builds up.
        const int32_t c = CosFx(m_angle);
        const int32_t s = SinFx(m_angle);
        // The loop's sums wrap as its products do.
        m_x = m_x0 + MulShifted(c, m_u) - Mul32(MulShifted(s, m_v) >> 8, m_side >> 8);
        m_y = m_y0 + Mul32(MulShifted(c, m_v) >> 8, m_side >> 8) + MulShifted(s, m_u);
        const int32_t cosPhase = CosFx(m_phase);
        // At a quarter turn the cosine is 0; both stored headings then stay as they are for that
        // frame.
        if (cosPhase != 0) {
            const auto bend = static_cast<int32_t>(
                (static_cast<int64_t>(m_side < 0 ? -int64_t{m_side} : m_side) * SinFx(m_phase)) >> 16);
            // The flight direction is the phase's direction with its sine scaled by the size of
            // m_side, then mirrored for a negative side. At phase 512 a side of 1.0 bends it by
            // 512, and a side of 0.5 by about 302.
            const int d = AngleOf(cosPhase, bend);
            m_prevHeading = m_heading;
            m_heading = m_side >= 0 ? WrapAngle(m_angle + d) : WrapAngle(m_angle - d);
        }
        // A heading of -1 means none has been taken yet. Two real ones are needed, since their
        // difference becomes the turn kept in free flight.
        if (m_phase >= 1800 && m_heading != -1 && m_prevHeading != -1) {
            m_free = 1;
            int turn = WrapAngle(m_heading - m_prevHeading);
            // Brings the turn into -2048..2047 before the clamp: 4000 is really -96.
            if (turn >= 2048) {
                turn -= 4096;
            }
            const int32_t limit = Param(P_A1_FREE_TURN);
            m_turn = std::clamp(turn, -limit, limit);
        }
    }
    // Reached after the cull, so an emitter that has left lays no mine on that frame.
    AddPlayTask(std::make_unique<CAttack1Mine>(m_x, m_y, WrapAngle(m_heading)), SHOT_LAYER, 0);
    return true;
}

// ---- Bit 2 ---------------------------------------------------------------------------------------------

bool CAttack2::Phase() {
    if (Every(Param(P_A2_PERIOD))) {
        const int aim = AimAtMarker(vlt::mBossX, vlt::mBossY);
        const int32_t r = static_cast<int32_t>(Random1(1024));
        // Offsets from the aim fall in 512..1023 or 2560..3071, so no emitter starts straight at
        // the marker: r = 100 gives 612 and r = 600 gives 2648.
        const int a = r < 512 ? WrapAngle(aim + r + 512) : WrapAngle(aim + r + 2048);
        AddPlayTask(std::make_unique<CAttack2Emitter>(vlt::mBossX, vlt::mBossY, a), SHOT_LAYER, 0);
    }
    if (At(Param(P_A2_LAST))) {
        return EndWithTimer();
    }
    return true;
}

CAttack2Emitter::CAttack2Emitter(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(WrapAngle(angle)), m_speed(Param(P_A2_START_SPEED)) {}

bool CAttack2Emitter::Update() {
    if (Erasing()) {
        return false;
    }
    // Plain 32-bit sums that wrap: a brake below 0 speeds the emitter up until its speed wraps below the low
    // one, which ends the phase.
    if (m_phase == 0) {
        m_speed -= Param(P_A2_BRAKE);
        // The speed is set to the low one exactly, however far the brake overshot. Starting at 4.0
        // with a brake of 0.5 and a low speed of 1.0, the seventh frame reaches 0.5, is put back
        // to 1.0 and opens phase 1.
        if (m_speed < Param(P_A2_LOW_SPEED)) {
            m_speed = Param(P_A2_LOW_SPEED);
            m_phase = 1;
        }
    } else if (m_phase == 1) {
        m_speed += Param(P_A2_ACCEL);
        if (m_speed > Param(P_A2_FAST_SPEED)) {
            m_phase = 2;
        }
    } else {
        m_speed = std::min(m_speed + Param(P_A2_ACCEL), Param(P_A2_TOP_SPEED));
    }
    // Tested before the count moves, so the aim is taken on the first frame. Between aims the
    // emitter keeps turning toward the old one.
    if (m_counter == 0) {
        m_aim = AimAtMarker(m_x, m_y);
    }
    // Uses the phase as just updated: the frame that ends the braking already turns by the slow
    // limit.
    m_angle = ShortTurn(m_angle, m_aim, Param(m_phase == 1 ? P_A2_TURN_SLOW : P_A2_TURN), 2047);
    CountToAim(m_counter, Param(P_A2_AIM_PERIOD));
    // Only the last phase culls: until then the emitter may fly far off the field, its place wrapping.
    m_x += StepX(m_angle, m_speed);
    m_y += StepY(m_angle, m_speed);
    if (m_phase == 2 && Outside(m_x, m_y, -20, -20, 659, 499)) {
        return false;
    }
    AddPlayTask(std::make_unique<CAttack2Mine>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    return true;
}

// ---- Bit 4 ---------------------------------------------------------------------------------------------

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {
    const int aim = AimAtMarker(vlt::mBossX, vlt::mBossY);
    const int32_t spread = static_cast<int32_t>(Random1(256));
    // Up to 128 to either side of the marker, about 11 degrees. Chosen once: the sparks and blocks
    // of this attack all use this heading.
    m_angle = WrapAngle(aim + spread - 128);
    // The heading holds for the whole attack, so the picture is turned once here and not for each
    // block. The blocks draw cell 1 of this shared set.
    if (mBlockSprites) {
        mBlockSprites->RotateCell(0, *mBlockSprites, 1, m_angle);
    }
}

bool CAttack4::Phase() {
    if (m_phase == 0) {
        // Resetting m_frame makes the wait count from here. The sparks still fly on this frame,
        // and a wait of 0 is met at once by the test below.
        if (At(Param(P_A4_CHARGE))) {
            m_frame = 0;
            m_phase = 1;
        }
        // Sparks gather about the boss: five large, then ten small.
        for (int i = 0; i < 15; ++i) {
            const int32_t step = static_cast<int32_t>(Random2(32));
            const int32_t spread = static_cast<int32_t>(Random2(1024));
            const int32_t speed = static_cast<int32_t>(Random2(150));
            // Spreads the sparks an eighth of a turn to either side of the blocks' heading.
            const int angle = WrapAngle(spread + m_angle - 512);
            std::unique_ptr<CTask> spark =
                i < 5 ? std::unique_ptr<CTask>(
                            std::make_unique<CSpark16>(vlt::mBossX, vlt::mBossY, (speed + 100) << 10, angle,
                                                       (step + 10) << 10, 0, VEL_AUTO, VEL_AUTO))
                      : std::make_unique<CSpark8B>(vlt::mBossX, vlt::mBossY, (speed + 200) << 10, angle,
                                                   (step + 10) << 10, 0, VEL_AUTO, VEL_AUTO);
            AddPlayTask(std::move(spark), BLAST_LAYER, 1);
        }
    }
    if (m_phase == 1 && At(Param(P_A4_WAIT))) {
        PlayUnitSound(SE_BLOCKS);
        m_frame = 0;
        m_phase = 2;
    }
    if (m_phase == 2) {
        // The end is tested before firing, so a block due on that very frame is not launched.
        if (At(Param(P_A4_LAST))) {
            return EndWithTimer(); // the wait's frames
        }
        if (Every(Param(P_A4_PERIOD))) {
            AddPlayTask(std::make_unique<CAttack4Block>(vlt::mBossX, vlt::mBossY, m_angle), SHOT_LAYER, 1);
        }
    }
    return true;
}

CAttack4Block::CAttack4Block(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(WrapAngle(angle)), m_vx(StepX(m_angle, Param(P_A4_SPEED))),
      m_vy(StepY(m_angle, Param(P_A4_SPEED))) {}

bool CAttack4Block::Update() {
    m_x += m_vx;
    m_y += m_vy;
    // The margin is 128 pixels, half the block's 256-pixel cell, around a 640 x 480 field.
    if (Outside(m_x, m_y, -128, -128, 767, 607)) {
        return false;
    }
    if (!Erasing()) {
        if (mBlockSprites) {
            // The picture is drawn here in Update; Draw adds just the hit rectangle.
            mBlockSprites->Draw(1, m_x, m_y);
            vlt::mMarkerHit |= mBlockSprites->HitMarker(m_x, m_y, 0x10000);
        }
        return true;
    }
    // An erased block becomes ten chips and ten sparks, all flying on along its heading at speeds
    // of their own.
    for (int i = 0; i < 10; ++i) {
        const int32_t chipSpeed = static_cast<int32_t>(Random1(50));
        AddChip(m_x, m_y, m_angle, (chipSpeed + 20) << 10);
        const int32_t step = RandomBlastStep();
        const int32_t speed = static_cast<int32_t>(Random2(50));
        AddPlayTask(
            std::make_unique<CSpark8B>(m_x, m_y, (speed + 20) << 10, m_angle, step, 1, VEL_AUTO, VEL_AUTO),
            BLAST_LAYER, 1);
    }
    return false;
}

void CAttack4Block::Draw() {
    if (mBlockSprites) {
        mBlockSprites->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- Bit 8 ---------------------------------------------------------------------------------------------

bool CAttack8::Phase() {
    if (Every(Param(P_A8_PERIOD))) {
        const int32_t heading = static_cast<int32_t>(Random1(4096));
        AddPlayTask(std::make_unique<CAttack8Tail>(vlt::mBossX, vlt::mBossY, heading, m_count), SHOT_LAYER,
                    0);
        ++m_count;
        // Compared after the increment: with three tails, numbers 0, 1 and 2, the attack stops as
        // the third is launched. No end timer is added here; Finish does that.
        if (m_count == Param(P_A8_TAILS)) {
            return false; // the last tail ends the attack
        }
    }
    return true;
}

// Sets room for one point per frame from 0 to P_A8_OUT plus one more: 10 gives 12. The sum is
// 64-bit so that the largest parameter cannot overflow, and the reserve is capped so that it asks
// for no huge block.
CAttack8Tail::CAttack8Tail(int32_t x, int32_t y, int32_t angle, int32_t index)
    : m_x(x), m_y(y), m_angle(WrapAngle(angle)), m_index(index), m_aim(AimAtMarker(x, y)),
      m_capacity(int64_t{std::max(Param(P_A8_OUT), 0)} + 2) {
    m_path.reserve(static_cast<size_t>(std::min<int64_t>(m_capacity, PATH_RESERVE)));
}

// Both places that store a point go through here, so mKept counts them all. Pulling back or
// popping lowers m_length alone; the points stay in m_path.
void CAttack8Tail::Keep(const PathPoint& point) {
    m_path.push_back(point);
    ++mKept;
}

// Returns false so that Update can end the task with it. Of three tails just number 2 adds the
// timer; the others leave silently.
bool CAttack8Tail::Finish(uint32_t bit) const {
    if (m_index == int64_t{Param(P_A8_TAILS)} - 1) { // 0 or below: no tail is the last
        AddEndTimer(mUnit, Param(P_A8_END_TIMER), bit);
    }
    return false;
}

bool CAttack8Tail::Update() {
    // The state test makes the head burst once. Since this runs before the state branches, popping
    // begins on the same frame.
    if (m_state != 2 && Erasing()) {
        AddRandomChip(m_x, m_y);
        AddPlayTask(std::make_unique<CBlast32>(m_x, m_y, 0, 0, RandomBlastStep(), VEL_AUTO, VEL_AUTO),
                    BLAST_LAYER, 1);
        m_state = 2;
        m_frame = 0;
    }
    if (m_state == 0) {
        // Counts before testing, unlike the homing emitter, because the constructor has already
        // aimed.
        CountToAim(m_aimCounter, Param(P_A8_AIM_PERIOD));
        if (m_aimCounter == 0) {
            m_aim = AimAtMarker(m_x, m_y);
        }
        m_angle = ShortTurn(m_angle, m_aim, Param(P_A8_TURN), 2047);
        // Uses the shortened product and not StepX, which keeps more low bits and would bend the
        // path slightly differently.
        m_x += MulShifted(CosFx(m_angle), Param(P_A8_SPEED));
        m_y += MulShifted(SinFx(m_angle), Param(P_A8_SPEED));
        // A plain sum that wraps: a rate of 1.0 or more marks every point and one of 0 or below none, until
        // the sum wraps round.
        m_markAcc += Param(P_A8_MARK);
        int32_t marked = 0;
        // At a rate of 0.25 every fourth point is marked. Unmarked points are stored too, as the
        // way back for the head, but are neither drawn nor hit.
        if (m_markAcc >= 0x10000) {
            m_markAcc -= 0x10000;
            marked = 1;
        }
        // When there is no room the head flies on but leaves no point.
        if (m_length < m_capacity && gTailPointsBound.Admit(mKept, KEPT_MOST)) {
            Keep({m_x, m_y, marked});
            ++m_length;
        }
        // The extra point is not counted in m_length, so the index m_length used in the pull stays
        // inside m_path.
        if (m_frame == Param(P_A8_OUT)) {
            m_state = 1;
            m_frame = 0;
            Keep({0, 0, 0}); // the point a pull of 0 takes the head to, kept whatever the others keep
        }
    } else if (m_state == 1) {
        m_length -= Param(P_A8_PULL); // at least 0, so it stays inside the path
        if (m_length < 1) {
            return Finish(ATTACK_TAILS);
        }
        // The head moves to the first point dropped: a pull of 3 from length 11 puts it on point
        // 8, with points 0..7 left as the tail.
        m_x = m_path[static_cast<size_t>(m_length)].x;
        m_y = m_path[static_cast<size_t>(m_length)].y;
    }
    if (m_state == 2) {
        // Pops from the head's end back toward the launch point. Unmarked points use up the
        // frame's quota as well, though they leave no chip or blast.
        for (int i = 0; i < Param(P_A8_POP) && m_length > 0; ++i) {
            const PathPoint& p = m_path[static_cast<size_t>(m_length - 1)];
            if (p.marked) {
                AddRandomChip(p.x, p.y);
                AddPlayTask(std::make_unique<CBlast16>(p.x, p.y, 0, 0, RandomBlastStep(), VEL_AUTO, VEL_AUTO),
                            BLAST_LAYER, 1);
            }
            --m_length;
        }
        if (m_length <= 0) {
            return Finish(0); // the boss's attack ends, earning nothing
        }
    }
    if (!Erasing()) {
        for (int i = 0; i < m_length && mDotSprites; ++i) {
            const PathPoint& p = m_path[static_cast<size_t>(i)];
            if (p.marked) {
                vlt::mMarkerHit |= mDotSprites->HitMarker(p.x, p.y, 0x10000);
            }
        }
        if (mHeadSprites) {
            vlt::mMarkerHit |= mHeadSprites->HitMarker(m_x, m_y, 0x10000);
        }
    }
    ++m_frame;
    return true;
}

void CAttack8Tail::Draw() {
    const bool erasing = Erasing();
    for (int i = 0; i < m_length && mDotSprites; ++i) {
        const PathPoint& p = m_path[static_cast<size_t>(i)];
        if (p.marked) {
            mDotSprites->Draw(0, p.x, p.y);
        }
    }
    if (!erasing && mHeadSprites) {
        mHeadSprites->Draw(0, m_x, m_y);
    }
    // A second pass, so that no dot or head covers a hit rectangle.
    for (int i = 0; i < m_length && mDotSprites; ++i) {
        const PathPoint& p = m_path[static_cast<size_t>(i)];
        if (p.marked) {
            mDotSprites->DrawHitRect(p.x, p.y, 0x10000);
        }
    }
    if (!erasing && mHeadSprites) {
        mHeadSprites->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- Blades --------------------------------------------------------------------------------------------

void DrawBlade(int32_t x, int32_t y, int drawnAngle, int hitAngle) {
    // The arm and its mask take separate angles, so the two may differ. To show what really hits,
    // hitAngle has to be the angle given to HitBlade.
    if (mArmSprites) {
        mArmSprites->Draw(AngleToHalfDirection(WrapAngle(drawnAngle), 6), x, y);
    }
    if (HitDisplay() && mArmMaskSprites) {
        mArmMaskSprites->Draw(AngleToHalfDirection(WrapAngle(hitAngle), 6), x, y);
    }
}

// Tests the same mask cell that DrawBlade shows for its hitAngle, whether or not the hit display
// is on.
void HitBlade(int32_t x, int32_t y, int angle) {
    if (mArmMaskSprites) {
        vlt::mMarkerHit |= mArmMaskSprites->HitMarkerMask(AngleToHalfDirection(WrapAngle(angle), 6), x, y);
    }
}

} // namespace vt090
