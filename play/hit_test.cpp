#include "play/hit_test.h"

#include <algorithm>

#include "play/effects.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/score.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr uint8_t kHitDisplayIndex = 191;

// The marker's box grown by d pixels on every side (the box itself is +-2, or +-4 for the large marker).
RECT MarkerBox(int d) {
    const int r = (vlt::mMarkerLarge ? 4 : 2) + d;
    return RECT{vlt::mMarkerX - r, vlt::mMarkerY - r, vlt::mMarkerX + r, vlt::mMarkerY + r};
}

RECT MarkerBoxAround(int r) {
    return RECT{vlt::mMarkerX - r, vlt::mMarkerY - r, vlt::mMarkerX + r, vlt::mMarkerY + r};
}

// The near-graze spark: six pixels from the marker toward the enemy.
void GrazeSpark(int32_t x, int32_t y, int32_t step, int32_t angle, int32_t speed) {
    if (!vlt::mTaskList) {
        return;
    }
    const int32_t sx = (vlt::mMarkerX + ((x >> 16) < vlt::mMarkerX ? -6 : 6)) * kOne;
    const int32_t sy = (vlt::mMarkerY + ((y >> 16) < vlt::mMarkerY ? -6 : 6)) * kOne;
    vlt::mTaskList->AddFront(new CSpark8(sx, sy, speed, angle, step, 1, VEL_AUTO, VEL_AUTO), 4, 0);
}

// The field state of (x, y), or 0 outside the field.
uint8_t StateAt(int x, int y) {
    if (!gaPixelState || x < 0 || y < 0 || x > 639 || y > 479) {
        return 0;
    }
    return gaPixelState[y][x];
}

} // namespace

void ScaleHitRect(RECT* out, int32_t x, int32_t y, int32_t scale, const RECT& stored) {
    const int32_t px = x >> 16, py = y >> 16;
    RECT r = stored;
    if (scale != kOne) {
        auto side = [scale](int32_t v) {
            return static_cast<int32_t>((static_cast<int64_t>(v) * scale) >> 16);
        };
        r = RECT{std::min(side(r.left), 0), std::min(side(r.top), 0), std::max(side(r.right), 1),
                 std::max(side(r.bottom), 1)};
    }
    *out = RECT{r.left + px, r.top + py, r.right + px, r.bottom + py};
}

int32_t RectsIntersect(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom ? -1 : 0;
}

bool CanMoveRect(const RECT& stored, int32_t x, int32_t y, int dx, int dy, int32_t scale) {
    RECT r;
    ScaleHitRect(&r, x, y, scale, stored);
    uint8_t s = 0;
    auto column = [&](int cx) {
        for (int row = std::max(r.top, 0); row < r.bottom && row <= 479; ++row) {
            s |= StateAt(cx, row);
        }
    };
    auto line = [&](int cy) {
        for (int col = std::max(r.left, 0); col < r.right && col <= 639; ++col) {
            s |= StateAt(col, cy);
        }
    };
    if (dx > 0 || dx < 0) {
        const int cx = dx > 0 ? r.right : r.left - 1;
        if (cx < 0 || cx > 639) {
            return false;
        }
        column(cx);
    } else if (dy > 0 || dy < 0) {
        const int cy = dy > 0 ? r.bottom : r.top - 1;
        if (cy < 0 || cy > 479) {
            return false;
        }
        line(cy);
    } else {
        for (int row = std::max(r.top, 0); row < r.bottom && row <= 479; ++row) {
            line(row);
        }
    }
    return (s & PS_EDGE) == 0;
}

void SpriteSet::GetHitRect(RECT* out, int32_t x, int32_t y, int32_t scale) const {
    ScaleHitRect(out, x, y, scale, m_hitRect);
}

int32_t SpriteSet::TouchMarker(int32_t x, int32_t y, int32_t scale) const {
    if (!(vlt::mPlayFlags & PF_PICKUPS)) {
        return 0;
    }
    RECT r;
    GetHitRect(&r, x, y, scale);
    if (RectsIntersect(MarkerBox(0), r)) {
        return 1;
    }
    if (RectsIntersect(MarkerBoxAround(10), r)) {
        AddGrazeHits(1);
        AddGrazePoints(4);
        const int32_t step = static_cast<int32_t>(Random2(50) + 50) * 1024;
        const int32_t angle = static_cast<int32_t>(Random2(4096));
        const int32_t speed = static_cast<int32_t>(Random2(40) + 24) * 1024;
        GrazeSpark(x, y, step, angle, speed);
    } else if (RectsIntersect(MarkerBoxAround(14), r)) {
        AddGrazeHits(1);
        AddGrazePoints(2);
    }
    return 0;
}

bool SpriteSet::CanMove(int32_t x, int32_t y, int dx, int dy, int32_t scale) const {
    return CanMoveRect(m_hitRect, x, y, dx, dy, scale);
}

void SpriteSet::DrawHitRect(int32_t x, int32_t y, int32_t scale) const {
    if (!CFG_HIT_DISP.Get(vlt::mSystemData.mSettings) || !vlt::mRenderer) {
        return;
    }
    RECT r;
    GetHitRect(&r, x, y, scale);
    if (r.right < 0 || r.left > 639 || r.bottom < 0 || r.top > 479) {
        return;
    }
    r = RECT{std::clamp(r.left, 0, 640), std::clamp(r.top, 0, 480), std::clamp(r.right, 0, 640),
             std::clamp(r.bottom, 0, 480)};
    vlt::mRenderer->FillRect(&r, kHitDisplayIndex);
}
