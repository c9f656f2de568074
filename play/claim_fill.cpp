#include "play/claim_fill.h"

#include <algorithm>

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

// What one fill has taken so far.
struct FillState {
    int32_t count = 0;
    int32_t silhouette = 0;
    int32_t minX, minY, maxX, maxY; // inclusive
};

// Claims one pixel; false when it is not fillable (the run stops here). Edge and line pixels are claimed
// without being counted.
inline bool ClaimPixel(uint8_t* row, int x, FillState& f) {
    const uint8_t s = row[x];
    if (!Fillable(s)) {
        return false;
    }
    const int32_t enemy = (s >> 4) & 1;
    f.count += enemy;
    f.silhouette += (s & PS_SILHOUETTE) & enemy;
    row[x] = static_cast<uint8_t>(s & 0xE3);
    return true;
}

// Pushes one span for every run of fillable pixels of row y within left..right.
void PushSpanRuns(int left, int right, int parentY, int y) {
    const uint8_t* row = gaPixelState[y];
    bool inRun = false;
    for (int x = left; x <= right; ++x) {
        const bool fillable = Fillable(row[x]);
        if (fillable && !inRun) {
            vlt::gaFillSpans.push_back({x, y, left, right, parentY, 0});
        }
        inRun = fillable;
    }
}

} // namespace

// A span whose first pixel another run has claimed in the meantime claims nothing (the run that took it
// took every fillable pixel joined to it along the row), so spans are never pruned: a stale one costs one
// test when it is reached, and the fill claims the same pixels in the same order.
void ClaimFill(int sx, int sy, FillResult* result) {
    std::vector<FillSpan>& stack = vlt::gaFillSpans;
    stack.clear();
    FillState f;
    f.minX = f.maxX = sx;
    f.minY = f.maxY = sy;
    stack.push_back({sx, sy, 0, 0, 0, 0});
    while (!stack.empty()) {
        const FillSpan span = stack.back();
        stack.pop_back();
        if (span.done) {
            continue;
        }
        uint8_t* row = gaPixelState[span.y];
        int left = span.x + 1;
        if (ClaimPixel(row, span.x, f)) {
            left = span.x;
            while (ClaimPixel(row, left - 1, f)) {
                --left;
            }
        }
        int right = span.x;
        while (ClaimPixel(row, right + 1, f)) {
            ++right;
        }
        if (left > right) {
            continue;
        }
        f.minX = std::min(f.minX, left);
        f.maxX = std::max(f.maxX, right);
        f.minY = std::min(f.minY, span.y);
        f.maxY = std::max(f.maxY, span.y);
        const bool withinParent = left >= span.left && right <= span.right;
        if (!(span.y + 1 == span.parentY && withinParent)) {
            PushSpanRuns(left, right, span.y, span.y + 1);
        }
        if (!(span.y - 1 == span.parentY && withinParent)) {
            PushSpanRuns(left, right, span.y, span.y - 1);
        }
    }
    stack.clear();
    result->rect = {f.minX, f.minY, f.maxX + 1, f.maxY + 1};
    result->count += f.count;
    result->silhouette += f.silhouette;
}
