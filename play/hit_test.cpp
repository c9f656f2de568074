#include "play/hit_test.h"

#include <algorithm>

#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/play_hooks.h"
#include "play/score.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"

namespace vlt {
int32_t mMarkerHit = 0;
} // namespace vlt

namespace {

constexpr int32_t kOne = 0x10000;

RECT BoxAround(int32_t cx, int32_t cy, int32_t half) {
    return {cx - half, cy - half, cx + half, cy + half};
}

// The draws of a graze spark: animation step (Random2(50) + stepBase) x 1024, angle Random2(4096), speed
// (Random2(speedRange) + speedBase) x speedUnit, drawn in that order.
struct SparkDraws {
    uint32_t stepBase;
    uint32_t speedRange;
    uint32_t speedBase;
    int32_t speedUnit;
};
constexpr SparkDraws kEnemySpark{60, 50, 48, 2048};
constexpr SparkDraws kPickupSpark{50, 40, 24, 1024};

// A near graze: 4 points and a spark 6 pixels from the marker towards the thing at (x, y).
void GrazeNear(int32_t x, int32_t y, const SparkDraws& draws) {
    AddGrazeHits(1);
    AddGrazePoints(4);
    const int32_t mx = vlt::mMarkerX;
    const int32_t my = vlt::mMarkerY;
    const int32_t sx = mx * kOne + ((x >> 16) < mx ? -6 * kOne : 6 * kOne);
    const int32_t sy = my * kOne + ((y >> 16) < my ? -6 * kOne : 6 * kOne);
    const int32_t step = static_cast<int32_t>(Random2(50) + draws.stepBase) * 1024;
    const int32_t angle = static_cast<int32_t>(Random2(4096));
    const int32_t speed = static_cast<int32_t>(Random2(draws.speedRange) + draws.speedBase) * draws.speedUnit;
    HookSpark(SPARK_8, sx, sy, step, angle, speed);
}

// A far graze: 2 points.
void GrazeFar() {
    AddGrazeHits(1);
    AddGrazePoints(2);
}

// The graze of the rectangle tests: within 10 pixels a near graze, within 14 a far one.
void CountGraze(const RECT& r, int32_t x, int32_t y, const SparkDraws& draws) {
    if (RectsIntersect(BoxAround(vlt::mMarkerX, vlt::mMarkerY, 10), r)) {
        GrazeNear(x, y, draws);
    } else if (RectsIntersect(BoxAround(vlt::mMarkerX, vlt::mMarkerY, 14), r)) {
        GrazeFar();
    }
}

// The OR of the states of every field pixel of the rectangle (clipped to the field).
uint8_t OrStates(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, FIELD_WIDTH);
    bottom = std::min(bottom, FIELD_HEIGHT);
    uint8_t s = 0;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = gaPixelState[y];
        for (int x = left; x < right; ++x) {
            s |= row[x];
        }
    }
    return s;
}

// The line part of the rectangle tests: the cut line's pixels under r.
int32_t LineHit(const RECT& r) {
    if (!vlt::mCutting || !RectsIntersect(r, vlt::mCutRect)) {
        return 0;
    }
    const RECT& c = vlt::mCutRect;
    const uint8_t s = OrStates(std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                               std::min(r.bottom, c.bottom));
    return (s & PS_LINE) ? HIT_LINE : 0;
}

int32_t HitRectTest(const SpriteSet& set, int32_t x, int32_t y, int32_t scale, bool bodyOnlyWhileCutting) {
    if (!(vlt::mPlayFlags & PF_HITTABLE)) {
        return 0;
    }
    RECT r;
    set.GetHitRect(&r, x, y, scale);
    int32_t result = 0;
    if (vlt::mEraseState == 0 && RectsIntersect(MarkerBox(), r) && (!bodyOnlyWhileCutting || vlt::mCutting)) {
        result = HIT_BODY;
    }
    result |= LineHit(r);
    CountGraze(r, x, y, kEnemySpark);
    return result;
}

// A window of mask columns: `bits` (its leftmost column in bit 31) starting at screen column `first`, laid
// over a mask whose bit 31 is column `maskLeft`. Shift counts are taken modulo 32.
uint32_t MaskWindow(uint32_t bits, int32_t first, int32_t maskLeft) {
    const int32_t shift = first - maskLeft;
    return shift >= 0 ? bits >> (shift & 31) : bits << ((-shift) & 31);
}

// Whether the window finds a mask bit in the rows reach-1 .. reach around the marker row, chosen as the
// rectangle's top allows: my - reach up to min(my + reach, r.bottom), or r.top up to my + reach. Rows
// outside the mask's 32 find nothing.
bool MaskFinds(const SpriteSet::MaskBlock& mask, const RECT& r, uint32_t window, int32_t reach) {
    const int32_t my = vlt::mMarkerY;
    int32_t from, to;
    if (r.top <= my - reach) {
        from = my - reach;
        to = std::min(my + reach, r.bottom);
    } else {
        from = r.top;
        to = my + reach;
    }
    from = std::max(from, r.top);
    to = std::min(to, r.top + 32);
    for (int32_t row = from; row < to; ++row) {
        if (mask[static_cast<size_t>(row - r.top)] & window) {
            return true;
        }
    }
    return false;
}

// The cut line under a masked cell: per mask row a word of the PS_LINE pixels of the cell's columns.
bool MaskLineHit(const SpriteSet::MaskBlock& mask, int width, int32_t x, int32_t y) {
    const int half = width / 2;
    const int px = x >> 16;
    const int py = y >> 16;
    for (int i = 0; i < width; ++i) {
        const int row = py - half + i;
        if (row < 0 || row >= FIELD_HEIGHT) {
            continue;
        }
        const uint8_t* states = gaPixelState[row];
        uint32_t word = 0;
        for (int j = 0; j < width; ++j) {
            const int col = px - half + j;
            if (col >= 0 && col < FIELD_WIDTH && (states[col] & PS_LINE)) {
                word |= 0x80000000u >> j;
            }
        }
        if (word & mask[static_cast<size_t>(i)]) {
            return true;
        }
    }
    return false;
}

} // namespace

void ScaleHitRect(RECT* out, int32_t x, int32_t y, int32_t scale, const RECT& stored) {
    const int32_t px = x >> 16;
    const int32_t py = y >> 16;
    RECT r = stored;
    if (scale != kOne) {
        auto scaled = [scale](int32_t side) {
            return static_cast<int32_t>((static_cast<int64_t>(side) * scale) >> 16);
        };
        r.left = std::min(scaled(stored.left), 0);
        r.top = std::min(scaled(stored.top), 0);
        r.right = std::max(scaled(stored.right), 1);
        r.bottom = std::max(scaled(stored.bottom), 1);
    }
    *out = {r.left + px, r.top + py, r.right + px, r.bottom + py};
}

int32_t RectsIntersect(const RECT& a, const RECT& b) {
    const bool overlap = std::max(a.left, b.left) < std::min(a.right, b.right) &&
                         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
    return overlap ? -1 : 0;
}

RECT MarkerBox() {
    return BoxAround(vlt::mMarkerX, vlt::mMarkerY, vlt::mMarkerLarge ? 4 : 2);
}

bool CanMoveRect(const RECT& stored, int32_t x, int32_t y, int dx, int dy, int32_t scale) {
    RECT r;
    ScaleHitRect(&r, x, y, scale, stored);
    uint8_t s = 0;
    if (dx > 0 || dx < 0) {
        const int32_t col = dx > 0 ? r.right : r.left - 1;
        if (col < 0 || col >= FIELD_WIDTH) {
            return false;
        }
        s = OrStates(col, r.top, col + 1, r.bottom);
    } else if (dy > 0 || dy < 0) {
        const int32_t row = dy > 0 ? r.bottom : r.top - 1;
        if (row < 0 || row >= FIELD_HEIGHT) {
            return false;
        }
        s = OrStates(r.left, row, r.right, row + 1);
    } else {
        s = OrStates(r.left, r.top, r.right, r.bottom);
    }
    return !(s & PS_EDGE);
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
    if (RectsIntersect(MarkerBox(), r)) {
        return 1;
    }
    CountGraze(r, x, y, kPickupSpark);
    return 0;
}

int32_t SpriteSet::HitMarker(int32_t x, int32_t y, int32_t scale) const {
    return HitRectTest(*this, x, y, scale, false);
}

int32_t SpriteSet::HitMarkerCutting(int32_t x, int32_t y, int32_t scale) const {
    return HitRectTest(*this, x, y, scale, true);
}

int32_t SpriteSet::HitMarkerMask(int cell, int32_t x, int32_t y) const {
    if (!(vlt::mPlayFlags & PF_HITTABLE)) {
        return 0;
    }
    RECT r;
    GetHitRect(&r, x, y, kOne);
    // A set without masks (or a cell out of range) has nothing to hit with.
    const MaskBlock* mask = Mask(cell);
    if (!mask) {
        return 0;
    }
    const int32_t mx = vlt::mMarkerX;
    const int32_t my = vlt::mMarkerY;
    int32_t result = 0;
    if (vlt::mEraseState == 0 && RectsIntersect(MarkerBox(), r) &&
        MaskFinds(*mask, r, MaskWindow(0xF0000000u, mx - 2, r.left), 2)) {
        result = HIT_BODY;
    }
    if (vlt::mCutting && RectsIntersect(r, vlt::mCutRect)) {
        const int width = m_drawRect.right - m_drawRect.left;
        if ((width == 32 || width == 16) && MaskLineHit(*mask, width, x, y)) {
            result |= HIT_LINE;
        }
    }
    if (RectsIntersect(BoxAround(mx, my, 12), r) &&
        MaskFinds(*mask, r, MaskWindow(0xFFFFFF00u, mx - 12, r.left), 12)) {
        GrazeNear(x, y, kEnemySpark);
    } else if (RectsIntersect(BoxAround(mx, my, 16), r) &&
               MaskFinds(*mask, r, MaskWindow(0xFFFFFFFFu, mx - 16, r.left), 16)) {
        GrazeFar();
    }
    return result;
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
    if (r.right < 0 || r.left > FIELD_WIDTH - 1 || r.bottom < 0 || r.top > FIELD_HEIGHT - 1) {
        return;
    }
    auto clip = [](int32_t v, int32_t hi) { return std::clamp(v, 0, hi); };
    const RECT c{clip(r.left, FIELD_WIDTH), clip(r.top, FIELD_HEIGHT), clip(r.right, FIELD_WIDTH),
                 clip(r.bottom, FIELD_HEIGHT)};
    vlt::mRenderer->FillRect(&c, HIT_BOX_INDEX);
}
