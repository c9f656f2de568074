/*
 * Draws in 8-bit palette indices. A blit gets its surfaces from GetBlitSurfaces, is positioned and
 * trimmed by Place in 16.16 fixed point, and only then is held against the painting switch and,
 * when keyed, the sprite budget. Fills and the field image share the blits' clip. Lines and
 * polygon edges ignore that clip: ClipAxis cuts them to fixed screen limits and WalkLine steps
 * through their pixels in buffers the caller supplies.
 */
#include "runtime/renderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "runtime/surface_lock.h"

namespace vlt {
Renderer* mRenderer = nullptr;
} // namespace vlt

namespace {

constexpr RECT kScreen{0, 0, 640, 480};
constexpr int64_t kOne = 0x10000;
// The limits are the start of the last pixel, so 639.5 already counts as off the screen and is
// clipped back to 639.
constexpr int64_t kScreenRight = 639 * kOne;  // 0x27F0000
constexpr int64_t kScreenBottom = 479 * kOne; // 0x1DF0000

CSurface* BackSurface() {
    return m_lpDraw ? m_lpDraw->GetSecondary() : nullptr;
}

// Empty and inverted rectangles fail too, so Place can rely on a positive width and height.
bool LiesInside(const RECT& r, const CSurface& s) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= s.Width() &&
           r.bottom <= s.Height();
}

// Rectangles that do not meet give an inverted result, so both callers pass it through ClipRectTo
// before using it.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Places the source rectangle at the 16.16 position (offset included) with 16.16 scales and trims both
// rectangles to the clip. False when nothing is left to draw.
bool Place(int64_t x, int64_t y, const RECT& src, int64_t sx, int64_t sy, const RECT& clip, RECT& dst,
           RECT& trimmed) {
    const int64_t w = static_cast<int64_t>(src.right) - src.left;
    const int64_t h = static_cast<int64_t>(src.bottom) - src.top;
    // The shifts round down, so x = -0.5 falls in pixel -1, not 0. The right edge comes from the
    // full position, not from left plus a rounded width: 10 pixels at x = 0.5 and scale 1.25 end
    // at 13, and pictures that share an edge meet without a gap.
    int64_t left = x >> 16;
    int64_t top = y >> 16;
    int64_t right = (w * sx + x) >> 16;
    int64_t bottom = (h * sy + y) >> 16;
    if (right < clip.left || bottom < clip.top || left >= clip.right || top >= clip.bottom) {
        return false;
    }
    int64_t sl = src.left, st = src.top, sr = src.right, sb = src.bottom;
    // Cut screen pixels become source pixels by dividing by the scale: 5 pixels cut at scale 2
    // drop 2 source columns, and rounding down keeps the column that is still partly visible. Both
    // scales must be above 0, which BltFast and BltScaled ensure.
    if (const int64_t d = clip.left - left; d > 0) {
        sl += (d << 16) / sx;
        left = clip.left;
    }
    if (const int64_t d = clip.top - top; d > 0) {
        st += (d << 16) / sy;
        top = clip.top;
    }
    if (const int64_t d = right - clip.right; d > 0) {
        sr -= (d << 16) / sx;
        right = clip.right;
    }
    if (const int64_t d = bottom - clip.bottom; d > 0) {
        sb -= (d << 16) / sy;
        bottom = clip.bottom;
    }
    // Catches a picture that only touches the clip's left or top edge, and one shrunk to nothing:
    // 8 pixels at scale 1/16 from x = 0 have left and right both 0.
    if (left >= right || top >= bottom || sl >= sr || st >= sb) {
        return false;
    }
    // Everything now lies inside the clip and the original source rectangle, so it fits 32 bits.
    dst = RECT{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
               static_cast<int32_t>(bottom)};
    trimmed = RECT{static_cast<int32_t>(sl), static_cast<int32_t>(st), static_cast<int32_t>(sr),
                   static_cast<int32_t>(sb)};
    return true;
}

// The surfaces of a blit: the back surface and the plane's, with the clip kept inside the back surface.
struct BlitSurfaces {
    CSurface* back = nullptr;
    const CSurface* from = nullptr;
    RECT clip{};
};

// The whole source rectangle is checked against the plane before any trimming. Place only ever
// shrinks it, so the later blit cannot read outside the plane.
bool GetBlitSurfaces(CPlane* plane, const RECT& src, const RECT& clip, BlitSurfaces& out) {
    out.back = BackSurface();
    out.from = plane ? plane->GetSurface() : nullptr;
    if (!out.back || !out.from || !LiesInside(src, *out.from)) {
        return false;
    }
    out.clip = clip;
    return ClipRectTo(out.clip, out.back->Width(), out.back->Height());
}

// A 16.16 point of a line.
struct FxPoint {
    int64_t c[2]; // x, y
};

// Orders the ends along axis k and clips the line to 0..limit on that axis, interpolating the other
// coordinate. False when the line lies wholly outside.
bool ClipAxis(FxPoint& a, FxPoint& b, int k, int64_t limit) {
    // Whole points are swapped, so the line stays the same, but a caller cannot count on its
    // direction afterwards.
    if (a.c[k] > b.c[k]) {
        std::swap(a, b);
    }
    if (b.c[k] < 0 || a.c[k] > limit) {
        return false;
    }
    const int o = 1 - k;
    if (a.c[k] < 0) {
        // q is the 16.16 fraction of the line to cut off. From (0, -10) to (100, 30) along y it is
        // 10/40, or 0x4000, which moves x to 25. The divisor is above 0 because a is below 0 and b
        // is not.
        const int64_t q = ((-a.c[k]) << 16) / (b.c[k] - a.c[k]);
        a.c[o] += ((b.c[o] - a.c[o]) * q) >> 16;
        a.c[k] = 0;
    }
    if (b.c[k] > limit) {
        // Measured from a as already clipped above; b lies beyond the limit and a does not, so the
        // divisor is again above 0.
        const int64_t q = ((limit - a.c[k]) << 16) / (b.c[k] - a.c[k]);
        b.c[o] = a.c[o] + (((b.c[o] - a.c[o]) * q) >> 16);
        b.c[k] = limit;
    }
    return true;
}

// Bresenham walk over whole pixels from (x1, y1) to (x2, y2), both ends visited.
template <class Visit> void WalkLine(int x1, int y1, int x2, int y2, Visit visit) {
    // The longer axis steps every time and the error term decides when the shorter one follows.
    // From (0, 0) to (4, 2) it visits (0, 0), (1, 1), (2, 1), (3, 2), (4, 2). Equal ends visit one
    // pixel.
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const int stepX = x2 > x1 ? 1 : -1;
    const int stepY = y2 > y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dx < dy) {
        int error = -dy;
        for (int i = 0; i <= dy; ++i) {
            visit(x, y);
            y += stepY;
            error += 2 * dx;
            if (error >= 0) {
                x += stepX;
                error -= 2 * dy;
            }
        }
    } else {
        int error = -dx;
        for (int i = 0; i <= dx; ++i) {
            visit(x, y);
            x += stepX;
            error += 2 * dy;
            if (error >= 0) {
                y += stepY;
                error -= 2 * dx;
            }
        }
    }
}

bool OnScreen(int32_t x, int32_t y) {
    return x >= 0 && x <= kScreenRight && y >= 0 && y <= kScreenBottom;
}

} // namespace

Renderer::Renderer() {
    // A zeroed table has a row distance of 0, so the next rotation from a source with a nonzero
    // pitch fills it again.
    std::fill(std::begin(gaRotateRowOffset), std::end(gaRotateRowOffset), 0u);
}

void Renderer::SetClip(const RECT* rect) {
    m_clip = rect ? *rect : kScreen;
}

void Renderer::SetOffset(int32_t x, int32_t y) {
    m_offsetX = x;
    m_offsetY = y;
}

void Renderer::BltFast(CPlane* plane, int32_t x, int32_t y, const RECT& src, bool keyed) {
    BlitSurfaces s;
    RECT dst, trimmed;
    if (!GetBlitSurfaces(plane, src, m_clip, s) ||
        !Place(static_cast<int64_t>(x) + m_offsetX, static_cast<int64_t>(y) + m_offsetY, src, kOne, kOne,
               s.clip, dst, trimmed)) {
        return;
    }
    // The painting switch comes first, so a renderer that does not paint neither spends budget nor
    // counts sprites as unpainted. Opaque blits skip the budget.
    if (m_painting && (!keyed || Afford(dst, 1))) {
        s.back->BltFast(dst.left, dst.top, *s.from, trimmed, keyed);
    }
}

bool Renderer::Afford(const RECT& dst, int64_t cost) {
    if (m_spriteBudget < 0) {
        return true;
    }
    const int64_t pixels =
        cost * (static_cast<int64_t>(dst.right) - dst.left) * (static_cast<int64_t>(dst.bottom) - dst.top);
    // A refused sprite leaves the budget alone, so a smaller one may still fit: with 1000 left,
    // 40x30 is refused and a later 30x30 leaves 100. The budget never drops below 0 here, which
    // would mean unlimited.
    if (pixels > m_spriteBudget) {
        ++m_unpainted;
        return false;
    }
    m_spriteBudget -= pixels;
    return true;
}

void Renderer::Blt(CPlane* plane, int32_t x, int32_t y, const RECT& src) {
    BltFast(plane, x, y, src, true);
}

void Renderer::BltOpaque(CPlane* plane, int32_t x, int32_t y, const RECT& src) {
    BltFast(plane, x, y, src, false);
}

void Renderer::BltScreen(CPlane* plane, int32_t x, int32_t y) {
    BltFast(plane, x, y, kScreen, false);
}

void Renderer::BltScaled(CPlane* plane, int32_t x, int32_t y, const RECT& src, int32_t sx, int32_t sy) {
    // Must come before Place, which divides by both scales.
    if (sx <= 0 || sy <= 0) {
        return;
    }
    BlitSurfaces s;
    RECT dst, trimmed;
    if (!GetBlitSurfaces(plane, src, m_clip, s) ||
        !Place(static_cast<int64_t>(x) + m_offsetX, static_cast<int64_t>(y) + m_offsetY, src, sx, sy, s.clip,
               dst, trimmed)) {
        return;
    }
    if (m_painting && Afford(dst, kStretchCost)) {
        s.back->Blt(dst, *s.from, trimmed, true);
    }
}

void Renderer::FillRect(const RECT* rect, uint32_t colour) {
    CSurface* back = BackSurface();
    if (!back) {
        return;
    }
    RECT r = Intersect(rect ? *rect : kScreen, m_clip);
    if (ClipRectTo(r, back->Width(), back->Height()) && m_painting) {
        back->ColorFill(&r, static_cast<uint8_t>(colour & 255));
    }
}

void Renderer::PutScreenImage(const uint8_t* bits) {
    CSurface* back = BackSurface();
    // Cutting to kScreen as well as to the surface keeps the reads inside the 640x480 image even
    // when the clip is larger.
    RECT r = Intersect(m_clip, kScreen);
    if (!bits || !back || !ClipRectTo(r, back->Width(), back->Height()) || !m_painting) {
        return;
    }
    uint8_t* out = nullptr;
    int pitch = 0;
    if (SurfaceLock(back, &out, &pitch, nullptr, DDLOCK_WRITEONLY) != 0) {
        return;
    }
    const size_t width = static_cast<size_t>(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y) {
        // The two row strides differ: the surface uses its own pitch, the image always 640.
        std::memcpy(out + static_cast<ptrdiff_t>(y) * pitch + r.left,
                    bits + 640 * static_cast<ptrdiff_t>(y) + r.left, width);
    }
    SurfaceUnlock(back, nullptr);
}

void Renderer::DrawClippedLine(uint8_t* bits, int pitch, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               uint32_t colour) {
    FxPoint a{{x1, y1}}, b{{x2, y2}};
    // Rows first, then columns: the second cut interpolates y between two ends already in range,
    // so it cannot push y off the screen again.
    if (!ClipAxis(a, b, 1, kScreenBottom) || !ClipAxis(a, b, 0, kScreenRight)) {
        return;
    }
    DrawLine(bits, pitch, static_cast<int32_t>(a.c[0]), static_cast<int32_t>(a.c[1]),
             static_cast<int32_t>(b.c[0]), static_cast<int32_t>(b.c[1]), colour);
}

void DrawLine(uint8_t* bits, int pitch, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) {
        CErrorLog::Out("DrawLine::クリッピングの必要があります");
        return;
    }
    if (!bits) {
        return;
    }
    const uint8_t index = static_cast<uint8_t>(colour & 255);
    WalkLine(x1 >> 16, y1 >> 16, x2 >> 16, y2 >> 16,
             [&](int x, int y) { bits[static_cast<ptrdiff_t>(y) * pitch + x] = index; });
}

// The spans are only ever widened, so the caller must start each row empty, with minX above and
// maxX below any x it expects, before the first edge.
void ScanPolygonEdge(int32_t* minX, int32_t* maxX, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    FxPoint a{{x1, y1}}, b{{x2, y2}};
    if (!minX || !maxX || !ClipAxis(a, b, 1, kScreenBottom)) {
        return;
    }
    WalkLine(static_cast<int>(a.c[0] >> 16), static_cast<int>(a.c[1] >> 16), static_cast<int>(b.c[0] >> 16),
             static_cast<int>(b.c[1] >> 16), [&](int x, int row) {
                 if (row < 0 || row >= 480) {
                     return;
                 }
                 minX[row] = std::min(minX[row], x);
                 maxX[row] = std::max(maxX[row], x);
             });
}
