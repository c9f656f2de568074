// Closing a loop: the line becomes territory edge, the border around the boss's part of the enemy area is
// traced, and the far side is filled, counted, scored and judged.
#include <algorithm>
#include <cstdint>

#include "platform/error_log.h"
#include "play/bomb_shock.h"
#include "play/boss_wander.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/marker.h"
#include "play/play_hooks.h"
#include "play/score.h"
#include "runtime/game_frame.h"
#include "runtime/sound_manager.h"

namespace {

constexpr int kSoundCapture = 0;
// Enemy pixels of the ring that a capture running around it must not count (its two rows are 648 wide).
constexpr int32_t kRingCorrection = 2244;
// A walk along a border visits each (pixel, direction) at most once before it repeats itself; one that has
// not come back by then never will.
constexpr int64_t kWalkLimit = 4LL * FIELD_BUFFER_SIZE;

inline uint8_t& State(int x, int y) {
    return gaPixelState[y][x];
}
inline bool IsBorder(int x, int y) {
    return State(x, y) & PS_BORDER;
}

// A fatal inconsistency of the map: the message goes to the log and the program ends with the frame.
void Fatal(const char* message) {
    CErrorLog::Out(message);
    if (vlt::mFrame) {
        vlt::mFrame->Quit();
    }
}
void FatalAt(const char* message, int x1, int y1, int x, int y, int d) {
    CErrorLog::Out(message);
    CErrorLog::OutF("(%d,%d) -> (%d,%d) dir:%d", x1, y1, x, y, d);
    if (vlt::mFrame) {
        vlt::mFrame->Quit();
    }
}

// The first of the four directions first, first+delta, ... (mod 4) whose neighbour is a border pixel, or -1.
int NextBorder(int x, int y, int first, int delta) {
    for (int i = 0; i < 4; ++i) {
        const int d = (first + delta * i) & 3;
        if (IsBorder(x + vlt::gaStepX[d], y + vlt::gaStepY[d])) {
            return d;
        }
    }
    return -1;
}

// A position on the border walk with its direction.
struct WalkState {
    int x, y, d;
    bool operator==(const WalkState& o) const { return x == o.x && y == o.y && d == o.d; }
};

// Walks the border counter-clockwise first (d+1, d, d-1, d-2), calling visit on each pixel before it steps
// on, until it is back at start. False (after the log) at a dead end or when the walk never comes back.
template <typename Visit> bool WalkBorder(const WalkState& start, const char* deadEnd, Visit&& visit) {
    WalkState w = start;
    for (int64_t steps = 0;; ++steps) {
        const int d = NextBorder(w.x, w.y, w.d + 1, -1);
        if (d < 0 || steps > kWalkLimit) {
            Fatal(d < 0 ? deadEnd : "CMarker::CombineLoop 輪が閉じない");
            return false;
        }
        visit(w, d);
        w = {w.x + vlt::gaStepX[d], w.y + vlt::gaStepY[d], d};
        if (w == start) {
            return true;
        }
    }
}

void MarkTraced(int x, int y) {
    uint8_t& s = State(x, y);
    s = static_cast<uint8_t>((s | PS_TRACE | PS_EDGE) & ~PS_LINE);
}

} // namespace

void CMarker::CombineLoop(int x1, int y1) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(kSoundCapture);
    }

    // The border next to the boss: straight up or down to the marker's row, then along it toward the marker.
    // The boss's position always lies on the field; it is kept there so the walk cannot leave the map.
    int x = std::clamp(vlt::mBossX >> 16, 0, FIELD_WIDTH - 1);
    int y = std::clamp(vlt::mBossY >> 16, 0, FIELD_HEIGHT - 1);
    int d = y < y1 ? 2 : 0;
    for (;;) {
        if (IsBorder(x, y)) {
            break;
        }
        if (y == y1) {
            d = x < x1 ? 3 : 1;
            for (;;) {
                if (IsBorder(x, y)) {
                    break;
                }
                if (x == x1) {
                    Fatal("CMarker::CombineLoop マーカはマスク上にいるのか？");
                    return;
                }
                x += vlt::gaStepX[d];
                if (x == -1 || x == FIELD_WIDTH) {
                    FatalAt("CMarker::CombineLoop ボスのＸ座標にたどり着けない！", x1, y1, x, y, d);
                    return;
                }
            }
            break;
        }
        y += vlt::gaStepY[d];
        if (y == -1 || y == FIELD_HEIGHT) {
            FatalAt("CMarker::CombineLoop ボスのＹ座標にたどり着けない！", x1, y1, x, y, d);
            return;
        }
    }

    // The first step along the border.
    d = NextBorder(x, y, d + 1, -1);
    if (d < 0) {
        Fatal("CMarker::CombineLoop 孤立点・・・");
        return;
    }
    const WalkState start{x + vlt::gaStepX[d], y + vlt::gaStepY[d], d};

    // Trace the boss's side, keeping it on the left; the first enemy pixel on the right of a straight step
    // is the seed of the far side.
    bool found = false;
    int sx = 0, sy = 0;
    const bool traced = WalkBorder(start, "CMarker::CombineLoop ちょっとまてよ・・・孤立点・・・",
                                   [&](const WalkState& w, int taken) {
                                       MarkTraced(w.x, w.y);
                                       if (!found && taken == w.d) {
                                           const int cd = (w.d - 1) & 3;
                                           const int cx = w.x + vlt::gaStepX[cd];
                                           const int cy = w.y + vlt::gaStepY[cd];
                                           if ((State(cx, cy) & (PS_EDGE | PS_LINE | PS_ENEMY)) == PS_ENEMY) {
                                               found = true;
                                               sx = cx;
                                               sy = cy;
                                           }
                                       }
                                   });
    if (!traced) {
        return;
    }
    MarkTraced(start.x, start.y);

    // Without a seed beside the straight parts, look for an untraced border pixel along the loop.
    if (!found) {
        WalkState w = start;
        for (int64_t steps = 0;; ++steps) {
            const int nd = NextBorder(w.x, w.y, w.d - 1, 1);
            if (nd < 0 || steps > kWalkLimit) {
                Fatal(nd < 0 ? "CMarker::CombineLoop おまえ、さっき通れたやろが～"
                             : "CMarker::CombineLoop 輪が閉じない");
                return;
            }
            const int nx = w.x + vlt::gaStepX[nd];
            const int ny = w.y + vlt::gaStepY[nd];
            if (!(State(nx, ny) & PS_TRACE)) {
                found = true;
                sx = nx;
                sy = ny;
                break;
            }
            w = {nx, ny, nd};
            if (w == start) {
                break;
            }
        }
    }

    if (found) {
        m_fillCount = 0;
        m_fillSilhouette = 0;
        FillResult fill;
        ClaimFill(sx, sy, &fill);
        m_fillCount = fill.count;
        m_fillSilhouette = fill.silhouette;

        if (m_rules.claimed) {
            m_rules.claimed(m_lineSilhouette + m_fillSilhouette);
        } else {
            ScoreClaim();
        }

        CombineBG(m_rules.recomposeAll ? nullptr : &fill.rect);
        m_lineLength = 0;
        m_lineSilhouette = 0;
    }

    // Clear the marks along the same loop.
    WalkBorder(start, "CMarker::CombineLoop いい加減にしてくれ～",
               [](const WalkState& w, int) { State(w.x, w.y) &= static_cast<uint8_t>(~PS_TRACE); });
}

void CMarker::ScoreClaim() {
    // Once the ring outside the field has been claimed, every capture is reduced by it.
    // Kept on purpose, since stored replays depend on it.
    if (!(State(-1, -1) & PS_ENEMY)) {
        m_fillCount = std::max(m_fillCount - kRingCorrection, 0);
    }

    vlt::mClaimedPixels += m_fillCount + m_lineLength;
    vlt::mClaimedSilhouette += m_lineSilhouette + m_fillSilhouette;
    UpdateCaptureRates();

    const int32_t value = 10 * (m_fillCount + m_fillSilhouette);
    int32_t multiplier = vlt::mSilhouette > 0
                             ? static_cast<int32_t>(static_cast<uint32_t>(m_fillSilhouette) * 100u /
                                                    static_cast<uint32_t>(vlt::mSilhouette))
                             : m_fillSilhouette * 100;
    if (vlt::mPlayHooks.addScorePopup) {
        vlt::mPlayHooks.addScorePopup(vlt::mMarkerX << 16, vlt::mMarkerY << 16, value, multiplier);
    }
    multiplier = std::max(multiplier, 1);
    DecimalNumber points(value);
    points.MulInt(multiplier);
    vlt::mPendingScore.Add(points);

    vlt::mCaptureCount += 1;
    int32_t judgement = 2;
    if (HookIsMission()) {
        judgement = vlt::mPlayHooks.missionJudge ? vlt::mPlayHooks.missionJudge() : 2;
        if (judgement == 0) {
            HookOverlay(OVERLAY_MISSION_FAILED);
        } else if (judgement == 1) {
            HookOverlay(OVERLAY_MISSION_CLEAR);
        }
    }
    // Two loops closed in one frame, or more after the clear, must not start the clear again.
    if (judgement == 2 && vlt::mStageClear == 0 && vlt::mSilhouetteRate >= CLEAR_RATE) {
        vlt::mStageClear = 1;
        vlt::mEraseState = 2;
        if (vlt::mPlayHooks.addMarkerTag) {
            vlt::mPlayHooks.addMarkerTag();
        }
        HookOverlay(OVERLAY_BONUS_TIME);
    }
}
