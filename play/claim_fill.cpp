#include "play/claim_fill.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "play/field_map.h"

namespace vlt {
int32_t mCaptureCount = 0;
} // namespace vlt

namespace {

// A row of the buffer (columns -4..643) is eleven tiles of 64 pixels; bit i of tile t is column 64 t + i - 4
// (the last tile's bits from column 644 on are never used). The fill reaches rows -1..480 (the field and
// the enemy ring around it); the zero bytes beyond the ring stop it there. Tiles are numbered down each
// column of tiles (t * kRows + row), so the tile below is the next one.
constexpr int kTiles = 11;
constexpr int kChunks = 4; // of 16 pixels per tile
constexpr int kFirstRow = -1;
constexpr int kRows = FIELD_HEIGHT + 2;
constexpr int kTileCount = kRows * kTiles;
constexpr uint64_t kLastTileMask = (uint64_t{1} << (FIELD_PITCH - 64 * (kTiles - 1))) - 1;
constexpr uint64_t kBytes01 = 0x0101010101010101ull;
constexpr uint8_t kFillable = PS_EDGE | PS_LINE | PS_ENEMY;

// Seeds waiting in each tile: non-zero exactly while the tile is on the work stack, so the stack never holds
// a tile twice and kTileCount entries are always enough. Empty before and after every fill.
uint64_t gaTileSeeds[kTileCount];
// Pixels claimed by the current fill; cleared again (over the tiles under its rectangle) when it ends.
uint64_t gaTileClaimed[kTileCount];
uint16_t gaTileStack[kTileCount];

#if !defined(__SSE2__)
// For each byte value, the 64-bit mask with 0xFF in byte i where bit i is set.
struct ByteMaskTable {
    uint64_t mask[256];
    constexpr ByteMaskTable() : mask() {
        for (int b = 0; b < 256; ++b) {
            for (int i = 0; i < 8; ++i) {
                if (b & (1 << i)) {
                    mask[b] |= uint64_t{0xFF} << (8 * i);
                }
            }
        }
    }
};
constexpr ByteMaskTable kByteMasks;
#endif

inline uint64_t Load8(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Bit i set where byte i of the 16 at p is fillable.
inline uint64_t FillableBits16(const uint8_t* p) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Bit 7 of each byte: some fillable bit (0x04..0x1C plus 0x7C reaches 0x80), and not PS_TRACE (bit 1
    // shifted up to bit 7; what a 16-bit shift carries in from the byte below lands in bits 0..5).
    const __m128i any = _mm_add_epi8(_mm_and_si128(v, _mm_set1_epi8(kFillable)), _mm_set1_epi8(0x7C));
    const __m128i traced = _mm_slli_epi16(v, 6);
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_andnot_si128(traced, any)));
#else
    uint64_t bits = 0;
    for (int i = 0; i < 2; ++i) {
        const uint64_t w = Load8(p + 8 * i);
        const uint64_t any = ((w & (kFillable * kBytes01)) + 0x7C * kBytes01) & (0x80 * kBytes01);
        const uint64_t fill = (any & ~(w << 6)) >> 7; // bit 0 of each byte
        bits |= ((fill * 0x0102040810204080ull) >> 56) << (8 * i);
    }
    return bits;
#endif
}

// The whole runs of `fillable` that hold a seed (seeds lie within fillable).
inline uint64_t ExpandRuns(uint64_t seeds, uint64_t fillable) {
    // Up to the top of each run by a carry, then down to its bottom by doubling shifts.
    uint64_t g = seeds | (((fillable + seeds) ^ fillable) & fillable);
    if (!(fillable & (g >> 1) & ~g)) { // every seed is at the bottom of its run already
        return g;
    }
    uint64_t p = fillable;
    g |= p & (g >> 1);
    p &= p >> 1;
    g |= p & (g >> 2);
    p &= p >> 2;
    g |= p & (g >> 4);
    p &= p >> 4;
    g |= p & (g >> 8);
    p &= p >> 8;
    g |= p & (g >> 16);
    p &= p >> 16;
    g |= p & (g >> 32);
    return g;
}

// The whole runs of tile t (its pixels at p) that hold a seed.
inline uint64_t TileRuns(const uint8_t* p, uint64_t seeds, int t) {
    uint64_t fillable = 0;
    for (int c = 0; c < kChunks; ++c) {
        fillable |= FillableBits16(p + 16 * c) << (16 * c);
    }
    if (t == kTiles - 1) {
        fillable &= kLastTileMask;
    }
    seeds &= fillable;
    return seeds ? ExpandRuns(seeds, fillable) : 0;
}

// Claims the pixels of a tile given by `bits` (all fillable): they lose PS_EDGE, PS_LINE and PS_ENEMY.
// Enemy pixels are counted, and silhouette pixels among them; edge and line pixels are claimed uncounted.
inline void ClaimBits(uint8_t* p, uint64_t bits, int32_t& count, int32_t& silhouette) {
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi8(1);
    const __m128i fillBits = _mm_set1_epi8(kFillable);
    const __m128i bitOfByte = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    __m128i enemy = _mm_setzero_si128(), covered = _mm_setzero_si128();
    while (bits) {
        const int chunk = std::countr_zero(bits) >> 4;
        const uint32_t chunkBits = static_cast<uint32_t>(bits >> (16 * chunk)) & 0xFFFF;
        bits &= ~(uint64_t{0xFFFF} << (16 * chunk));
        // 0xFF in the bytes whose bit is set: each byte of the 16 bits copied eight times, then tested.
        __m128i mask = _mm_set1_epi8(-1);
        if (chunkBits != 0xFFFF) {
            mask = _mm_cvtsi32_si128(static_cast<int>(chunkBits));
            mask = _mm_unpacklo_epi8(mask, mask);
            mask = _mm_unpacklo_epi16(mask, mask);
            mask = _mm_unpacklo_epi32(mask, mask);
            mask = _mm_cmpeq_epi8(_mm_and_si128(mask, bitOfByte), bitOfByte);
        }
        __m128i* q = reinterpret_cast<__m128i*>(p + 16 * chunk);
        const __m128i v = _mm_loadu_si128(q);
        const __m128i e = _mm_and_si128(_mm_and_si128(_mm_srli_epi16(v, 4), one), mask); // PS_ENEMY at bit 0
        enemy = _mm_add_epi8(enemy, e);
        covered = _mm_add_epi8(covered, _mm_and_si128(e, v));
        _mm_storeu_si128(q, _mm_andnot_si128(_mm_and_si128(mask, fillBits), v));
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i sums = _mm_sad_epu8(enemy, zero), coveredSums = _mm_sad_epu8(covered, zero);
    count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    silhouette += _mm_cvtsi128_si32(coveredSums) + _mm_cvtsi128_si32(_mm_srli_si128(coveredSums, 8));
#else
    uint64_t enemy = 0, covered = 0; // per byte, at most 8 each
    while (bits) {
        const int group = std::countr_zero(bits) >> 3;
        const uint64_t mask = kByteMasks.mask[(bits >> (8 * group)) & 0xFF];
        bits &= ~(uint64_t{0xFF} << (8 * group));
        uint8_t* q = p + 8 * group;
        const uint64_t w = Load8(q);
        const uint64_t e = (w >> 4) & kBytes01 & mask;
        enemy += e;
        covered += e & w;
        const uint64_t claimed = w & ~(mask & (kFillable * kBytes01));
        std::memcpy(q, &claimed, sizeof claimed);
    }
    count += static_cast<int32_t>((enemy * kBytes01) >> 56);
    silhouette += static_cast<int32_t>((covered * kBytes01) >> 56);
#endif
}

// A single run of at most kNarrow pixels with a pixel of the tile on either side of it (bits 0 and 63 and
// the last tile's unused bits clear of that window): the width, or 0 when the run is not like that.
constexpr int kNarrow = 6;
inline int NarrowWidth(uint64_t runs, uint64_t valid) {
    const int low = std::countr_zero(runs);
    const uint64_t run = runs >> low;
    const int width = std::countr_one(run);
    if (width > kNarrow || (run >> width) || low == 0 || low + width > 62 ||
        ((uint64_t{1} << (low + width)) & ~valid)) {
        return 0;
    }
    return width;
}

// Follows a narrow run straight on, row after row: p is the byte left of the run in the first row, step the
// pitch (negative upward), claimed the tile's claimed pixels in that row (tileStep apart from row to row).
// A row is taken while it holds exactly the run, fillable over its `width` pixels and not at either side;
// at most `rows` rows. Returns the rows claimed.
int WalkNarrow(uint8_t* p, int step, uint64_t* claimed, int tileStep, uint64_t runs, int width, int rows,
               int32_t& count, int32_t& silhouette) {
    const uint64_t window = (0x80 * kBytes01) >> (8 * (kNarrow - width)); // bytes 0..width+1
    const uint64_t want = window & ~uint64_t{0x80} & ~(uint64_t{0x80} << (8 * (width + 1)));
    const uint64_t runBytes = (want >> 7) * 0xFF;
    const uint64_t clear = ~(runBytes & (kFillable * kBytes01));
    int n = 0;
    for (; n < rows; ++n, p += step, claimed += tileStep) {
        const uint64_t w = Load8(p);
        const uint64_t any = ((w & (kFillable * kBytes01)) + 0x7C * kBytes01) & (0x80 * kBytes01);
        if ((any & ~(w << 6) & window) != want) {
            break;
        }
        const uint64_t e = (w >> 4) & (want >> 7);
        count += static_cast<int32_t>((e * kBytes01) >> 56);
        silhouette += static_cast<int32_t>(((e & w) * kBytes01) >> 56);
        const uint64_t taken = w & clear;
        std::memcpy(p, &taken, sizeof taken);
        *claimed |= runs;
    }
    return n;
}

} // namespace

// Each tile taken from the stack claims the whole runs through its seeds, then hands the pixels just claimed
// to the tiles above and below as their seeds (but for those already claimed), and a run reaching the
// tile's end to the next tile along the row. The tile below is taken at once when it is not waiting on the
// stack already, and a narrow run that goes on unchanged is followed up and down a row at a time, both
// without the stack. A seed that is not fillable when its tile is taken (another run has claimed it
// meanwhile, or it never was) is dropped.
void ClaimFill(int sx, int sy, FillResult* result) {
    int32_t count = 0, silhouette = 0;
    int minX = sx, maxX = sx, minY = sy, maxY = sy;
    bool claimedAny = false;
    int top = 0;
    auto push = [&top](int tile, uint64_t seeds) {
        if (seeds) {
            if (!gaTileSeeds[tile]) {
                gaTileStack[top++] = static_cast<uint16_t>(tile);
            }
            gaTileSeeds[tile] |= seeds;
        }
    };
    if (sy >= kFirstRow && sy <= FIELD_HEIGHT && sx >= -FIELD_GUARD && sx < FIELD_WIDTH + FIELD_GUARD) {
        // The seed's run, or the one starting right of it when the seed is not fillable.
        const uint8_t s = gaPixelState[sy][sx];
        const int x = (!(s & PS_TRACE) && (s & kFillable)) ? sx : sx + 1;
        if (x < FIELD_WIDTH + FIELD_GUARD) {
            push((x + FIELD_GUARD) / 64 * kRows + sy - kFirstRow, uint64_t{1} << ((x + FIELD_GUARD) % 64));
        }
    }
    while (top > 0) {
        int tile = gaTileStack[--top];
        uint64_t seeds = gaTileSeeds[tile];
        gaTileSeeds[tile] = 0;
        const int t = tile / kRows;
        const int x0 = 64 * t - FIELD_GUARD;
        for (;;) {
            const int row = tile - t * kRows;
            const int y = row + kFirstRow;
            uint8_t* p = gaPixelState[y] + x0;
            const uint64_t runs = TileRuns(p, seeds, t);
            if (!runs) {
                break;
            }
            ClaimBits(p, runs, count, silhouette);
            gaTileClaimed[tile] |= runs;
            claimedAny = true;
            minX = std::min(minX, x0 + std::countr_zero(runs));
            maxX = std::max(maxX, x0 + 63 - std::countl_zero(runs));
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);

            const int width = NarrowWidth(runs, t == kTiles - 1 ? kLastTileMask : ~uint64_t{0});
            uint8_t* beside = p + std::countr_zero(runs) - 1; // the pixel left of a narrow run
            if (row > 0) {
                const uint64_t above = runs & ~gaTileClaimed[tile - 1];
                if (width && above == runs && !gaTileSeeds[tile - 1]) {
                    const int n = WalkNarrow(beside - FIELD_PITCH, -FIELD_PITCH, gaTileClaimed + tile - 1, -1,
                                             runs, width, row, count, silhouette);
                    minY = std::min(minY, y - n);
                    if (n < row) {
                        push(tile - 1 - n, runs & ~gaTileClaimed[tile - 1 - n]);
                    }
                } else {
                    push(tile - 1, above);
                }
            }
            if ((runs >> 63) && t < kTiles - 1) {
                push(tile + kRows, uint64_t{1} & ~gaTileClaimed[tile + kRows]);
            }
            if ((runs & 1) && t > 0) {
                push(tile - kRows, (uint64_t{1} << 63) & ~gaTileClaimed[tile - kRows]);
            }
            if (row == kRows - 1) {
                break;
            }
            int next = tile + 1;
            if (width && !gaTileSeeds[next] && (runs & ~gaTileClaimed[next]) == runs) {
                const int n = WalkNarrow(beside + FIELD_PITCH, FIELD_PITCH, gaTileClaimed + next, 1, runs,
                                         width, kRows - 1 - row, count, silhouette);
                maxY = std::max(maxY, y + n);
                if (row + n == kRows - 1) {
                    break;
                }
                next += n;
            }
            const uint64_t below = runs & ~gaTileClaimed[next];
            if (!below) {
                break;
            }
            if (gaTileSeeds[next]) {
                gaTileSeeds[next] |= below;
                break;
            }
            tile = next;
            seeds = below;
        }
    }
    if (claimedAny) {
        // Everything claimed lies in the rows minY..maxY of the tiles under minX..maxX.
        for (int t = (minX + FIELD_GUARD) / 64; t <= (maxX + FIELD_GUARD) / 64; ++t) {
            std::memset(gaTileClaimed + t * kRows + minY - kFirstRow, 0,
                        sizeof(uint64_t) * static_cast<size_t>(maxY - minY + 1));
        }
    }
    result->rect = {minX, minY, maxX + 1, maxY + 1};
    result->count += count;
    result->silhouette += silhouette;
}
