/*
 * Draws a moving tunnel by using a fixed depth and angle per raster pixel as texture coordinates
 * that the scroll time shifts. The constructor computes the warp exactly at 41 x 31 grid points
 * and interpolates between them; no later method changes those tables. Draw then needs only
 * integer work, asking ColourAt for one palette entry per raster pixel. Until TakeTexture has
 * succeeded once, all texels are 0 and the picture is a single colour.
 */
#include "play/route_backdrop.h"

#include <cmath>

#include "runtime/trig.h"

namespace {

constexpr int kCellPixels = CRouteBackdrop::kGridStep / 2; // a grid cell covers 8 x 8 raster pixels
constexpr int32_t kEyeDistance = 400;
constexpr int32_t kDepthScale = 120;

struct Turned {
    int32_t rx, rz;
};

// The grid point seen along the turned axis.
Turned TurnedPoint(int column) {
    const int64_t c = CosFx(CRouteBackdrop::kTurn);
    const int64_t s = SinFx(CRouteBackdrop::kTurn);
    // Columns 0..40 give -320..320, so column 20 is the middle of the screen.
    const int64_t x = column * CRouteBackdrop::kGridStep - 320;
    return {static_cast<int32_t>((c * x + s * kEyeDistance) >> 16),
            static_cast<int32_t>((c * kEyeDistance - s * x) >> 16)};
}

int32_t RowY(int row) {
    return row * CRouteBackdrop::kGridStep - 240;
}

// Bilinear over one grid cell: the corners a (top-left), b (top-right), c (bottom-left), d (bottom-right)
// at raster offset (i, j) of the cell, with 4 fraction bits.
int32_t Blend(int32_t a, int32_t b, int32_t c, int32_t d, int i, int j) {
    // With i = j = 0 only a counts: 64a >> 2 = 16a, which is a with four fraction bits. With i = 4
    // and j = 0, a and b weigh 32 each, giving 8a + 8b.
    const int64_t sum = static_cast<int64_t>(a) * (kCellPixels - i) * (kCellPixels - j) +
                        static_cast<int64_t>(b) * i * (kCellPixels - j) +
                        static_cast<int64_t>(c) * (kCellPixels - i) * j + static_cast<int64_t>(d) * i * j;
    // The weights sum to 64; 16 / 64 keeps four fraction bits.
    return static_cast<int32_t>(sum >> 2);
}

} // namespace

int32_t CRouteBackdrop::GridDepth(int column, int row) {
    const Turned p = TurnedPoint(column);
    const int32_t y = RowY(row);
    const double distance = std::sqrt(static_cast<double>(p.rx) * p.rx + static_cast<double>(y) * y);
    // The axis itself never lies on a grid point; should it, the point counts as one pixel off it.
    const double d = distance > 0 ? distance : 1.0;
    // Depth grows towards the axis: with rz = 400, a distance of 300 gives 160 and a distance of
    // 100 gives 480. floor rounds downwards for negative values too, where a plain cast would
    // round towards zero.
    return static_cast<int32_t>(std::floor(static_cast<double>(kDepthScale) * p.rz / d));
}

int32_t CRouteBackdrop::GridAngle(int column, int row) {
    return AngleOf(TurnedPoint(column).rx, RowY(row));
}

CRouteBackdrop::CRouteBackdrop()
    : m_depth(static_cast<size_t>(kRasterWidth * kRasterHeight)),
      m_angle(static_cast<size_t>(kRasterWidth * kRasterHeight)) {
    std::vector<int32_t> depth(static_cast<size_t>(kGridColumns * kGridRows));
    std::vector<int32_t> angle(depth.size());
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            depth[static_cast<size_t>(row * kGridColumns + column)] = GridDepth(column, row);
            angle[static_cast<size_t>(row * kGridColumns + column)] = GridAngle(column, row);
        }
    }
    auto at = [](const std::vector<int32_t>& g, int column, int row) {
        return g[static_cast<size_t>(row * kGridColumns + column)];
    };
    for (int y = 0; y < kRasterHeight; ++y) {
        // The last raster pixel (319, 239) falls in column 39 and row 29, so the corners at + 1
        // reach column 40 and row 30. That is why the grid has one more point than cells each way.
        const int row = y / kCellPixels, j = y % kCellPixels;
        for (int x = 0; x < kRasterWidth; ++x) {
            const int column = x / kCellPixels, i = x % kCellPixels;
            m_depth[Index(x, y)] = Blend(at(depth, column, row), at(depth, column + 1, row),
                                         at(depth, column, row + 1), at(depth, column + 1, row + 1), i, j);
            m_angle[Index(x, y)] = Blend(at(angle, column, row), at(angle, column + 1, row),
                                         at(angle, column, row + 1), at(angle, column + 1, row + 1), i, j);
        }
    }
}

void CRouteBackdrop::TakeTexture(const PixelBuffer& src) {
    if (!src.bits || src.width < kTexture || src.height < kTexture) {
        return;
    }
    for (int y = 0; y < kTexture; ++y) {
        // Rows are found by the pitch, which may differ from the width.
        const uint8_t* row = src.bits + static_cast<ptrdiff_t>(y) * src.pitch;
        for (int x = 0; x < kTexture; ++x) {
            m_texture[static_cast<size_t>(y * kTexture + x)] = row[x] & 0x0F;
        }
    }
}

uint8_t CRouteBackdrop::ColourAt(int x, int y, uint32_t t) const {
    const int32_t u = Depth(x, y);
    const int32_t v = Angle(x, y);
    // The mask wraps the texture and works because 128 is a power of two; a negative angle wraps
    // correctly through the unsigned cast. One texel passes for every 4 units of t, and t = 512 is
    // back at the start.
    const uint32_t row = ((static_cast<uint32_t>(v >> 8) + t) >> 2) & (kTexture - 1);
    const uint32_t column = ((t + 2u * static_cast<uint32_t>(u >> 8)) >> 2) & (kTexture - 1);
    // Depth has four fraction bits, so the shade drops by one for each 2048 units. A texel of 9 at
    // u = 65536 becomes 9 - 2 = 7, entry 199.
    const int shade = m_texture[static_cast<size_t>(row * kTexture + column)] - (u >> 15);
    // A shade outside 0..15 falls back to 0, which keeps the result within entries 192..207.
    return static_cast<uint8_t>(kFirstColour + (shade >= 0 && shade <= 15 ? shade : 0));
}

void CRouteBackdrop::Draw(const PixelBuffer& dst, uint32_t t) const {
    if (!dst.bits || dst.width < 2 * kRasterWidth || dst.height < 2 * kRasterHeight) {
        return;
    }
    for (int y = 0; y < kRasterHeight; ++y) {
        // Each raster pixel fills a 2 x 2 block: (10, 5) is written to columns 20 and 21 of rows
        // 10 and 11.
        uint8_t* upper = dst.bits + static_cast<ptrdiff_t>(2 * y) * dst.pitch;
        uint8_t* lower = upper + dst.pitch;
        for (int x = 0; x < kRasterWidth; ++x) {
            const uint8_t colour = ColourAt(x, y, t);
            upper[2 * x] = upper[2 * x + 1] = colour;
            lower[2 * x] = lower[2 * x + 1] = colour;
        }
    }
}
