#include "platform/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <random>

namespace {

// A 4x2 source with one keyed pixel, blitted to every corner case of the destination.
struct BltCase {
    const char* name;
    int x, y;
    bool keyed;
    int expectPainted; // pixels of the destination that changed from 7
};

TEST(SurfaceTest, BltFastClipsToBothSurfacesAndHonoursTheKey) {
    CSurface src(4, 2);
    src.ColorFill(nullptr, 3);
    src.Row(0)[1] = COLOR_KEY;
    const BltCase cases[] = {
        {"inside keyed", 2, 2, true, 7},       {"inside opaque", 2, 2, false, 8},
        {"half off left", -2, 0, true, 4},     {"half off bottom", 0, 7, true, 3},
        {"wholly outside", 9, 9, true, 0},     {"off the right edge", 6, 0, false, 4},
        {"far negative", -100, -100, true, 0},
    };
    for (const auto& c : cases) {
        CSurface dst(8, 8);
        dst.ColorFill(nullptr, 7);
        dst.BltFast(c.x, c.y, src, RECT{0, 0, 4, 2}, c.keyed);
        int painted = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                painted += dst.Row(y)[x] != 7;
            }
        }
        EXPECT_EQ(painted, c.expectPainted) << c.name;
    }
}

TEST(SurfaceTest, PitchIsWiderThanTheRowAndFillsStayInside) {
    CSurface s(10, 3);
    EXPECT_GT(s.Pitch(), s.Width());
    RECT r{-5, -5, 100, 100};
    s.ColorFill(&r, 9);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(s.Row(y)[9], 9);
        EXPECT_EQ(s.Row(y)[10], 0) << "pad byte after the row written";
    }
}

TEST(SurfaceTest, LockRefusesASecondLockAndBadRectangles) {
    CSurface s(8, 8);
    uint8_t* bits = nullptr;
    int pitch = 0;
    RECT outside{4, 4, 9, 8};
    EXPECT_EQ(s.Lock(&outside, &bits, &pitch, DDLOCK_WAIT), DDERR_INVALIDPARAMS);
    ASSERT_EQ(s.Lock(nullptr, &bits, &pitch, DDLOCK_WAIT), DD_OK);
    EXPECT_EQ(pitch, s.Pitch());
    EXPECT_EQ(s.Lock(nullptr, &bits, &pitch, DDLOCK_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(s.Unlock(), DD_OK);
    EXPECT_EQ(s.Unlock(), DDERR_NOTLOCKED);
}

TEST(SurfaceTest, StretchedBltDoublesAndClips) {
    CSurface src(2, 1);
    src.Row(0)[0] = 1;
    src.Row(0)[1] = 2;
    CSurface dst(4, 2);
    dst.Blt(RECT{-2, 0, 2, 2}, src, RECT{0, 0, 2, 1}, true);
    EXPECT_EQ(dst.Row(0)[0], 2);
    EXPECT_EQ(dst.Row(1)[1], 2);
    EXPECT_EQ(dst.Row(0)[2], 0);
}

} // namespace

// --- The blits against the plain loop ---------------------------------------------------------------

// A surface of random pixels, about `keyShare` of them in a hundred the colour key.
CSurface RandomSurface(std::mt19937& rng, int width, int height, int keyShare) {
    CSurface s(width, height);
    std::uniform_int_distribution<int> percent(0, 99), index(0, 254);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            s.Row(y)[x] = percent(rng) < keyShare ? COLOR_KEY : static_cast<uint8_t>(index(rng));
        }
    }
    return s;
}

// The stretching blit one pixel at a time: destination pixel (x, y) of dstRect takes source pixel
// (srcRect.left + (x - dstRect.left) * sw / dw, likewise for y) when that lies inside the source surface,
// unless it is the key of a keyed blit. The source is read as it was before the blit.
void PlainBlt(CSurface& dst, const RECT& dstRect, const CSurface& src, const RECT& srcRect, bool keyed) {
    const CSurface before = src;
    const __int128 dw = static_cast<__int128>(dstRect.right) - dstRect.left;
    const __int128 dh = static_cast<__int128>(dstRect.bottom) - dstRect.top;
    const __int128 sw = static_cast<__int128>(srcRect.right) - srcRect.left;
    const __int128 sh = static_cast<__int128>(srcRect.bottom) - srcRect.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    for (int y = 0; y < dst.Height(); ++y) {
        for (int x = 0; x < dst.Width(); ++x) {
            if (x < dstRect.left || x >= dstRect.right || y < dstRect.top || y >= dstRect.bottom) {
                continue;
            }
            const __int128 sx = srcRect.left + (x - static_cast<__int128>(dstRect.left)) * sw / dw;
            const __int128 sy = srcRect.top + (y - static_cast<__int128>(dstRect.top)) * sh / dh;
            if (sx < 0 || sy < 0 || sx >= before.Width() || sy >= before.Height()) {
                continue;
            }
            const uint8_t p = before.Row(static_cast<int>(sy))[static_cast<int>(sx)];
            if (!keyed || p != COLOR_KEY) {
                dst.Row(y)[x] = p;
            }
        }
    }
}

// The row copy one pixel at a time: destination pixel (x, y) takes source pixel
// (x - dx + srcRect.left, y - dy + srcRect.top) when that lies inside srcRect and the source surface.
void PlainBltFast(CSurface& dst, int dx, int dy, const CSurface& src, const RECT& srcRect, bool keyed) {
    const CSurface before = src;
    for (int y = 0; y < dst.Height(); ++y) {
        for (int x = 0; x < dst.Width(); ++x) {
            const int64_t sx = srcRect.left + (static_cast<int64_t>(x) - dx);
            const int64_t sy = srcRect.top + (static_cast<int64_t>(y) - dy);
            if (sx < std::max(srcRect.left, 0) || sy < std::max(srcRect.top, 0) ||
                sx >= std::min(srcRect.right, before.Width()) ||
                sy >= std::min(srcRect.bottom, before.Height())) {
                continue;
            }
            const uint8_t p = before.Row(static_cast<int>(sy))[static_cast<int>(sx)];
            if (!keyed || p != COLOR_KEY) {
                dst.Row(y)[x] = p;
            }
        }
    }
}

// The first byte, pitch padding included, where two surfaces of one size differ, or -1.
std::ptrdiff_t FirstDifference(const CSurface& a, const CSurface& b) {
    const size_t size = static_cast<size_t>(a.Pitch()) * a.Height();
    for (size_t i = 0; i < size; ++i) {
        if (a.Data()[i] != b.Data()[i]) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// A random blit: surfaces, rectangles reaching past every edge of both, a key density and sometimes the
// destination as its own source, with the rectangles overlapping.
struct RandomBlit {
    int dstWidth, dstHeight, srcWidth, srcHeight, keyShare;
    bool keyed, sameSurface;
    RECT srcRect, dstRect;

    explicit RandomBlit(std::mt19937& rng, bool sameSize) {
        auto in = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        dstWidth = in(1, 72);
        dstHeight = in(1, 40);
        sameSurface = in(0, 3) == 0;
        srcWidth = sameSurface ? dstWidth : in(1, 72);
        srcHeight = sameSurface ? dstHeight : in(1, 40);
        const int shares[] = {0, 5, 50, 95, 100};
        keyShare = shares[in(0, 4)];
        keyed = in(0, 3) != 0;
        const int sl = in(-12, srcWidth + 4), st = in(-12, srcHeight + 4);
        srcRect = RECT{sl, st, sl + in(1, srcWidth + 16), st + in(1, srcHeight + 16)};
        const int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
        const int dw = sameSize ? sw : in(1, 3 * srcWidth + 8), dh = sameSize ? sh : in(1, 3 * srcHeight + 8);
        // Near the source for a blit within one surface, so that the two overlap.
        const int dl = sameSurface ? sl + in(-6, 6) : in(-dw - 4, dstWidth + 4);
        const int dt = sameSurface ? st + in(-6, 6) : in(-dh - 4, dstHeight + 4);
        dstRect = RECT{dl, dt, dl + dw, dt + dh};
    }
};

std::ostream& operator<<(std::ostream& out, const RandomBlit& b) {
    return out << "dst " << b.dstWidth << "x" << b.dstHeight << " src " << b.srcWidth << "x" << b.srcHeight
               << (b.sameSurface ? " (the same surface)" : "") << ", key share " << b.keyShare
               << (b.keyed ? ", keyed" : ", opaque") << ", src {" << b.srcRect.left << "," << b.srcRect.top
               << "," << b.srcRect.right << "," << b.srcRect.bottom << "} dst {" << b.dstRect.left << ","
               << b.dstRect.top << "," << b.dstRect.right << "," << b.dstRect.bottom << "}";
}

// Runs a blit (fast: the surface's, plain: the loop above) on fresh random surfaces both ways and compares
// every byte of the destination.
template <class Fast, class Plain>
void ExpectSameAsPlain(std::mt19937& rng, const RandomBlit& b, Fast fast, Plain plain) {
    std::mt19937 pixels(rng());
    const CSurface dst = RandomSurface(pixels, b.dstWidth, b.dstHeight, 30);
    const CSurface src = RandomSurface(pixels, b.srcWidth, b.srcHeight, b.keyShare);
    CSurface got = b.sameSurface ? src : dst;
    CSurface want = got;
    fast(got, b.sameSurface ? got : src);
    plain(want, b.sameSurface ? want : src);
    const std::ptrdiff_t at = FirstDifference(got, want);
    EXPECT_EQ(at, -1) << b << ": first difference at row " << at / got.Pitch() << ", column "
                      << at % got.Pitch();
}

TEST(SurfaceBlitTest, RowCopyMatchesThePlainLoop) {
    std::mt19937 rng(20261224);
    for (int i = 0; i < 4000 && !HasFailure(); ++i) {
        const RandomBlit b(rng, true);
        ExpectSameAsPlain(
            rng, b,
            [&b](CSurface& d, const CSurface& s) {
                d.BltFast(b.dstRect.left, b.dstRect.top, s, b.srcRect, b.keyed);
            },
            [&b](CSurface& d, const CSurface& s) {
                PlainBltFast(d, b.dstRect.left, b.dstRect.top, s, b.srcRect, b.keyed);
            });
    }
}

TEST(SurfaceBlitTest, StretchMatchesThePlainLoopAtEveryScaleAndAtTheSameSize) {
    std::mt19937 rng(1225);
    for (int i = 0; i < 6000 && !HasFailure(); ++i) {
        const RandomBlit b(rng, i % 3 == 0);
        ExpectSameAsPlain(
            rng, b, [&b](CSurface& d, const CSurface& s) { d.Blt(b.dstRect, s, b.srcRect, b.keyed); },
            [&b](CSurface& d, const CSurface& s) { PlainBlt(d, b.dstRect, s, b.srcRect, b.keyed); });
    }
}

// Rectangles at the ends of the coordinates: the arithmetic of the clip and of the scale does not overflow
// and nothing outside the surface is written.
TEST(SurfaceBlitTest, RectanglesAtTheEndsOfTheCoordinatesStayInside) {
    constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
    const RECT rects[] = {
        {kMin, kMin, kMax, kMax},
        {kMin, kMin, kMin + 20, kMin + 10},
        {kMax - 20, kMax - 10, kMax, kMax},
        {-3, -2, kMax, kMax},
        {kMin, 1, 5, 9},
        {2, 1, 30, 16},
        {kMin + 2, -5, kMin + 40, 20},
    };
    for (const RECT& d : rects) {
        for (const RECT& s : rects) {
            for (bool keyed : {false, true}) {
                std::mt19937 rng(7);
                const CSurface src = RandomSurface(rng, 24, 12, 20);
                const CSurface start = RandomSurface(rng, 20, 10, 0);
                CSurface got = start, want = start;
                got.Blt(d, src, s, keyed);
                PlainBlt(want, d, src, s, keyed);
                EXPECT_EQ(FirstDifference(got, want), -1)
                    << "stretch " << d.left << "," << d.top << "," << d.right << "," << d.bottom << " from "
                    << s.left << "," << s.top << "," << s.right << "," << s.bottom;
                got = start;
                want = start;
                got.BltFast(d.left, d.top, src, s, keyed);
                PlainBltFast(want, d.left, d.top, src, s, keyed);
                EXPECT_EQ(FirstDifference(got, want), -1)
                    << "row copy to " << d.left << "," << d.top << " from " << s.left << "," << s.top << ","
                    << s.right << "," << s.bottom;
            }
        }
    }
}
