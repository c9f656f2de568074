/*
 * Moves the marker over the field, lets it cut a line through enemy ground, and settles each
 * frame's hits, grazes and deaths. Update spends a travel budget in one-pixel steps, marks the
 * line in gaPixelState, calls CombineLoop when the line reaches claimed ground, and then clears
 * the frame's hit and graze counters. Enemies fill those counters afterwards, and Draw consumes
 * them: it applies shield, guard and invincibility, calls Die on a hit that remains, and otherwise
 * scores and paints. The order Update, enemies, Draw is therefore essential.
 */
#include "play/marker.h"

#include <algorithm>

#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/play_hooks.h"
#include "play/score.h"
#include "runtime/common_sprites.h"
#include "runtime/input_pad.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/sprite_set.h"

namespace vlt {
// Travel added to the budget per frame, indexed by MarkerSpeedLevel(), so the boost counts here.
const int32_t gaMarkerSpeed[MARKER_SPEED_LEVELS] = {111411, 144179, 176947, 209715,
                                                    235929, 262144, 288358, 353894};
// 16.16 cells per frame, indexed by the level without the boost; 32769 changes the cell about
// every second frame.
const int32_t gaMarkerAnimStep[MARKER_SPEED_LEVELS] = {10923, 13108, 14564, 16385,
                                                       18725, 21846, 26215, 32769};
} // namespace vlt

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int kSoundMiss = 9;
constexpr int32_t kShieldGuardFrames = 180;
constexpr int32_t kChainFrames = 20;

// Row first, then column, with no range check: the marker's pixel and the neighbours probed around
// it must lie inside the array.
inline uint8_t& State(int x, int y) {
    return gaPixelState[y][x];
}

// The index an unclaimed pixel shows: the cover over the silhouette, else the covered picture.
inline uint8_t EnemyIndex(int x, int y) {
    // The silhouette bit is all that is taken from the state, so a pixel that still carries
    // PS_LINE can already be shown as unclaimed; PullBack relies on this.
    return FieldPixelIndex(static_cast<uint8_t>(PS_ENEMY | (State(x, y) & PS_SILHOUETTE)),
                           mPortBits[y * FIELD_WIDTH + x]);
}

inline void PaintIndex(int x, int y, uint8_t index) {
    vlt::mScreenBits[y * FIELD_WIDTH + x] = index;
}

// Whether one of the six pixels of the two rows (or columns) ahead of a step has PS_LINE: the line may
// neither touch nor run alongside itself.
bool LineAheadV(int x, int y, int dy) {
    // Going up from (50, 40) this reads rows 39 and 38, columns 49 to 51. The marker's own row is
    // left out, because the line pixel it stands on would refuse every cutting step.
    for (int row = y + dy, i = 0; i < 2; ++i, row += dy) {
        if ((State(x - 1, row) | State(x, row) | State(x + 1, row)) & PS_LINE) {
            return true;
        }
    }
    return false;
}
bool LineAheadH(int x, int y, int dx) {
    for (int col = x + dx, i = 0; i < 2; ++i, col += dx) {
        if ((State(col, y - 1) | State(col, y) | State(col, y + 1)) & PS_LINE) {
            return true;
        }
    }
    return false;
}

int EnemyBit(int x, int y) {
    return (State(x, y) & PS_ENEMY) ? 1 : 0;
}

// MOVE ASSIST: where a refused step slides along a slanted edge; a code of the four neighbours' enemy
// bits, 2 and 3 sliding to `low`, 4 and 12 to `high`.
bool AssistTarget(int code, bool& toHigh) {
    // Codes 2 and 3 mean both neighbours on the low side are free of enemy ground, and 4 and 12
    // mirror that. Moving up with enemy ground at the right and upper right gives 2 + 1 = 3, a
    // slide to the upper left.
    if (code == 2 || code == 3) {
        toHigh = false;
        return true;
    }
    if (code == 4 || code == 12) {
        toHigh = true;
        return true;
    }
    return false;
}

// The pixels the cut changed, recomposed once at the end of the frame.
struct DirtyRect {
    // Starts inside out, so that the first Add sets all four sides: Add(10, 20) gives {10, 20, 11,
    // 21}, with right and bottom exclusive.
    RECT r{FIELD_WIDTH, FIELD_HEIGHT, -1, -1};
    void Add(int x, int y) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
    }
    bool Empty() const { return r.right <= r.left; }
};

void GrowCutRect(int x, int y) {
    // This can only widen, so the first step of a cut must have set the rectangle to the start
    // pixel.
    RECT& c = vlt::mCutRect;
    c.left = std::min(c.left, x);
    c.top = std::min(c.top, y);
    c.right = std::max(c.right, x + 1);
    c.bottom = std::max(c.bottom, y + 1);
}

using Rng = uint32_t (*)(uint32_t);

// A spark with the draws step, angle, speed made in that order (their bounds and bases as given).
void Burst(Rng rng, SparkKind kind, int32_t x, int32_t y, uint32_t stepRange, uint32_t stepBase,
           uint32_t speedRange, uint32_t speedBase) {
    // Each draw has its own statement because C++ does not fix the order in which call arguments
    // are evaluated, and the order decides which random number goes where.
    const int32_t step = static_cast<int32_t>(rng(stepRange) + stepBase) * 1024;
    const int32_t angle = static_cast<int32_t>(rng(4096));
    const int32_t speed = static_cast<int32_t>(rng(speedRange) + speedBase) * 1024;
    HookSpark(kind, x, y, step, angle, speed);
}

int ClampLevel(int32_t level) {
    return std::clamp<int32_t>(level, 0, MARKER_SPEED_LEVELS - 1);
}

} // namespace

void CMarker::ShieldSpark(uint32_t (*rng)(uint32_t), int32_t x, int32_t y, uint32_t stepBase,
                          uint32_t speedRange) {
    const int32_t step = static_cast<int32_t>(rng(50) + stepBase) * 1024;
    const int32_t angle = static_cast<int32_t>(rng(4096));
    // Unlike Burst, the speed has no base and no factor of 1024: the range is passed in final
    // units.
    const int32_t speed = static_cast<int32_t>(rng(speedRange));
    HookSpark(SPARK_16, x, y, step, angle, speed);
}

int MarkerSpeedLevel() {
    // The level may come from a replay's start state: it indexes the tables only within 0..7.
    const int32_t level = vlt::mSpeedBoost ? vlt::mSpeedLevel + 3 : vlt::mSpeedLevel;
    // With the boost, level 6 becomes 9 and is held at 7.
    return ClampLevel(level);
}

CMarker::CMarker() {
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 240;
    // Called after the start position is set, so the hook can change it, but before the cut state
    // and play flags, which are set regardless of the hook.
    if (vlt::mPlayHooks.resetMarkerState) {
        vlt::mPlayHooks.resetMarkerState();
    }
    vlt::mCutting = 0;
    vlt::mCutRect = {};
    vlt::mPlayFlags = PF_PLAYING;
    vlt::mShieldSparkPhase = 0;
}

void CMarker::Paint(int x, int y) {
    PaintIndex(x, y, FieldPixelIndex(State(x, y), mPortBits[y * FIELD_WIDTH + x]));
}

// Walks back along the open line and returns each pixel it leaves to the enemy. The walk has its
// own allowance of ten times the budget, while each step charges the real budget MARKER_PULL_COST,
// so what remains can still move the marker in the same update.
void CMarker::PullBack(int& x, int& y, int32_t& budget) {
    PaintIndex(x, y, EnemyIndex(x, y));
    int32_t pull = 10 * budget;
    for (;;) {
        int d = 0;
        static constexpr int kOrder[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}}; // up, down, left, right
        // LineAheadV and LineAheadH keep the line from touching itself, so the pixel behind is the
        // one line neighbour and the order of directions does not matter.
        for (; d < 4; ++d) {
            if (State(x + kOrder[d][0], y + kOrder[d][1]) & PS_LINE) {
                break;
            }
        }
        if (d == 4) {
            // The line's start: it is territory edge again.
            State(x, y) ^= PS_BORDER;
            m_lineLength = 0;
            m_lineSilhouette = 0;
            PaintIndex(x, y, LINE_INDEX);
            break;
        }
        if (pull < MARKER_STEP_COST) {
            break;
        }
        // Both counts undo what the cut added for this pixel, so they are taken before x and y
        // move.
        m_lineLength -= 1;
        m_lineSilhouette -= State(x, y) & PS_SILHOUETTE;
        budget -= MARKER_PULL_COST;
        pull -= 65530;
        // The pixel must lose PS_LINE before the next search, or the walk could step forward onto
        // it again.
        State(x, y) ^= PS_LINE | PS_ENEMY;
        x += kOrder[d][0];
        y += kOrder[d][1];
        PaintIndex(x, y, EnemyIndex(x, y));
    }
    // The walk shows the marker's pixel as unclaimed; if it is still line or edge, its colour is
    // put back.
    if (State(x, y) & PS_BORDER) {
        PaintIndex(x, y, LINE_INDEX);
    }
}

bool CMarker::Update() {
    InputPad* pad = vlt::mPad;
    int x = vlt::mMarkerX;
    int y = vlt::mMarkerY;
    // What the last update left unspent is added to this one's speed, so fractions of a step are
    // not lost.
    int32_t budget = *m_rules.budget + m_rules.speed[MarkerSpeedLevel()];
    const RECT& bounds = m_rules.bounds;

    // The pad is masked in place and restored at the end, so later readers get the real input.
    // With neither control flag nothing of the low byte passes; with PF_CONTROL1 alone its lower
    // four bits do.
    const int saved = pad->GetLowByte();
    const int32_t control = vlt::mPlayFlags & (PF_CONTROL1 | PF_CONTROL2);
    if (m_rules.maskInput && control == 0) {
        pad->SetLowByte(0);
    } else if (m_rules.maskInput && control == PF_CONTROL1) {
        pad->SetLowByte(saved & 0x0F);
    }

    // Cleared before the button test, so a held B can start the next bomb in the same update.
    if (vlt::mEraseState == 3) {
        vlt::mEraseState = 0;
    }
    if (pad->IsHeld(PAD_B) && (vlt::mBombs > 0 || !m_rules.bombNeedsStock) && vlt::mEraseState == 0) {
        vlt::mBombs -= 1;
        vlt::mEraseState = 1;
        if (m_rules.addBombShock) {
            m_rules.addBombShock();
        } else if (vlt::mPlayHooks.addBombShock) {
            vlt::mPlayHooks.addBombShock();
        }
    }

    if (!pad->IsHeld(PAD_A) && (State(x, y) & PS_LINE)) {
        PullBack(x, y, budget);
    }

    DirtyRect dirty;
    // Each pass tries one pixel per axis, vertical first, and the horizontal try starts from the
    // row just reached. A diagonal cut therefore lays two pixels that share a side, as the
    // four-neighbour search in PullBack needs.
    while (budget >= MARKER_STEP_COST) {
        const int x0 = x;
        const int y0 = y;
        int dx = pad->GetDirX();
        int dy = pad->GetDirY();
        if (x + dx < bounds.left || x + dx >= bounds.right) {
            dx = 0;
        }
        if (y + dy < bounds.top || y + dy >= bounds.bottom) {
            dy = 0;
        }
        const bool cutting = pad->IsHeld(PAD_A) != 0;
        bool skipHorizontal = false;

        if (dy != 0) {
            const int ty = y + dy;
            if (State(x, ty) & PS_ENEMY) {
                if (cutting) {
                    if (!LineAheadV(x, y, dy)) {
                        // The first step off the edge turns the start pixel from edge to line and
                        // restarts the cut rectangle there, so nothing of an older cut carries
                        // over.
                        if (State(x, y) & PS_EDGE) {
                            vlt::mCutRect = {x, y, x + 1, y + 1};
                            State(x, y) ^= PS_BORDER;
                            dirty.Add(x, y);
                        }
                        // The enemy pixel becomes line. The position moves before the counts, so
                        // the silhouette bit is read from the new pixel.
                        State(x, ty) ^= PS_LINE | PS_ENEMY;
                        y = ty;
                        m_lineLength += 1;
                        m_lineSilhouette += State(x, y) & PS_SILHOUETTE;
                        GrowCutRect(x, y);
                        dirty.Add(x, y);
                        dy = 0;
                    }
                } else {
                    // The slide needs a straight push; with a diagonal one the horizontal part is
                    // tried by itself below.
                    if (pad->GetDirX() == 0 && vlt::mMoveAssist && m_rules.moveAssist) {
                        const int code = 8 * EnemyBit(x - 1, ty) + 4 * EnemyBit(x - 1, y) +
                                         2 * EnemyBit(x + 1, y) + EnemyBit(x + 1, ty);
                        bool toHigh = false;
                        if (AssistTarget(code, toHigh)) {
                            x += toHigh ? 1 : -1;
                            y = ty;
                            skipHorizontal = true;
                        }
                    }
                    // Dropped even when nothing moved, so that the last vertical try of this pass
                    // does not repeat it.
                    dy = 0;
                }
            } else if (!LineAheadV(x, y, dy)) {
                // Read before the move: going from a line pixel to claimed ground closes the cut,
                // and CombineLoop gets the landing pixel.
                const bool fromLine = State(x, y) & PS_LINE;
                y = ty;
                dy = 0;
                if (fromLine) {
                    CombineLoop(x, y);
                }
            }
        }

        // The same rules with the axes exchanged; for the slide, low is now up and high is down.
        if (dx != 0 && !skipHorizontal) {
            const int tx = x + dx;
            if (State(tx, y) & PS_ENEMY) {
                if (cutting) {
                    if (!LineAheadH(x, y, dx)) {
                        if (State(x, y) & PS_EDGE) {
                            vlt::mCutRect = {x, y, x + 1, y + 1};
                            State(x, y) ^= PS_BORDER;
                            dirty.Add(x, y);
                        }
                        State(tx, y) ^= PS_LINE | PS_ENEMY;
                        x = tx;
                        m_lineLength += 1;
                        m_lineSilhouette += State(x, y) & PS_SILHOUETTE;
                        GrowCutRect(x, y);
                        dirty.Add(x, y);
                    }
                } else if (pad->GetDirY() == 0 && vlt::mMoveAssist == 1 && m_rules.moveAssist) {
                    const int code = 8 * EnemyBit(tx, y - 1) + 4 * EnemyBit(x, y - 1) +
                                     2 * EnemyBit(x, y + 1) + EnemyBit(tx, y + 1);
                    bool toHigh = false;
                    if (AssistTarget(code, toHigh)) {
                        y += toHigh ? 1 : -1;
                        x = tx;
                    }
                }
            } else if (!LineAheadH(x, y, dx)) {
                const bool fromLine = State(x, y) & PS_LINE;
                x = tx;
                if (fromLine) {
                    CombineLoop(x, y);
                }
            }
        }

        // dy is still set when a line ahead refused the vertical step. The horizontal step may
        // have cleared the way, but this second try keeps to claimed ground and neither starts nor
        // closes a cut.
        if (dy != 0) {
            const uint8_t t = State(x, y + dy);
            if (!(t & (PS_ENEMY | PS_LINE)) && !(State(x, y) & PS_LINE)) {
                y += dy;
            }
        }

        const bool movedX = x != x0;
        const bool movedY = y != y0;
        if (!movedX && !movedY) {
            // A blocked or resting marker drops its budget; if kept, it would pile up and be spent
            // later as a jump.
            budget = 0;
            break;
        }
        budget -= (movedX && movedY) ? MARKER_DIAGONAL_COST : MARKER_STEP_COST;
    }

    vlt::mMarkerX = x;
    vlt::mMarkerY = y;
    *m_rules.budget = budget;
    // After a closed loop or a full pull back the marker is off the line, and both counts start
    // again from 0.
    if (State(x, y) & PS_LINE) {
        vlt::mCutting = 1;
    } else {
        vlt::mCutting = 0;
        m_lineLength = 0;
        m_lineSilhouette = 0;
    }
    if (!dirty.Empty()) {
        CombineBG(m_rules.recomposeAll ? nullptr : &dirty.r);
    }

    // An enemy updated before this point would have its hit wiped, so the marker must come first
    // in the update pass.
    vlt::mGrazeHits = 0;
    vlt::mGrazePoints = 0;
    vlt::mMarkerHit = 0;
    if (m_rules.maskInput) {
        pad->SetLowByte(saved);
    }
    return true;
}

void CMarker::DieBursts(uint32_t (*rng)(uint32_t)) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(kSoundMiss);
    }
    // Kept apart from x and y: the large bursts go off at the place of death, while the marker is
    // put back at the start of the line.
    const int deathX = vlt::mMarkerX;
    const int deathY = vlt::mMarkerY;
    int x = deathX;
    int y = deathY;
    if (vlt::mCutting) {
        // Roll the line back from the marker to its start, a spark on every pixel.
        for (;;) {
            State(x, y) ^= PS_LINE | PS_ENEMY;
            int d = 0;
            for (; d < 4; ++d) {
                if (State(x + vlt::gaStepX[d], y + vlt::gaStepY[d]) & PS_LINE) {
                    break;
                }
            }
            if (d == 4) {
                break;
            }
            x += vlt::gaStepX[d];
            y += vlt::gaStepY[d];
            Burst(rng, SPARK_8B, x * kOne, y * kOne, 32, 20, 30, 10);
        }
        // The loop has toggled the start like the other line pixels; toggling PS_ENEMY again
        // cancels that, and PS_EDGE makes it edge once more.
        State(x, y) ^= PS_EDGE | PS_ENEMY;
        // Runs after the states are restored; the rectangle spans the start and the pixels added
        // by the cut.
        CombineBG(&vlt::mCutRect);
        vlt::mCutting = 0;
    }

    // With the flags at 0, later calls of Draw stop before scoring or painting the marker.
    vlt::mPlayFlags = 0;
    const int32_t bx = deathX * kOne;
    const int32_t by = deathY * kOne;
    for (int i = 0; i < 200; ++i) {
        Burst(rng, SPARK_8, bx, by, 32, 20, 384, 153);
    }
    for (int i = 0; i < 200; ++i) {
        Burst(rng, SPARK_8B, bx, by, 32, 20, 384, 25);
    }
    for (int i = 0; i < 60; ++i) {
        Burst(rng, BLAST_16, bx, by, 32, 20, 50, 160);
    }
    for (int i = 0; i < 20; ++i) {
        Burst(rng, BLAST_16, bx, by, 32, 20, 50, 20);
    }
    vlt::mMarkerX = x;
    vlt::mMarkerY = y;
}

void CMarker::Die() {
    // Taken before DieBursts moves the marker, so the speed items scatter from the place of death.
    const int32_t bx = vlt::mMarkerX * kOne;
    const int32_t by = vlt::mMarkerY * kOne;
    DieBursts(Random2);
    // One item per speed level, without the boost: level 3 drops three, and the clamp allows 7 at
    // most.
    for (int i = 0, n = ClampLevel(vlt::mSpeedLevel); i < n; ++i) {
        const int32_t angle = static_cast<int32_t>(Random1(4096));
        if (vlt::mPlayHooks.addDroppedSpeedItem) {
            vlt::mPlayHooks.addDroppedSpeedItem(bx, by, angle);
        }
    }

    if (vlt::mStock == 0) {
        if (HookIsMission()) {
            HookOverlay(OVERLAY_MISSION_FAILED);
        } else if (vlt::mCredit == 0 && vlt::mGameKind == GK_NORMAL) {
            HookOverlay(OVERLAY_GAME_OVER);
        } else {
            HookOverlay(OVERLAY_CONTINUE);
        }
    } else if (vlt::mTimeSeconds == 0) {
        // Of the endings here, this is the one that lowers the stock itself.
        vlt::mStock -= 1;
        HookOverlay(OVERLAY_TIME_OVER);
    } else {
        HookOverlay(OVERLAY_MISS);
    }
}

void CMarker::Draw() {
    // Twenty frames in a row without a graze end the chain; a graze refills the time.
    if (vlt::mGrazeHits == 0) {
        if (vlt::mChainTime > 0) {
            vlt::mChainTime -= 1;
        }
        if (vlt::mChainTime == 0) {
            vlt::mChain = 0;
        }
    } else {
        vlt::mChainTime = kChainFrames;
    }

    int32_t h = vlt::mMarkerHit & 0xFF;
    // The guard hides body hits but leaves HIT_LINE alone, so the open line can still be hit.
    if (vlt::mShieldGuardTime > 0) {
        vlt::mShieldGuardTime -= 1;
        h &= ~HIT_BODY;
    }
    const int32_t mx = vlt::mMarkerX * kOne;
    const int32_t my = vlt::mMarkerY * kOne;
    // The shield clears the bit before the death test below, and the guard frames keep an overlap
    // that lasts from killing in the next frame.
    if ((vlt::mPlayFlags & PF_HITTABLE) && (h & HIT_BODY) && vlt::mShield > 0) {
        h &= ~HIT_BODY;
        vlt::mShield = 0;
        vlt::mShieldGuardTime = kShieldGuardFrames;
        for (int i = 0; i < 200; ++i) {
            ShieldSpark(Random2, mx, my, 15, 0x30000);
        }
    }

    if (vlt::mStageClear == 0 && vlt::mTimeSeconds == 0 && vlt::mTimerOn) {
        if (vlt::mPlayHooks.missionTimeOverClear && vlt::mPlayHooks.missionTimeOverClear()) {
            HookOverlay(OVERLAY_MISSION_CLEAR);
            vlt::mPlayFlags = 0;
            return;
        }
        // The marker is already dead when time runs out, so the overlay is shown without a second
        // death.
        if (vlt::mPlayFlags == 0) {
            HookOverlay(OVERLAY_TIME_OVER);
            return;
        }
        // Added after the shield test and not masked by invincibility, so neither can hold off the
        // end of the time.
        h |= HIT_LINE; // time over counts as a line hit
    }

    if (vlt::mPlayFlags & PF_HITTABLE) {
        if (vlt::mInvincibleTime > 0) {
            h &= ~HIT_BODY;
        }
        if (h & (HIT_BODY | HIT_LINE)) {
            Die();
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
        // The chain is updated first because it multiplies the points: a chain of 12 with 50
        // points adds 600. A frame that ended in Die has returned above and scores nothing.
        AddChain(vlt::mGrazeHits);
        vlt::mGrazeCount.AddInt(vlt::mGrazeHits);
        DecimalNumber points(vlt::mChain);
        points.MulInt(vlt::mGrazePoints);
        vlt::mPendingScore.Add(points);
    }

    // The mask keeps the value below eight cells, so cell 7 is followed by cell 0.
    m_anim = (m_anim + vlt::gaMarkerAnimStep[ClampLevel(vlt::mSpeedLevel)]) & 0x7FFFF;
    // Odd values hide the marker, which makes it blink; the timers and the score are already dealt
    // with by then.
    if (vlt::mInvincibleTime & 1) {
        return;
    }

    const int32_t scale = vlt::mMarkerLarge ? 2 * kOne : kOne;
    // A shielded marker uses cells 8..15 in place of 0..7.
    const int cell = (m_anim >> 16) + (vlt::mShield > 0 ? 8 : 0);
    if (vlt::mCommonSprites) {
        vlt::mCommonSprites->GetIconSet()->DrawScaled(cell, mx, my, scale);
    }
    if (vlt::mShield > 0) {
        vlt::mShieldSparkPhase = (vlt::mShieldSparkPhase + 1) % 6;
        // One spark for every six frames in which the shielded marker is painted.
        if (vlt::mShieldSparkPhase == 1) {
            ShieldSpark(Random2, mx, my, 10, 0x10000);
        }
    }
}
