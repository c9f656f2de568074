// The rotating copiers: nearest-pixel rotation of a rectangle of one 8-bit buffer into another. Every
// pixel is its nearest source pixel when that lies inside the source rectangle and 255 when it does not.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/byte_gather.h"
#include "runtime/renderer.h"
#include "runtime/trig.h"

uint32_t gaRotateRowOffset[480];

namespace {

constexpr int64_t kOne = 0x10000;

// The source rectangle in 16.16 sample units (inclusive bounds) and the buffer it is read from.
// `gatherBottom` is the last sample row that may be read four bytes at a time (a row that has a whole
// buffer row after it), or -1 when the source cannot be gathered: its samples or indices would not fit in
// 32 bits, or the processor has no gathers.
struct SourceWindow {
    int64_t left, top, right, bottom;
    const uint8_t* bits;
    int32_t pitch;
    int64_t gatherBottom;
};

// The 16.16 source sample of the destination pixel (dx, dy) from the destination's centre, which turns
// about the source's centre with the cosine c and sine s: the nearest source pixel is its whole part.
struct Sample {
    int64_t x, y;
};
Sample SampleOf(POINT srcCentre, int64_t dx, int64_t dy, int64_t c, int64_t s) {
    return Sample{(static_cast<int64_t>(srcCentre.x) << 16) + dx * c - dy * s + 0x8000,
                  (static_cast<int64_t>(srcCentre.y) << 16) + dx * s + dy * c + 0x8000};
}

void RebuildRowTable(int pitch) {
    if (gaRotateRowOffset[1] - gaRotateRowOffset[0] == static_cast<uint32_t>(pitch)) {
        return;
    }
    for (uint32_t row = 0; row < 480; ++row) {
        gaRotateRowOffset[row] = row * static_cast<uint32_t>(pitch);
    }
}

// a / d rounded down, for 0 <= a and 0 < d: in 32 bits when a fits, as it does for every row of a
// picture (a is below the row's length times d).
int64_t DivideDown(int64_t a, int64_t d) {
    if (a <= INT64_C(0xFFFFFFFF) && d <= INT64_C(0xFFFFFFFF)) {
        return static_cast<uint32_t>(a) / static_cast<uint32_t>(d);
    }
    return a / d;
}

// Narrows [lo, hi) (0 <= lo) to the k with low <= p + k·d <= high. The ends are divided out only where
// they fall inside [lo, hi): a row of pixels is narrowed two or three times, and the divisions were most
// of it.
void Narrow(int64_t p, int64_t d, int64_t low, int64_t high, int64_t& lo, int64_t& hi) {
    if (lo >= hi) {
        return;
    }
    if (d == 0) {
        if (p < low || p > high) {
            hi = lo;
        }
        return;
    }
    if (d < 0) {
        // low <= p + k·d <= high  is  -high <= -p + k·(-d) <= -low
        const int64_t flipped = -low;
        low = -high;
        high = flipped;
        p = -p;
        d = -d;
    }
    const int64_t first = lo * d, last = (hi - 1) * d;
    // The least k with low - p <= k·d.
    const int64_t a = low - p;
    if (a > last) {
        hi = lo;
        return;
    }
    if (a > first) {
        lo = DivideDown(a + d - 1, d);
    }
    // The greatest k with k·d <= high - p, plus one.
    const int64_t b = high - p;
    if (b < first) {
        hi = lo;
    } else if (b < last) {
        hi = std::min(hi, DivideDown(b, d) + 1);
    }
}

#if TR_BYTE_GATHER
// The byte offsets of eight 16.16 samples in a buffer of rows `rowBytes` apart.
__attribute__((target("avx2"))) inline __m256i OffsetsOf(__m256i xs, __m256i ys, __m256i rowBytes) {
    return _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(ys, 16), rowBytes),
                            _mm256_srai_epi32(xs, 16));
}

// Writes blocks·8 samples, sample k at (x + k·c, y + k·s), every one inside the source on a row followed
// by a whole row, so that the four bytes each gather reads stay in the buffer.
__attribute__((target("avx2"))) void GatherRun(uint8_t* out, int64_t blocks, int32_t x, int32_t y, int32_t c,
                                               int32_t s, const uint8_t* bits, int32_t pitch) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(x), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(c)));
    __m256i ys = _mm256_add_epi32(_mm256_set1_epi32(y), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s)));
    const __m256i xStep = _mm256_set1_epi32(c * 8), yStep = _mm256_set1_epi32(s * 8);
    const __m256i rowBytes = _mm256_set1_epi32(pitch);
    for (int64_t b = 0; b < blocks; ++b, out += 8) {
        const __m256i at = OffsetsOf(xs, ys, rowBytes);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), GatherBytes8(bits, at));
        xs = _mm256_add_epi32(xs, xStep);
        ys = _mm256_add_epi32(ys, yStep);
    }
}
#endif

#if TR_BYTE_GATHER
// Turned copies at most this wide, whole inside their destination and without a mirror, are sampled by
// TurnSmall: finding the run of a short row costs more than the row.
constexpr int64_t kSmallWidth = 128;

// Writes width x height pixels at `to` (rows `pitch` bytes apart), pixel (k, j) sampling
// (x + k·c - j·s, y + k·s + j·c), eight at a time: each sample is tested against the window and gathered
// when it lies on a row followed by a whole row; one inside on the source's last row is read alone. Every
// sample of the rectangle, rounded up to whole blocks of eight, must fit in 32 bits.
__attribute__((target("avx2"))) void TurnSmall(uint8_t* to, int64_t pitch, int width, int height, int32_t x,
                                               int32_t y, int32_t c, int32_t s, const SourceWindow& w) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i laneX = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(c));
    const __m256i laneY = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(s));
    const __m256i xStep = _mm256_set1_epi32(c * 8), yStep = _mm256_set1_epi32(s * 8);
    const __m256i rowBytes = _mm256_set1_epi32(w.pitch);
    // The window's ends moved one out, for strict comparisons (all fit: the window lies in 0..0x7FFF0000).
    const __m256i left = _mm256_set1_epi32(static_cast<int32_t>(w.left - 1));
    const __m256i right = _mm256_set1_epi32(static_cast<int32_t>(w.right + 1));
    const __m256i top = _mm256_set1_epi32(static_cast<int32_t>(w.top - 1));
    const __m256i bottom = _mm256_set1_epi32(static_cast<int32_t>(w.bottom + 1));
    const __m256i gatherEnd = _mm256_set1_epi32(static_cast<int32_t>(w.gatherBottom + 1));
    const __m256i keys = _mm256_set1_epi32(COLOR_KEY);
    for (int j = 0; j < height; ++j, to += pitch) {
        const int32_t rowX = x - j * s, rowY = y + j * c;
        __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(rowX), laneX);
        __m256i ys = _mm256_add_epi32(_mm256_set1_epi32(rowY), laneY);
        for (int k = 0; k < width; k += 8) {
            const __m256i inX = _mm256_and_si256(_mm256_cmpgt_epi32(xs, left), _mm256_cmpgt_epi32(right, xs));
            const __m256i inY = _mm256_and_si256(_mm256_cmpgt_epi32(ys, top), _mm256_cmpgt_epi32(bottom, ys));
            const __m256i inside = _mm256_and_si256(inX, inY);
            const __m256i gathered = _mm256_and_si256(inside, _mm256_cmpgt_epi32(gatherEnd, ys));
            const __m256i at = OffsetsOf(xs, ys, rowBytes);
            uint8_t block[8];
            _mm_storel_epi64(reinterpret_cast<__m128i*>(block),
                             GatherBytes8Where(w.bits, at, gathered, keys));
            int alone = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(gathered, inside)));
            for (; alone != 0; alone &= alone - 1) {
                const int lane = __builtin_ctz(static_cast<unsigned>(alone));
                const int32_t lx = rowX + (k + lane) * c, ly = rowY + (k + lane) * s;
                block[lane] = w.bits[gaRotateRowOffset[ly >> 16] + static_cast<uint32_t>(lx >> 16)];
            }
            if (width - k >= 8) {
                std::memcpy(to + k, block, 8);
            } else {
                std::memcpy(to + k, block, static_cast<size_t>(width - k));
            }
            xs = _mm256_add_epi32(xs, xStep);
            ys = _mm256_add_epi32(ys, yStep);
        }
    }
}

// TurnSmall of the picture when it may: the source can be gathered, the picture is narrow enough and whole
// inside its destination, and its samples fit in 32 bits. False when it may not.
bool TurnSmallIfItFits(POINT srcCentre, const RECT& dstRect, POINT dstCentre, const PixelBuffer& dst,
                       int64_t c, int64_t s, const SourceWindow& window) {
    const int64_t width = static_cast<int64_t>(dstRect.right) - dstRect.left;
    const int64_t height = static_cast<int64_t>(dstRect.bottom) - dstRect.top;
    if (window.gatherBottom < 0 || width > kSmallWidth || dstRect.left < 0 || dstRect.top < 0 ||
        dstRect.right > dst.width || dstRect.bottom > dst.height) {
        return false;
    }
    const int64_t dx = static_cast<int64_t>(dstRect.left) - dstCentre.x;
    const int64_t dy = static_cast<int64_t>(dstRect.top) - dstCentre.y;
    const auto [sx, sy] = SampleOf(srcCentre, dx, dy, c, s);
    // The samples are affine in the pixel's place, so the rectangle's corners bound them.
    const int64_t lastK = (width + 7) / 8 * 8 - 1, lastJ = height - 1;
    for (const int64_t k : {int64_t{0}, lastK}) {
        for (const int64_t j : {int64_t{0}, lastJ}) {
            const int64_t x = sx + k * c - j * s, y = sy + k * s + j * c;
            if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
                return false;
            }
        }
    }
    TurnSmall(dst.bits + static_cast<int64_t>(dstRect.top) * dst.pitch + dstRect.left, dst.pitch,
              static_cast<int>(width), static_cast<int>(height), static_cast<int32_t>(sx),
              static_cast<int32_t>(sy), static_cast<int32_t>(c), static_cast<int32_t>(s), window);
    return true;
}
#endif

// Writes n pixels of one destination row; pixel k samples (sx + k·c, sy + k·s). The sample moves
// monotonically in both coordinates, so the pixels whose sample lies inside the source are one run: it is
// found first, sampled without a test, and the pixels before and after it get the colour key.
void RotateRow(uint8_t* out, int n, int64_t sx, int64_t sy, int64_t c, int64_t s, const SourceWindow& w) {
    int64_t lo = 0, hi = n;
    Narrow(sx, c, w.left, w.right, lo, hi);
    Narrow(sy, s, w.top, w.bottom, lo, hi);
    if (lo >= hi) {
        std::memset(out, COLOR_KEY, static_cast<size_t>(n));
        return;
    }
    std::memset(out, COLOR_KEY, static_cast<size_t>(lo));
    int64_t x = sx + lo * c, y = sy + lo * s;
    if (s == 0 && (c == kOne || c == -kOne)) {
        // Upright or upside down: the run is a stretch of one source row, forwards or backwards.
        const uint8_t* row = w.bits + gaRotateRowOffset[y >> 16];
        const int64_t first = x >> 16, count = hi - lo;
        if (c > 0) {
            std::memcpy(out + lo, row + first, static_cast<size_t>(count));
        } else {
            std::reverse_copy(row + first - (count - 1), row + first + 1, out + lo);
        }
    } else {
        int64_t k = lo;
        const auto sampleUpTo = [&](int64_t end) {
            for (; k < end; ++k, x += c, y += s) {
                out[k] = w.bits[gaRotateRowOffset[y >> 16] + static_cast<uint32_t>(x >> 16)];
            }
        };
#if TR_BYTE_GATHER
        if (w.gatherBottom >= 0 && hi - lo >= 8) {
            // The samples on rows that are followed by a whole row are one run too; eight at a time.
            int64_t glo = lo, ghi = hi;
            Narrow(sy, s, w.top, w.gatherBottom, glo, ghi);
            if (ghi - glo >= 8) {
                sampleUpTo(glo);
                const int64_t blocks = (ghi - glo) / 8;
                GatherRun(out + k, blocks, static_cast<int32_t>(x), static_cast<int32_t>(y),
                          static_cast<int32_t>(c), static_cast<int32_t>(s), w.bits, w.pitch);
                k += blocks * 8;
                x += blocks * 8 * c;
                y += blocks * 8 * s;
            }
        }
#endif
        sampleUpTo(hi);
    }
    std::memset(out + hi, COLOR_KEY, static_cast<size_t>(n - hi));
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
    int64_t gatherBottom = -1;
#if TR_BYTE_GATHER
    static const bool hasGather = HasByteGather();
    // Samples below 2^31 and byte offsets of at most 480 rows below 2^31. The four bytes read from a row's
    // last pixel end at most three bytes past it, inside the whole row after it only where rows are at
    // least three bytes apart.
    if (hasGather && inside.right < 0x8000 && src.pitch >= 3 && src.pitch <= 0x400000) {
        gatherBottom = (static_cast<int64_t>(std::min(inside.bottom, src.height - 1)) << 16) - 1;
    }
#endif
    const SourceWindow window{static_cast<int64_t>(inside.left) << 16,
                              static_cast<int64_t>(inside.top) << 16,
                              (static_cast<int64_t>(inside.right) << 16) - 1,
                              (static_cast<int64_t>(inside.bottom) << 16) - 1,
                              src.bits,
                              src.pitch,
                              gatherBottom};

    const int a = (-angle) & 4095;
    const int64_t c = CosFx(a);
    const int64_t s = SinFx(a);

    // The pixel positions of a row that land inside the destination buffer, for the picture and the mirror.
    const Span whole{0, width};
    const Span picture = Cut(whole, Span{-static_cast<int64_t>(dstRect.left), dst.width - dstRect.left});
    const Span mirror =
        mirrorRect ? Cut(whole, Span{mirrorRect->right - static_cast<int64_t>(dst.width), mirrorRect->right})
                   : Span{};
#if TR_BYTE_GATHER
    if (!mirrorRect && TurnSmallIfItFits(srcCentre, dstRect, dstCentre, dst, c, s, window)) {
        return;
    }
#endif
    thread_local std::vector<uint8_t> line;
    line.resize(static_cast<size_t>(width));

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
        const auto [sx, sy] = SampleOf(srcCentre, dx, dy, c, s);
        RotateRow(line.data(), static_cast<int>(need.hi - need.lo), sx, sy, c, s, window);

        if (!p.Empty()) {
            std::memcpy(dst.bits + yPicture * dst.pitch + (dstRect.left + p.lo),
                        line.data() + (p.lo - need.lo), static_cast<size_t>(p.hi - p.lo));
        }
        if (!m.Empty()) {
            // Position i of the row lands at mirrorRect->right - 1 - i.
            const uint8_t* first = line.data() + (m.lo - need.lo);
            std::reverse_copy(first, first + (m.hi - m.lo),
                              dst.bits + yMirror * dst.pitch + (mirrorRect->right - m.hi));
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
