// The rotating copiers: nearest-pixel rotation of a rectangle of one 8-bit buffer into another.
//
// Along a destination row the sample point moves monotonically in both coordinates, so a row falls into
// groups of four pixels that lie wholly before the source rectangle (filled with the colour key), groups
// that lie wholly inside it (sampled without a test, one look-ahead per group) and groups after it (the
// colour key again). The group that enters and the group that leaves are tested pixel by pixel, so every
// pixel is its nearest source pixel when that lies inside the source rectangle and 255 when it does not.
#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/renderer.h"
#include "runtime/trig.h"

uint32_t gaRotateRowOffset[480];

namespace {

// The source rectangle in 16.16 sample units (inclusive bounds) and the buffer it is read from.
struct SourceWindow {
    int64_t left, top, right, bottom;
    const uint8_t* bits;
};

void RebuildRowTable(int pitch) {
    if (gaRotateRowOffset[1] - gaRotateRowOffset[0] == static_cast<uint32_t>(pitch)) {
        return;
    }
    for (uint32_t row = 0; row < 480; ++row) {
        gaRotateRowOffset[row] = row * static_cast<uint32_t>(pitch);
    }
}

// Writes n pixels of one destination row; pixel k samples (sx + k·c, sy + k·s). XInc and YInc say in
// which direction the sample moves along the row (the quadrant of the angle).
template <bool XInc, bool YInc>
void RotateRow(uint8_t* out, int n, int64_t sx, int64_t sy, int64_t c, int64_t s, const SourceWindow& w) {
    auto outsideEntry = [&](int k) {
        const int64_t x = sx + k * c, y = sy + k * s;
        return (XInc ? x < w.left : x > w.right) || (YInc ? y < w.top : y > w.bottom);
    };
    auto withinExit = [&](int k) {
        const int64_t x = sx + k * c, y = sy + k * s;
        return (XInc ? x <= w.right : x >= w.left) && (YInc ? y <= w.bottom : y >= w.top);
    };
    auto sample = [&](int k) {
        const int64_t x = sx + k * c, y = sy + k * s;
        return w.bits[gaRotateRowOffset[y >> 16] + static_cast<uint32_t>(x >> 16)];
    };
    auto exact = [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            const int64_t x = sx + k * c, y = sy + k * s;
            const bool inside = x >= w.left && x <= w.right && y >= w.top && y <= w.bottom;
            out[k] = inside ? sample(k) : COLOR_KEY;
        }
    };
    int k = 0;
    // Groups whose next group still lies before the source.
    while (k < n && outsideEntry(k + 4)) {
        std::memset(out + k, COLOR_KEY, static_cast<size_t>(std::min(4, n - k)));
        k += 4;
    }
    // The group that enters.
    if (k < n) {
        exact(k, std::min(k + 4, n));
        k += 4;
    }
    // Groups whose next group's first sample is still inside: every sample of the group is inside.
    while (k < n && withinExit(k + 4)) {
        const int end = std::min(k + 4, n);
        for (int j = k; j < end; ++j) {
            out[j] = sample(j);
        }
        k += 4;
    }
    // The group that leaves, then the rest of the row.
    if (k < n) {
        exact(k, std::min(k + 4, n));
        k += 4;
    }
    if (k < n) {
        std::memset(out + k, COLOR_KEY, static_cast<size_t>(n - k));
    }
}

using RowFunc = void (*)(uint8_t*, int, int64_t, int64_t, int64_t, int64_t, const SourceWindow&);

RowFunc SelectRow(int64_t c, int64_t s) {
    if (c >= 0) {
        return s >= 0 ? RotateRow<true, true> : RotateRow<true, false>;
    }
    return s >= 0 ? RotateRow<false, true> : RotateRow<false, false>;
}

// A run of pixel positions [lo, hi) of a destination row.
struct Span {
    int64_t lo = 0, hi = 0;
    bool Empty() const { return lo >= hi; }
};

Span Cut(const Span& a, const Span& b) {
    return Span{std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

void Rotate(const RECT& srcRect, POINT srcCentre, const RECT& dstRect, const RECT* mirrorRect,
            POINT dstCentre, const PixelBuffer& src, const PixelBuffer& dst, int angle) {
    const int64_t width = static_cast<int64_t>(dstRect.right) - dstRect.left;
    const int64_t height = static_cast<int64_t>(dstRect.bottom) - dstRect.top;
    if (!src.bits || !dst.bits || width <= 0 || height <= 0 || width > dst.width || height > dst.height) {
        return;
    }
    RebuildRowTable(src.pitch);
    // Source rows are read through the row table, so the source never reaches row 480.
    RECT inside = srcRect;
    if (!ClipRectTo(inside, src.width, std::min(src.height, 480))) {
        inside = RECT{0, 0, 0, 0};
    }
    const SourceWindow window{static_cast<int64_t>(inside.left) << 16, static_cast<int64_t>(inside.top) << 16,
                              (static_cast<int64_t>(inside.right) << 16) - 1,
                              (static_cast<int64_t>(inside.bottom) << 16) - 1, src.bits};

    const int a = (-angle) & 4095;
    const int64_t c = CosFx(a);
    const int64_t s = SinFx(a);
    const RowFunc row = SelectRow(c, s);

    // The pixel positions of a row that land inside the destination buffer, for the picture and the mirror.
    const Span whole{0, width};
    const Span picture = Cut(whole, Span{-static_cast<int64_t>(dstRect.left), dst.width - dstRect.left});
    const Span mirror =
        mirrorRect ? Cut(whole, Span{mirrorRect->right - static_cast<int64_t>(dst.width), mirrorRect->right})
                   : Span{};
    std::vector<uint8_t> line(static_cast<size_t>(width));

    for (int64_t j = 0; j < height; ++j) {
        const int64_t yPicture = dstRect.top + j;
        const int64_t yMirror = mirrorRect ? mirrorRect->top + j : -1;
        const Span p = yPicture >= 0 && yPicture < dst.height ? picture : Span{};
        const Span m = yMirror >= 0 && yMirror < dst.height ? mirror : Span{};
        Span need = p.Empty() ? m : m.Empty() ? p : Span{std::min(p.lo, m.lo), std::max(p.hi, m.hi)};
        if (need.Empty()) {
            continue;
        }
        const int64_t dx = dstRect.left + need.lo - dstCentre.x;
        const int64_t dy = yPicture - dstCentre.y;
        const int64_t sx = (static_cast<int64_t>(srcCentre.x) << 16) + dx * c - dy * s + 0x8000;
        const int64_t sy = (static_cast<int64_t>(srcCentre.y) << 16) + dx * s + dy * c + 0x8000;
        row(line.data(), static_cast<int>(need.hi - need.lo), sx, sy, c, s, window);

        if (!p.Empty()) {
            std::memcpy(dst.bits + yPicture * dst.pitch + (dstRect.left + p.lo),
                        line.data() + (p.lo - need.lo), static_cast<size_t>(p.hi - p.lo));
        }
        if (!m.Empty()) {
            uint8_t* out = dst.bits + yMirror * dst.pitch;
            for (int64_t i = m.lo; i < m.hi; ++i) {
                out[mirrorRect->right - 1 - i] = line[static_cast<size_t>(i - need.lo)];
            }
        }
    }
}

} // namespace

void Renderer::RotateBlt(const RECT& srcRect, POINT srcCentre, const RECT& dstRect, POINT dstCentre,
                         const PixelBuffer& src, const PixelBuffer& dst, int angle) {
    Rotate(srcRect, srcCentre, dstRect, nullptr, dstCentre, src, dst, angle);
}

void Renderer::RotateBltMirrored(const RECT& srcRect, POINT srcCentre, const RECT& dstRect,
                                 const RECT& mirrorRect, POINT dstCentre, const PixelBuffer& src,
                                 const PixelBuffer& dst, int angle) {
    Rotate(srcRect, srcCentre, dstRect, &mirrorRect, dstCentre, src, dst, angle);
}
