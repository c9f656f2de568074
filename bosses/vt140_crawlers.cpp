// Attacks 1 and 2: the tail's edge crawlers with their rings and sparks, the head's bouncing volleys; and
// the rows that start every attack of the unit.
#include <algorithm>
#include <memory>

#include "bosses/shot.h"
#include "bosses/vt140_attacks.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt140 {

namespace {

// Attacks 1 and 4 act from the tail, 2 and 8 from the head.
template <class T, bool FromTail> std::unique_ptr<CTask> Make(CBossFrame& boss, const AttackRow& row) {
    // The position is read once, when the attack is made. The cast relies on these rows being used
    // only with this unit's boss.
    if (FromTail) {
        const TrailPoint& tail = static_cast<CBoss&>(boss).BodyPoint(TAIL_POINT);
        return std::make_unique<T>(boss, row, tail.x, tail.y);
    }
    return std::make_unique<T>(boss, row, boss.m_x, boss.m_y);
}

// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {ATTACK_CRAWLERS, Make<CAttack1, true>,  ATTACK_LAYER, -1, P_A1_END_TIMER, ATTACK_CRAWLERS},
    {ATTACK_BOUNCE,   Make<CAttack2, false>, ATTACK_LAYER, -1, P_A2_END_TIMER, ATTACK_BOUNCE},
    {ATTACK_MISSILES, Make<CAttack4, true>,  ATTACK_LAYER, -1, P_A4_END_TIMER, ATTACK_MISSILES},
    {ATTACK_BARS,     Make<CAttack8, false>, ATTACK_LAYER, -1, P_A8_END_TIMER, ATTACK_BARS},
};
// clang-format on

// The crawl's pixel steps and headings by direction: up, left, down, right.
constexpr int kStepX[4] = {0, -1, 0, 1};
constexpr int kStepY[4] = {-1, 0, 1, 0};

int CrawlHeading(int dir) {
    // Gives up 1024, left 2048, down 3072 and right 0.
    return ((dir + 1) * 1024) & 4095;
}

// Candidate k of five from dir: side 0 tries to turn one way first, side 1 the other.
int Candidate(int dir, int side, int k) {
    // From up (0), side 0 tries left, up, right, down and then left again; side 1 mirrors this.
    // The crawler thus hugs one side of the wall and turns back only when nothing else is open.
    return (side == 0 ? dir + 1 - k : dir - 1 + k) & 3;
}

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

CSnakeAttack::CSnakeAttack(CBossFrame& boss, const AttackRow& row, int32_t x, int32_t y)
    : CAttackBase(boss, row), m_snake(static_cast<CBoss*>(&boss)), m_aim(MarkerAngleFrom(x, y)) {
    m_x = x;
    m_y = y;
}

bool CSnakeAttack::TurnTail(CBoss& snake) {
    m_aim = MarkerAngleFrom(m_x, m_y);
    // Exactly opposite, the tail turns toward larger angles.
    int d = WrapAngle(m_aim - snake.m_tailAngle);
    if (d > 2048) {
        d -= 4096;
    }
    const int32_t step = Param(P_TAIL_TURN);
    // DrawBody leaves this angle alone while BS_ATTACKING is set, so the two do not pull against
    // each other. The clamp lets the last step land exactly, which the equality below needs: with
    // a step of 64, a gap of 100 closes as 64 and then 36. The step must not be negative, or the
    // clamp's bounds would be reversed.
    snake.m_tailAngle = WrapAngle(snake.m_tailAngle + std::clamp(d, -step, step));
    return snake.m_tailAngle == m_aim;
}

// ---- Attack 1 ------------------------------------------------------------------------------------------

bool CSnakeAttack::WaitAndAimTail(CBoss& snake, int waitParam) {
    // Phase 0 waits, phase 1 turns the tail, and from phase 2 on this returns true without
    // touching anything. The frame count is zeroed on each change, so the caller's own timing
    // starts at 0 on the same frame the aim is reached.
    if (m_phase == 0) {
        if (!At(Param(waitParam))) {
            return false;
        }
        m_phase = 1;
        m_frame = 0;
    }
    if (m_phase == 1) {
        if (!TurnTail(snake)) {
            return false;
        }
        m_frame = 0;
        m_phase = 2;
    }
    return true;
}

bool CAttack1::Phase() {
    CBoss* snake = Snake();
    if (!snake) {
        return false;
    }
    if (!WaitAndAimTail(*snake, P_A1_WAIT)) {
        return true;
    }
    const int32_t period = Param(P_A1_PERIOD);
    if (Every(period)) {
        // The pair leaves half a spread to either side of the tail, with opposite sides so that
        // the two crawl in mirrored fashion. A spread of 400 gives 200 each way.
        const int32_t half = Param(P_A1_SPREAD) / 2;
        AddUnitTask(std::make_unique<CEdgeCrawler>(m_x, m_y, WrapAngle(snake->m_tailAngle - half), 0),
                    SHOT_LAYER, 1);
        AddUnitTask(std::make_unique<CEdgeCrawler>(m_x, m_y, WrapAngle(half + snake->m_tailAngle), 1),
                    SHOT_LAYER, 1);
    }
    // Five pairs with a period of 30 leave on frames 0, 30, 60, 90 and 120. The test follows the
    // firing, so the last pair is out before the attack ends.
    if (m_frame == (int64_t{Param(P_A1_PAIRS)} - 1) * period) { // the last pair's frame, in 64 bits
        return EndWithTimer();
    }
    return true;
}

// ---- Edge crawler --------------------------------------------------------------------------------------

bool IsWallPixel(int x, int y) {
    // One pixel beyond each border is accepted, so the map must be readable there; crawlers probe
    // neighbours of border pixels without checks of their own.
    if (!gaPixelState || x < -1 || y < -1 || x > FIELD_WIDTH || y > FIELD_HEIGHT) {
        return false;
    }
    return (gaPixelState[y][x] & (PS_EDGE | PS_LINE)) != 0;
}

// The first direction leads back against the flight. In CrawlHeading's terms, angle 0 (right)
// gives 1 (left). Between the axes, each side takes a different part of the reversal: angle 500,
// between right and up, gives down for side 0 and left for side 1.
int CrawlStartDirection(int angle, int side) {
    angle = WrapAngle(angle);
    const int quadrant = angle >> 10;
    if ((angle & 1023) == 0) {
        return (quadrant + 1) & 3;
    }
    return (quadrant + (side == 0 ? 2 : 1)) & 3;
}

CEdgeCrawler::CEdgeCrawler(int32_t x, int32_t y, int angle, int side)
    : m_side(side), m_x(x), m_y(y), m_angle(angle) {}

bool CEdgeCrawler::StepOnWall(int dir) {
    const int px = m_x >> 16, py = m_y >> 16;
    for (int k = 0; k < 5; ++k) {
        const int d = Candidate(dir, m_side, k);
        if (IsWallPixel(px + kStepX[d], py + kStepY[d])) {
            m_dir = d;
            // Snaps to whole pixels, which the comparison with the landing point relies on. If no
            // neighbour is a wall, position and direction stay as they were.
            m_x = (px + kStepX[d]) << 16;
            m_y = (py + kStepY[d]) << 16;
            m_angle = CrawlHeading(d);
            return true;
        }
    }
    return false;
}

bool CEdgeCrawler::Update() {
    if (vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, Param(P_CRAWL_SPEED), false);
        return false;
    }
    switch (m_phase) {
    case 0: { // flight, until a wall of the field
        // A straight flight crosses the field's surroundings in fewer pixel steps than FLIGHT_STEPS_MOST: one
        // that has not landed by then is outside them, and culled below.
        // The steps it had left when it stopped at the bound, unlanded, are counted as refused.
        const int32_t flight = Param(P_CRAWL_FLIGHT);
        // Rounds up to whole steps: a flight of 2.5 pixels asks for three, of 1, 1 and 0.5. No
        // step exceeds one pixel, so a fast crawler is tested along its path instead of jumping
        // over a thin wall.
        const int64_t asked = flight > 0 ? (int64_t{flight} + 0xFFFF) >> 16 : 0;
        gFlightBound.Reach(asked);
        int64_t steps = 0;
        for (int32_t r = flight; steps < asked && steps < FLIGHT_STEPS_MOST; r -= 0x10000, ++steps) {
            const int64_t part = std::min<int32_t>(r, 0x10000);
            m_x += static_cast<int32_t>((part * CosFx(m_angle)) >> 16);
            m_y += static_cast<int32_t>((part * SinFx(m_angle)) >> 16);
            const int px = m_x >> 16, py = m_y >> 16;
            if (px >= 0 && px < FIELD_WIDTH && py >= 0 && py < FIELD_HEIGHT && IsWallPixel(px, py)) {
                m_frame = 0;
                m_phase = 1;
                break;
            }
        }
        if (m_phase == 0 && steps < asked) {
            gFlightBound.Refuse(asked - steps);
        }
        if (OutsideNarrowBox(m_x, m_y)) {
            return false;
        }
        break;
    }
    case 1: // landed: wait, then step onto the wall
        // The count is already 1 at the first test, because the landing frame still runs the
        // increment at the end; the parameter therefore has to be at least 1.
        if (m_frame != Param(P_CRAWL_LANDED)) {
            break;
        }
        m_phase = 2;
        m_frame = 0;
        if (!StepOnWall(CrawlStartDirection(m_angle, m_side))) {
            return false;
        }
        // Recorded after the first step, so the closing test compares like with like. Direction is
        // part of it because a crawler may pass the same pixel the other way, for instance when
        // coming back out of a dead end.
        m_startDir = m_dir;
        m_startX = m_x;
        m_startY = m_y;
        [[fallthrough]];
    default: { // crawling
        // The fraction carries over: at 1.5 pixels a frame it takes one step, then two. Steps cut
        // off by the bound stay in the accumulator.
        m_moveAcc += Param(P_CRAWL_SPEED);
        const int64_t steps = gCrawlBound.Hold(m_moveAcc >= 0x10000 ? m_moveAcc >> 16 : 0, CRAWL_STEPS_MOST);
        for (int64_t i = 0; i < steps; ++i) {
            m_moveAcc -= 0x10000;
            if (!StepOnWall(m_dir)) {
                const int32_t a = static_cast<int32_t>(Random2(16));
                const int32_t b = static_cast<int32_t>(Random2(16));
                AddUnitTask(
                    std::make_unique<CBlast16>(m_x, m_y, 0, 0, (a + b + 15) << 10, VEL_AUTO, VEL_AUTO),
                    BLAST_LAYER, 1);
                return false;
            }
            if (m_x == m_startX && m_y == m_startY && m_dir == m_startDir) {
                return false; // back where it landed
            }
        }
        // The count is 0 when the crawl begins, so the first ring leaves at once.
        const int32_t ring = Param(P_CRAWL_RING_PERIOD);
        if (ring != 0 && Remainder(m_frame, ring) == 0) {
            for (int k = 0; k < 6; ++k) {
                // Multiplying before dividing keeps rounding from adding up: the angles are offset
                // by 0, 682, 1365, 2048, 2730 and 3413.
                AddUnitTask(std::make_unique<CCrawlerShot>(m_x, m_y, WrapAngle(m_angle + 4096 * k / 6)),
                            SHOT_LAYER, 0);
            }
        }
        if (m_frame == Param(P_CRAWL_FRAMES)) {
            return false;
        }
        break;
    }
    }
    // A wall claimed away or a cut line closed under it ends it.
    if (m_phase > 0 && m_x >= 0 && m_x < (FIELD_WIDTH << 16) && m_y >= 0 && m_y < (FIELD_HEIGHT << 16) &&
        !IsWallPixel(m_x >> 16, m_y >> 16)) {
        return false;
    }
    const int32_t sparks = Param(P_SPARK_PERIOD);
    // Uses its own counter because m_frame restarts with each phase, which would upset the rhythm
    // of the sparks.
    if (sparks != 0 && Remainder(m_emitCount, sparks) == 0) {
        AddUnitTask(std::make_unique<CCrawlerSpark>(m_x, m_y), EMITTER_LAYER, 0);
    }
    ++m_frame;
    ++m_emitCount;
    return true;
}

void CEdgeCrawler::Draw() {
    if (!mCrawlerSet) {
        return;
    }
    mCrawlerSet->Draw(0, m_x, m_y);
    const int mx = vlt::mMarkerX, my = vlt::mMarkerY;
    // The rectangle is drawn only while the marker's own pixel carries PS_LINE. The bounds come
    // first because the map is indexed directly here.
    if (gaPixelState && mx >= 0 && mx < FIELD_WIDTH && my >= 0 && my < FIELD_HEIGHT &&
        (gaPixelState[my][mx] & PS_LINE) != 0) {
        mCrawlerSet->DrawHitRect(m_x, m_y, 0x10000);
    }
}

bool CCrawlerSpark::Update() {
    m_anim += Param(P_SPARK_ANIM);
    // Ending at 8 << 16 keeps the drawn cell within 0 to 7.
    return m_anim < (8 << 16);
}

void CCrawlerSpark::Draw() {
    if (mCrawlerSet) {
        mCrawlerSet->Draw(m_anim >> 16, m_x, m_y);
    }
}

CCrawlerShot::CCrawlerShot(int32_t x, int32_t y, int angle)
    : m_x(x), m_y(y), m_vx(AlongX(angle, Param(P_CRAWL_SHOT_SPEED))),
      m_vy(AlongY(angle, Param(P_CRAWL_SHOT_SPEED))), m_angle(angle) {}

bool CCrawlerShot::Update() {
    if (vlt::mEraseState != 0) {
        const int32_t speed = static_cast<int32_t>(Random1(50));
        AddUnitTask(std::make_unique<CScoreChip>(m_x, m_y, m_angle, (speed + 20) << 10), CHIP_LAYER, 1);
        const int32_t a = static_cast<int32_t>(Random2(16));
        const int32_t b = static_cast<int32_t>(Random2(16));
        // The blast takes over the shot's velocity and so drifts on along its path.
        AddUnitTask(std::make_unique<CBlast16>(m_x, m_y, 0, 0, (a + b + 15) << 10, m_vx, m_vy), BLAST_LAYER,
                    1);
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    if (OutsideNarrowBox(m_x, m_y)) {
        return false;
    }
    m_anim = (m_anim + Param(P_CRAWL_SHOT_ANIM)) % (8 << 16);
    if (mCrawlerShotSet) {
        vlt::mMarkerHit |= mCrawlerShotSet->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CCrawlerShot::Draw() {
    if (mCrawlerShotSet) {
        // The remainder in Update keeps the sign of its left side, so a negative animation step
        // could leave a negative cell; the clamp catches that.
        mCrawlerShotSet->Draw(std::clamp(m_anim >> 16, 0, 7), m_x, m_y);
        mCrawlerShotSet->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- Attack 2 ------------------------------------------------------------------------------------------

int BounceVolleyAngle(int32_t r, int32_t m, int32_t spread) {
    // Spreads r over four quarter turns, each 1024 - 3m values long and starting h past its axis.
    // With m = 40 (h = 20) and spread = 200, r = 904 is the first value of the second quarter: q =
    // 1 and a = 904 + 20 + 120 = 1044.
    const int32_t h = m / 2;
    const auto q = static_cast<int32_t>(int64_t{r} / std::max(1024 - 3 * m, 1));
    int32_t a = r + h + 3 * m * q;
    if ((a & 1023) > 1024 - spread - h) {
        a += h;
    }
    // Sees the angle after the first nudge, so both can apply. With the same numbers, r = 800
    // gives 820, then 840, then 860.
    if ((a & 1023) > spread - h) {
        a += h;
    }
    return a;
}

bool CAttack2::Phase() {
    if (m_phase == 0) {
        if (!At(Param(P_A2_WAIT))) {
            return true;
        }
        m_phase = 1;
        m_frame = 0;
    }
    if (Every(Param(P_A2_PERIOD))) {
        const int32_t m = Param(P_A2_MARGIN), spread = Param(P_A2_SPREAD);
        // The range is four times the quarter length used by BounceVolleyAngle, 3616 = 4 * 904 for
        // m = 40, so the quarter number stays within 0 to 3. The lower bound of 1 covers margins
        // that use up the whole turn.
        const int32_t r = static_cast<int32_t>(Random1(static_cast<uint32_t>(std::max(4096 - 12 * m, 1))));
        const int a = BounceVolleyAngle(r, m, spread);
        // Three shots around a and three opposite: a = 860 with spread 200 gives 660, 860, 1060,
        // 2708, 2908 and 3108. They are the minions' bouncing shots, so a change to CBounceShot
        // affects both.
        for (int angle : {a, a + spread, a - spread + 2048, a + 2048, a + spread + 2048, a - spread}) {
            AddUnitTask(std::make_unique<CBounceShot>(m_x, m_y, WrapAngle(angle)), SHOT_LAYER, 0);
        }
    }
    // Comes after the volley, so one due on this frame still leaves.
    if (At(Param(P_A2_LAST))) {
        return EndWithTimer();
    }
    return true;
}

} // namespace vt140
