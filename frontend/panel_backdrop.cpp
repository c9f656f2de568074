/*
 * Turns elapsed time into the phase of a drifting tile pattern and paints that pattern over a list
 * of filled rectangles. ComputeBackdropScroll reduces the drift to one period in 16.16 fixed
 * point, and DrawBackdropRegions relies on the reduced phase to start its rows above and left of
 * the screen. Nothing is remembered between frames: the same time gives the same picture.
 */
#include "frontend/panel_backdrop.h"

#include "runtime/renderer.h"
#include "runtime/sprite_set.h"

const BackdropRegion gaBackdropRegion[BACKDROP_REGION_COUNT] = {
    {{0, 0, 640, 96}, 166, 0},      {{0, 96, 120, 480}, 166, 0},    {{520, 96, 640, 480}, 166, 0},
    {{104, 384, 536, 480}, 166, 0}, {{528, 112, 552, 400}, 182, 1}, {{120, 382, 536, 400}, 182, 1},
};

namespace {

constexpr int64_t kOne = 0x10000;
constexpr int64_t kTilePitch = 272 * kOne;
constexpr int64_t kRowPitch = 74 * kOne;
constexpr int64_t kRowShift = 104 * kOne;
// In 16.16 this is about 0.03 pixel per millisecond, or 30 pixels a second.
constexpr int64_t kDriftPerMs = 1966;
constexpr int64_t kFirstRow = 256 * kOne;

} // namespace

BackdropScroll ComputeBackdropScroll(uint32_t t) {
    // 64-bit products folded into the pattern's period, so the phase stays right however long the screen
    // is shown.
    int64_t y = kDriftPerMs * t;
    int64_t x = -kDriftPerMs * t;
    // Each row is drawn 104 pixels right of the one above, so taking a whole row pitch out of y
    // must also take 104 out of x, or the pattern would jump. At t = 3000 the drift is about 90
    // pixels: one row comes out, y becomes 16, and x becomes -90 - 104 = -194, which wraps to 78.
    const int64_t rows = y / kRowPitch;
    y -= rows * kRowPitch;
    x -= rows * kRowShift;
    x %= kTilePitch;
    // The remainder of a negative number is negative or zero, so one period brings it into range.
    if (x < 0) {
        x += kTilePitch;
    }
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

void DrawBackdropRegions(const SpriteSet* tiles, BackdropScroll scroll, const BackdropRegion* regions,
                         int count) {
    Renderer* renderer = vlt::mRenderer;
    if (!renderer) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const BackdropRegion& region = regions[i];
        renderer->SetClip(&region.rect);
        renderer->FillRect(&region.rect, region.fill);
        if (!tiles) {
            continue;
        }
        // Each region restarts from the same phase, so the pattern runs on unbroken from one
        // region to the next.
        int64_t rowX = scroll.x;
        for (int64_t y = scroll.y - kFirstRow; y < 480 * kOne; y += kRowPitch) {
            for (int64_t x = rowX - kTilePitch; x < 640 * kOne; x += kTilePitch) {
                tiles->Draw(region.tile, static_cast<int32_t>(x), static_cast<int32_t>(y));
            }
            // Kept below one tile pitch, so that starting a pitch to the left puts the first tile
            // at or before the screen's left edge.
            rowX = (rowX + kRowShift) % kTilePitch;
        }
    }
    renderer->SetClip(nullptr);
}

void DrawPanelBackdrop(const SpriteSet* tiles, BackdropScroll scroll) {
    DrawBackdropRegions(tiles, scroll, gaBackdropRegion, BACKDROP_REGION_COUNT);
}
