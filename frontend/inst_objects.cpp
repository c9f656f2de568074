/*
 * Runs the objects of a small playable demo: a pulsing start rectangle, the player's marker, a
 * serpent, its shots and the pieces left when the field is cleared. Pressing A in the start
 * chooser adds the marker and the serpent; the serpent then adds an attack, which adds shots and
 * reports its end through vlt::mInstBossState. Hits are gathered in vlt::mMarkerHit and acted on
 * in the marker's Draw. Claims are summed in InstCountClaim, which raises the clear and erase
 * flags that make the serpent, attack and shots end themselves. The graphics come from one shared
 * InstSprites pointer.
 */
#include "frontend/inst_objects.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/boss_state.h"
#include "frontend/inst_scene.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score.h"
#include "runtime/fade.h"
#include "runtime/input_pad.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"

namespace {

// One pixel, or a scale of 1, in the 16.16 fixed point used for positions, speeds and scales here.
constexpr int32_t kOne = 0x10000;
constexpr int kSoundShot = 35;
constexpr int kSoundChip = 13;
constexpr int kLayerMarker = 1;
constexpr int kLayerSerpent = 8;

// Borrowed, not owned: nothing here deletes the sprites, so their owner must replace or clear the
// pointer before freeing them.
InstSprites* gSprites = nullptr;

// The demo's speed table: level 3 moves about 2.7 pixels a frame.
constexpr int32_t kInstMarkerSpeed[MARKER_SPEED_LEVELS] = {85196,  111411, 144179, 176947,
                                                           209715, 235929, 262144, 288358};

// Multiplies two 16.16 values through 64 bits, since the raw product can overflow 32 bits before
// the shift. 1.5 times 0.5 is 0x18000 * 0x8000 >> 16 = 0xC000, or 0.75.
int32_t Scaled(int32_t v, int32_t scale) {
    return static_cast<int32_t>(static_cast<int64_t>(v) * scale >> 16);
}

void PlaySoundEffect(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

void AddInstBombShock() {
    if (vlt::mTaskList) {
        AddTask<CBombShock>(vlt::mTaskList, {kLayerMarker, 1, 0});
        vlt::mTaskList->Flush();
    }
}

// The start rectangle of a pulse phase, centred on the demo field.
RECT StartRect(int32_t size, int32_t h) {
    constexpr int fw = INST_FIELD_RIGHT - INST_FIELD_LEFT;
    constexpr int fh = INST_FIELD_BOTTOM - INST_FIELD_TOP;
    // The rectangle is size - h wide and h high, so width and height always add up to size, apart
    // from rounding. A size of 64 with h 32 gives a square of 32 by 32.
    return RECT{(h - size + fw) / 2 + INST_FIELD_LEFT, (fh - h) / 2 + INST_FIELD_TOP,
                (size - h + fw) / 2 + INST_FIELD_LEFT, (h + fh) / 2 + INST_FIELD_TOP};
}

// Takes 16.16 positions and tests them against the 640 x 480 screen widened by the margin; with
// margin 16, x from -16 to 655 still counts as inside.
bool Outside(int32_t x, int32_t y, int margin) {
    const int px = x >> 16;
    const int py = y >> 16;
    return px < -margin || px > 639 + margin || py < -margin || py > 479 + margin;
}

} // namespace

InstSprites::InstSprites() = default;
InstSprites::~InstSprites() = default;

InstSprites* GetInstSprites() {
    return gSprites;
}
void SetInstSprites(InstSprites* sprites) {
    gSprites = sprites;
}

// ---- Start chooser ------------------------------------------------------------------------------------

CInstStartChooser::CInstStartChooser() : m_rect{144, 200, 176, 232} {
    ClaimRect(m_rect);
    CombineBG(nullptr);
}

bool CInstStartChooser::Update() {
    // The phase runs through 0..31, and the rectangle changes on even phases only, which is every
    // second frame.
    m_phase = (m_phase + 1) & 31;
    if ((m_phase & 1) == 0) {
        // The old rectangle has to be given back before m_rect is overwritten, as its bounds are
        // kept nowhere else.
        ResetRect(m_rect);
        const int32_t size = 8 * m_phase + 64;
        int32_t h = 32;
        if (m_phase != 0) {
            // Apart from the square at phase 0, the height starts at a fifth of the size and a
            // random part is added. At phase 10 the size is 144, so h is 28 plus a draw bounded by
            // 86.
            const int32_t spread = static_cast<int32_t>(Random1(static_cast<uint32_t>(3 * size / 5)));
            h = size / 5 + spread;
        }
        m_rect = StartRect(size, h);
        ClaimRect(m_rect);
        CombineBG(nullptr);
    }
    if (vlt::mPad && vlt::mPad->IsPressed(PAD_A)) {
        AddTask<CInstMarker>(vlt::mTaskList, {kLayerMarker, 1, 0});
        // The serpent's constructor copies its start from mBossX and mBossY, so both are set
        // before the task is added. The last rectangle is not reset on this path and remains as
        // the claimed ground.
        vlt::mBossX = 176 * kOne;
        vlt::mBossY = 392 * kOne;
        AddTask<CInstSerpent>(vlt::mTaskList, {kLayerSerpent, 0, 0});
        return false;
    }
    return true;
}

// ---- Marker -------------------------------------------------------------------------------------------

MarkerRules CInstMarker::Rules(int32_t* budget) {
    // The budget pointer is stored in the rules, so the variable it points to must live as long as
    // they are used; the constructor passes the marker's own m_budget.
    MarkerRules r;
    r.speed = kInstMarkerSpeed;
    r.bounds = RECT{INST_FIELD_LEFT, INST_FIELD_TOP, INST_FIELD_RIGHT, INST_FIELD_BOTTOM};
    r.maskInput = false;
    r.moveAssist = false;
    r.bombNeedsStock = false;
    r.addBombShock = AddInstBombShock;
    r.budget = budget;
    r.recomposeAll = true;
    r.claimed = InstCountClaim;
    return r;
}

CInstMarker::CInstMarker() : CMarker(MarkerRules()) {
    // The base class is built first, with default rules; the real ones point at a member of this
    // class and are put in once the members exist.
    m_rules = Rules(&m_budget);
    vlt::mMarkerX = 176;
    vlt::mMarkerY = 240;
    vlt::mInvincibleTime = 0;
    vlt::mMarkerLarge = 0;
    vlt::mSpeedLevel = 3;
    vlt::mCutting = 0;
    vlt::mCutRect = {};
    vlt::mPlayFlags = PF_PLAYING;
}

void CInstMarker::Draw() {
    // Only the low byte holds the hits looked at here. The local copy can lose bits without
    // changing the shared vlt::mMarkerHit.
    int32_t h = vlt::mMarkerHit & 0xFF;
    const int32_t mx = vlt::mMarkerX * kOne;
    const int32_t my = vlt::mMarkerY * kOne;
    if ((vlt::mPlayFlags & PF_HITTABLE) && (h & HIT_BODY) && vlt::mShield > 0) {
        // A shield absorbs one body hit and is used up by it. HIT_LINE is left in place, so a line
        // hit still brings the marker down below.
        h &= ~HIT_BODY;
        vlt::mShield = 0;
        for (int i = 0; i < 200; ++i) {
            ShieldSpark(Random1, mx, my, 15, 0x30000);
        }
    }
    if (vlt::mPlayFlags & PF_HITTABLE) {
        if (vlt::mInvincibleTime > 0) {
            // Invincibility likewise masks the body hit only.
            h &= ~HIT_BODY;
        }
        if (h & (HIT_BODY | HIT_LINE)) {
            DieBursts(Random1); // and the marker stays down: the demo has no miss
            return;
        }
    }
    if (vlt::mPlayFlags == 0) {
        return;
    }
    if (vlt::mInvincibleTime > 0) {
        vlt::mInvincibleTime -= 1;
    }
    if (vlt::mGrazeHits > 0) {
        // The chain is extended before it is read, so the points are worked out from the chain
        // after this frame's grazes.
        AddChain(vlt::mGrazeHits);
        DecimalNumber points(vlt::mChain);
        points.MulInt(vlt::mGrazePoints);
        vlt::mPendingScore.Add(points);
    }
    // The mask wraps the animation at eight cells, and 10923 is about a sixth of a cell: six
    // frames add 65538 and reach cell 1.
    m_anim = (m_anim + 10923) & 0x7FFFF;
    // The counter drops by one a frame, so skipping odd values makes an invincible marker blink.
    // The animation above keeps running meanwhile.
    if (vlt::mInvincibleTime & 1) {
        return;
    }
    if (gSprites) {
        const SpriteSet* set = vlt::mShield > 0 ? gSprites->shield.get() : gSprites->marker.get();
        set->Draw(m_anim >> 16, mx, my);
    }
    if (vlt::mShield > 0) {
        m_sparkle = (m_sparkle + 1) % 6;
        if (m_sparkle == 1) {
            ShieldSpark(Random1, mx, my, 10, 0x10000);
        }
    }
}

// Called through the marker rules with the silhouette of each claim. The sum is kept up even when
// the tests below return early.
void InstCountClaim(int32_t silhouette) {
    vlt::mInstClaimedSilhouette += silhouette;
    // A field without silhouette cannot be cleared by its rate (the scene ends when its log is spent).
    if (vlt::mInstSilhouette <= 0 || vlt::mStageClear) {
        return;
    }
    // The rate is in thousandths and rounds down: 3 of 4 gives 750. The product is formed in 64
    // bits because multiplying by 1000 could overflow 32.
    const int64_t rate = static_cast<int64_t>(vlt::mInstClaimedSilhouette) * 1000 / vlt::mInstSilhouette;
    if (rate >= INST_CLEAR_RATE) {
        // The two flags serve different objects: the serpent and its attack watch mStageClear, the
        // shots watch mEraseState.
        vlt::mStageClear = 1;
        vlt::mEraseState = ERASE_RUNNING;
    }
}

// ---- Serpent ------------------------------------------------------------------------------------------

CInstSerpent::CInstSerpent() : m_ring(std::make_unique_for_overwrite<TrailPoint[]>(TRAIL_LENGTH)) {
    // The head starts where the chooser put the boss, and one random heading serves the body, the
    // target and the tail, so nothing has to turn at first.
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    const int32_t heading = static_cast<int32_t>(Random1(4096));
    m_angle = m_targetAngle = heading;
    m_timer = BOSS_START_TIMER;
    m_scale = kOne;
    m_state = BS_MOVE;
    if (gSprites) {
        m_fieldBox = gSprites->head->HitRect();
    }
    // The ring was allocated without initial values. Filling it with the start point lets
    // DrawPieces read a whole trail before the serpent has moved.
    std::fill(m_ring.get(), m_ring.get() + TRAIL_LENGTH, TrailPoint{m_x, m_y, heading});
    m_trail = m_ring.get();
    m_trailHead = 0;
    m_tailAngle = heading;
    m_tailX = m_x;
    m_tailY = m_y;
    // Publishes the address of m_state so that CInstAttack can end the attack state without
    // knowing the serpent.
    vlt::mInstBossState = &m_state;
}

CInstSerpent::~CInstSerpent() {
    // Withdraws the pointer only if it is still this serpent's, so a newer one's registration
    // survives.
    if (vlt::mInstBossState == &m_state) {
        vlt::mInstBossState = nullptr;
    }
}

bool CInstSerpent::Update() {
    if (vlt::mStageClear) {
        AddTask<CInstClearBurst>(vlt::mTaskList, {0, 0, 0}, m_x, m_y);
        return false;
    }
    if (m_state == BS_MOVE) {
        // The shorter of the vertical and horizontal runs at the head sets the target scale, so
        // the narrower direction decides the size.
        const int run = std::min(CountFieldRunV(m_x >> 16, m_y >> 16), CountFieldRunH(m_x >> 16, m_y >> 16));
        int32_t next = 0;
        // A new scale is taken only if the head's box passes the field test at that scale without
        // moving. StretchTrail needs both the old and the new scale and so runs before m_scale is
        // replaced.
        if (TickScale(*this, TargetScale(run), &next) && CanMoveRect(m_fieldBox, m_x, m_y, 0, 0, next)) {
            if (next > m_scale) {
                StretchTrail(m_trail, m_trailHead, m_scale, next);
            }
            m_scale = next;
        }
        BossWander(this, BOSS_WANDER_SPEED, 0, 0);
    }
    if (m_state & BS_TURNING) {
        TurnToward(m_angle, m_targetAngle, 0);
    }
    bool ready = false;
    if (m_state & BS_ATTACKING) {
        // Counts the frames since the last attack. At 1320 the serpent is forced back to BS_MOVE
        // with its timer at 0, and ready makes Decide choose the wind-up without a random turn.
        m_idle = 0;
    } else if (++m_idle >= 1320) {
        m_idle = 0;
        m_state = BS_MOVE;
        m_timer = 0;
        ready = true;
    }
    if (m_timer == 0) {
        Decide(ready);
    }
    // The head plays seven cells at about an eighth of a cell a frame, so each shows for around
    // eight frames.
    m_headAnim = (m_headAnim + 8193) % (7 * kOne);
    DrawPieces();
    // The timer falls after Decide has run, in the same frame: a wind-up of 10 ends ten frames
    // after it was chosen.
    if (m_timer > 0) {
        m_timer -= 1;
    }
    m_stateFrame += 1;
    return true;
}

// Picks the next state once the timer is out: a run-out state returns to moving, moving leads to a
// turn or a wind-up, and a wind-up leads to the attack.
void CInstSerpent::Decide(bool ready) {
    if (m_state & BS_RUN_OUT) {
        m_state = BS_MOVE;
        // Each random number has its own statement, which fixes the order of the draws; inside one
        // expression C++ would leave it open. With t1 = 20 and t2 = 3 the timer is 20 + 90 + 75 =
        // 185 frames.
        const int32_t t1 = static_cast<int32_t>(Random1(75));
        const int32_t t2 = static_cast<int32_t>(Random1(7));
        m_timer = t1 + t2 * 30 + 75;
        const int32_t d1 = static_cast<int32_t>(Random1(10));
        m_targetAngle += d1 - 30;
        const int32_t d2 = static_cast<int32_t>(Random1(10));
        m_targetAngle += d2;
        const int32_t d3 = static_cast<int32_t>(Random1(10));
        m_targetAngle = (m_targetAngle + d3) & 0xFFF;
    } else if (m_state == BS_MOVE) {
        const bool turn = !ready && Random1(6) < 4;
        if (turn) {
            m_state = BS_TURN;
            m_targetAngle = static_cast<int32_t>(Random1(4096));
            m_timer = BOSS_TURN_FRAMES;
        } else {
            m_state = BS_WINDUP;
            m_timer = 10;
            m_headAnim = 0;
            // Aims from the head straight at the marker. Setting the angle and its target together
            // leaves no turn to finish.
            m_angle = m_targetAngle =
                AngleOf((vlt::mMarkerX - (m_x >> 16)) * kOne, (vlt::mMarkerY - (m_y >> 16)) * kOne);
            m_stateFrame = 0;
        }
    } else if (m_state == BS_WINDUP) {
        m_state = BS_ATTACK;
        // This is just an upper limit: normally the attack task ends the state earlier, and Draw
        // then clears the timer.
        m_timer = BOSS_ATTACK_CEILING;
        AddTask<CInstAttack>(vlt::mTaskList, {0, 1, 0}, m_tailX, m_tailY, m_tailAngle);
    }
}

// The pieces along the trail behind the head: six body pieces, then the tail. Each stands in the middle
// of the trail entries it spans.
void CInstSerpent::DrawPieces() {
    if (!gSprites) {
        return;
    }
    int32_t hit = 0;
    int index = m_trailHead;
    int32_t lastAngle = m_angle;
    for (int piece = 0; piece < 7; ++piece) {
        // The span of a piece grows with the scale: 50 pixels for a body piece and 40 for the tail
        // at scale 1.
        const int32_t reach = (piece == 6 ? 40 : 50) * m_scale;
        const TrailPoint& from = m_ring[(index - 1) & (TRAIL_LENGTH - 1)];
        int32_t sum = 0;
        int steps = 0;
        int k = index;
        // Walks back along the trail, adding horizontal and vertical distances, until the span is
        // exceeded. At 2 pixels a frame straight along x it takes 26 steps, since 25 give exactly
        // 50. The limit of 60 ends the walk when the entries coincide, as they do at the start.
        // Masking the index relies on TRAIL_LENGTH being a power of two.
        while (steps < 60 && sum <= reach) {
            const TrailPoint& a = m_ring[(k - 1) & (TRAIL_LENGTH - 1)];
            const TrailPoint& b = m_ring[(k - 2) & (TRAIL_LENGTH - 1)];
            sum += std::abs(a.x - b.x) + std::abs(a.y - b.y);
            --k;
            ++steps;
        }
        const TrailPoint& to = m_ring[(k - 1) & (TRAIL_LENGTH - 1)];
        const TrailPoint& mid = m_ring[(index - 1 - steps / 2) & (TRAIL_LENGTH - 1)];
        const int32_t angle = AngleOf(from.x - to.x, from.y - to.y);
        index = k;
        if (piece == 6) {
            // The tail only records its place here and is drawn after the loop, once its angle has
            // been smoothed. Adding 2048, half of the 4096-step circle, makes it point away from
            // the body.
            m_tailX = mid.x;
            m_tailY = mid.y;
            lastAngle = (angle + 2048) & 0xFFF;
            break;
        }
        // The spare set is a scratch cell that each rotation overwrites, so a piece must be drawn
        // and tested before the next one is rotated.
        gSprites->body->RotateCell(piece & 1, *gSprites->spare, 0, angle);
        gSprites->spare->DrawScaled(0, mid.x, mid.y, m_scale);
        hit |= gSprites->spare->HitMarkerCutting(mid.x, mid.y, m_scale);
        m_pieces[piece] = POINT{mid.x, mid.y};
    }
    gSprites->head->DrawScaled((m_headAnim >> 16) + IfFacingRight(m_angle, 7), m_x, m_y, m_scale);
    if (!(m_state & BS_ATTACKING)) {
        // Wraps the difference to -2048..2047 so the tail takes the shorter way round: from 4090
        // to 10 it is 16, not -4080. Differences up to 32 snap to the goal, which stops the steps
        // of 48 from swinging about it. While attacking the tail angle is frozen, in line with the
        // heading the attack was given.
        const int32_t diff = ((lastAngle - m_tailAngle + 2048) & 0xFFF) - 2048;
        if (std::abs(diff) > 32) {
            m_tailAngle = (m_tailAngle + (diff > 0 ? 48 : -48)) & 0xFFF;
        } else {
            m_tailAngle = lastAngle;
        }
    }
    m_tailAnim = (m_tailAnim + 6553) % (INST_TAIL_CELLS * kOne);
    gSprites->tail->RotateCell(m_tailAnim >> 16, *gSprites->spare, 0, m_tailAngle);
    gSprites->spare->DrawScaled(0, m_tailX, m_tailY, m_scale);
    hit |= gSprites->spare->HitMarkerCutting(m_tailX, m_tailY, m_scale);
    hit |= gSprites->head->HitMarkerCutting(m_x, m_y, m_scale);
    // The hits are merged, not assigned, so those of other objects in this frame are kept.
    vlt::mMarkerHit |= hit;
}

void CInstSerpent::Draw() {
    if (m_state & BS_ATTACK_END) {
        // The attack has written its end state; a timer of 0 makes the next Update call Decide.
        m_timer = 0;
    }
    if (gSprites) {
        for (const POINT& p : m_pieces) {
            gSprites->spare->DrawHitRect(p.x, p.y, m_scale);
        }
        gSprites->spare->DrawHitRect(m_tailX, m_tailY, m_scale);
        gSprites->head->DrawHitRect(m_x, m_y, m_scale);
    }
}

// ---- Attack and shots ---------------------------------------------------------------------------------

bool CInstAttack::Update() {
    if (vlt::mStageClear) {
        return false;
    }
    // The attack lasts 340 frames and then signals the serpent, if one is still registered.
    if (m_frame == 340) {
        if (vlt::mInstBossState) {
            *vlt::mInstBossState = BS_ATTACK_END;
        }
        return false;
    }
    const int32_t f = m_frame;
    const int32_t h = m_heading;
    // Within this window the multiples of 40 are 120, 160 and 200, so there are three volleys of
    // seven shots: two at 45 degrees to either side and a fan of five, 11.25 degrees apart.
    if (f >= 101 && f <= 219 && f % 40 == 0) {
        PlaySoundEffect(kSoundShot);
        for (const int32_t a : {h - 512, h + 512}) {
            const int32_t heading = a & 0xFFF;
            AddTask<CInstShot>(vlt::mTaskList, {7, 1, 0}, m_x, m_y, heading, AngleToDirection(heading, 4),
                               false);
        }
        for (const int32_t k : {-256, -128, 0, 128, 256}) {
            AddTask<CInstShot>(vlt::mTaskList, {7, 1, 0}, m_x, m_y, (h + k) & 0xFFF, AngleToDirection(h, 4),
                               false);
        }
    }
    if (f >= 113 && f <= 211) {
        const int32_t s = SinFx(h);
        const int32_t c = CosFx(h);
        // Places two accelerating shots r pixels to either side of the heading, at right angles to
        // it. With heading 0 the offsets are purely vertical: the first shot starts at y + r and
        // the second at y - r.
        auto pair = [&](int32_t r, int32_t h1, int32_t h2) {
            const int32_t ox = Scaled(s, r * kOne);
            const int32_t oy = Scaled(c, r * kOne);
            vlt::mTaskList->AddFront(
                std::make_unique<CInstShot>(m_x - ox, m_y + oy, h1 & 0xFFF, AngleToDirection(h1, 4), true), 7,
                0);
            vlt::mTaskList->AddFront(
                std::make_unique<CInstShot>(m_x + ox, m_y - oy, h2 & 0xFFF, AngleToDirection(h2, 4), true), 7,
                0);
        };
        // Fires at frames 150 and 200 with headings that spread outward; the wider pair below
        // fires at 160 and 210 with headings that cross inward.
        if (f % 50 == 0) {
            pair(12, h + 128, h - 128);
        }
        if ((f - 10) % 50 == 0) {
            pair(24, h - 128, h + 128);
        }
    }
    m_frame += 1;
    return true;
}

CInstShot::CInstShot(int32_t x, int32_t y, int32_t heading, int cell, bool accelerating)
    : m_x(x), m_y(y), m_heading(heading), m_speed(accelerating ? 0x18000 : 2 * kOne), m_cell(cell & 15),
      m_accel(accelerating) {}

bool CInstShot::Update() {
    // Erasing comes before movement and the hit test, so a shot being erased can no longer strike
    // the marker. It leaves a chip and a blast that move on at its starting speed.
    if (vlt::mEraseState != ERASE_OFF) {
        const int32_t speed = m_accel ? 0x18000 : 2 * kOne;
        AddTask<CInstChip>(vlt::mTaskList, {3, 1, 0}, m_x, m_y, m_heading, speed);
        const int32_t s1 = static_cast<int32_t>(Random1(16));
        const int32_t s2 = static_cast<int32_t>(Random1(16));
        // The random step varies how fast each blast plays: draws adding up to 17 give 32 * 1024 =
        // 32768, half a cell a frame.
        AddTask<CInstBlast>(vlt::mTaskList, {4, 1, 0}, m_x, m_y, m_heading, speed, (s1 + s2 + 15) * 1024);
        return false;
    }
    // Accelerating shots start at 1.5 pixels a frame and gain 1/32 each time, so they reach the
    // limit of 3 after 48 updates.
    if (m_accel && m_speed < 3 * kOne) {
        if (m_age < 75) {
            m_speed += 2048;
        } else if (m_age > 75) {
            m_speed += 5120;
        }
        m_speed = std::min(m_speed, 3 * kOne);
    }
    m_age += 1;
    m_x += Scaled(CosFx(m_heading), m_speed);
    m_y += Scaled(SinFx(m_heading), m_speed);
    // A shot more than 16 pixels off the screen ends here, before its hit test.
    if (Outside(m_x, m_y, 16)) {
        return false;
    }
    const SpriteSet* set = gSprites ? (m_accel ? gSprites->shotB.get() : gSprites->shotA.get()) : nullptr;
    if (set) {
        vlt::mMarkerHit |= set->HitMarker(m_x, m_y, kOne);
    }
    return true;
}

void CInstShot::Draw() {
    if (const SpriteSet* set =
            gSprites ? (m_accel ? gSprites->shotB.get() : gSprites->shotA.get()) : nullptr) {
        set->Draw(m_cell, m_x, m_y);
        set->DrawHitRect(m_x, m_y, kOne);
    }
}

// ---- Chips, blasts and the clear burst ----------------------------------------------------------------

CInstChip::CInstChip(int32_t x, int32_t y, int32_t heading, int32_t speed)
    : m_x(x), m_y(y), m_vx(Scaled(CosFx(heading), speed)), m_vy(Scaled(SinFx(heading), speed)) {}

bool CInstChip::Update() {
    m_x += m_vx;
    m_y += m_vy;
    if (Outside(m_x, m_y, 64)) {
        return false;
    }
    // Touching the marker collects the chip: it sounds and vanishes without adding to mMarkerHit.
    if (gSprites && gSprites->chip->TouchMarker(m_x, m_y, kOne)) {
        PlaySoundEffect(kSoundChip);
        return false;
    }
    m_anim = (m_anim + 24576) % (INST_ROW_CELLS * kOne);
    m_age += 1;
    return m_age < 300;
}

void CInstChip::Draw() {
    // In its last 60 frames a chip is drawn at odd ages only, so it flickers before it runs out at
    // 300.
    if (gSprites && !(m_age >= 240 && (m_age & 1) == 0)) {
        gSprites->chip->Draw(m_anim >> 16, m_x, m_y);
    }
}

CInstBlast::CInstBlast(int32_t x, int32_t y, int32_t heading, int32_t speed, int32_t step)
    : m_x(x), m_y(y), m_vx(Scaled(CosFx(heading), speed)), m_vy(Scaled(SinFx(heading), speed)), m_step(step) {
}

bool CInstBlast::Update() {
    m_x += m_vx;
    m_y += m_vy;
    m_anim += m_step;
    // The row of cells plays once without wrapping, and the blast ends when it runs past the last
    // cell. Draw checks the same bound before using the cell.
    return (m_anim >> 16) < INST_ROW_CELLS;
}

void CInstBlast::Draw() {
    if (gSprites && (m_anim >> 16) < INST_ROW_CELLS) {
        gSprites->blast->Draw(m_anim >> 16, m_x, m_y);
    }
}

bool CInstClearBurst::Update() {
    if (m_frame >= 60) {
        return false;
    }
    // Ten chips a frame for 60 frames make 600 in all. The difference of two draws gathers the
    // start points near the centre, and the separate variables keep the draws in a fixed order.
    for (int i = 0; i < 10; ++i) {
        const int32_t ax = static_cast<int32_t>(Random1(16));
        const int32_t bx = static_cast<int32_t>(Random1(16));
        const int32_t ay = static_cast<int32_t>(Random1(16));
        const int32_t by = static_cast<int32_t>(Random1(16));
        const int32_t heading = static_cast<int32_t>(Random1(4096));
        AddTask<CInstChip>(vlt::mTaskList, {3, 0, 0}, m_x + (ax - bx) * kOne, m_y + (ay - by) * kOne, heading,
                           kOne);
    }
    m_frame += 1;
    return true;
}
