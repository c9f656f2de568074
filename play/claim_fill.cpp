#include "play/claim_fill.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "play/field_map.h"

namespace vlt {
std::vector<FillSpan> gaFillSpans;
int32_t mCaptureCount = 0;
} // namespace vlt

namespace {

constexpr uint8_t kFillable = PS_EDGE | PS_LINE | PS_ENEMY;

inline bool Fillable(uint8_t s) {
    return !(s & PS_TRACE) && (s & kFillable);
}

// Eight state bytes at a time: bit 7 of each byte of the result is set where the byte is fillable.
constexpr uint64_t kBytes01 = 0x0101010101010101ull;
constexpr uint64_t kAllFillable = 0x80 * kBytes01;

inline uint64_t Load8(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
inline uint64_t FillableBits(uint64_t w) {
    const uint64_t some = ((w & (kFillable * kBytes01)) + 0x7F * kBytes01) & kAllFillable; // no carry out
    const uint64_t traced = (w & (PS_TRACE * kBytes01)) << 6;
    return some & ~traced;
}

// The first x >= from (at most to + 1) whose pixel is not fillable (fillable = true) or is (false).
template <bool fillable> [[gnu::always_inline]] inline int ScanRight(const uint8_t* row, int from, int to) {
    int x = from;
    while (x + 8 <= to + 1 && FillableBits(Load8(row + x)) == (fillable ? kAllFillable : 0)) {
        x += 8;
    }
    while (x <= to && Fillable(row[x]) == fillable) {
        ++x;
    }
    return x;
}

// The first x <= from (at least `to` - 1) whose pixel is not fillable, scanning left.
[[gnu::always_inline]] inline int ScanLeftFillable(const uint8_t* row, int from, int to) {
    int x = from;
    while (x - 7 >= to && FillableBits(Load8(row + x - 7)) == kAllFillable) {
        x -= 8;
    }
    while (x >= to && Fillable(row[x])) {
        --x;
    }
    return x;
}

// Pushes one span for every run of fillable pixels of row y within left..right.
[[gnu::always_inline]] inline void PushSpanRuns(int left, int right, int parentY, int y) {
    const uint8_t* row = gaPixelState[y];
    if (left == right) { // the common case of narrow shapes
        if (Fillable(row[left])) {
            vlt::gaFillSpans.push_back({left, y, left, right, parentY, 0});
        }
        return;
    }
    int x = left;
    while (x <= right) {
        x = ScanRight<false>(row, x, right);
        if (x > right) {
            break;
        }
        vlt::gaFillSpans.push_back({x, y, left, right, parentY, 0});
        x = ScanRight<true>(row, x, right);
    }
}

// Claims the pixels left..right of a row (all fillable): they lose PS_EDGE, PS_LINE and PS_ENEMY. Enemy
// pixels are counted, and silhouette pixels among them; edge and line pixels are claimed uncounted.
void ClaimRun(uint8_t* row, int left, int right, int32_t& count, int32_t& silhouette) {
    int32_t enemy = 0, covered = 0;
    int x = left;
    for (; x + 8 <= right + 1; x += 8) {
        const uint64_t w = Load8(row + x);
        const uint64_t e = (w >> 4) & kBytes01;
        enemy += std::popcount(e);
        covered += std::popcount(e & w);
        const uint64_t claimed = w & (0xE3 * kBytes01);
        std::memcpy(row + x, &claimed, sizeof claimed);
    }
    for (; x <= right; ++x) {
        const uint8_t s = row[x];
        const int32_t e = (s >> 4) & 1;
        enemy += e;
        covered += s & e;
        row[x] = static_cast<uint8_t>(s & 0xE3);
    }
    count += enemy;
    silhouette += covered;
}

} // namespace

// A span whose first pixel another run has claimed in the meantime claims nothing (the run that took it
// took every fillable pixel joined to it along the row), so spans are never pruned: a stale one costs one
// test when it is reached, and the fill claims the same pixels in the same order.
void ClaimFill(int sx, int sy, FillResult* result) {
    std::vector<FillSpan>& stack = vlt::gaFillSpans;
    stack.clear();
    int32_t count = 0, silhouette = 0;
    int minX = sx, maxX = sx, minY = sy, maxY = sy;
    stack.push_back({sx, sy, 0, 0, 0, 0});
    while (!stack.empty()) {
        const FillSpan span = stack.back();
        stack.pop_back();
        if (span.done) {
            continue;
        }
        uint8_t* row = gaPixelState[span.y];
        // The run through the span's first pixel, or the one right of it when that is taken.
        // The guard band's zero bytes end every run inside the row's 648 bytes.
        int left = span.x + 1;
        if (Fillable(row[span.x])) {
            left = ScanLeftFillable(row, span.x - 1, -FIELD_GUARD) + 1;
        }
        const int right = ScanRight<true>(row, span.x + 1, FIELD_WIDTH + FIELD_GUARD - 1) - 1;
        if (left > right) {
            continue;
        }
        ClaimRun(row, left, right, count, silhouette);
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, span.y);
        maxY = std::max(maxY, span.y);
        const bool withinParent = left >= span.left && right <= span.right;
        if (!(span.y + 1 == span.parentY && withinParent)) {
            PushSpanRuns(left, right, span.y, span.y + 1);
        }
        if (!(span.y - 1 == span.parentY && withinParent)) {
            PushSpanRuns(left, right, span.y, span.y - 1);
        }
    }
    stack.clear();
    result->rect = {minX, minY, maxX + 1, maxY + 1};
    result->count += count;
    result->silhouette += silhouette;
}
