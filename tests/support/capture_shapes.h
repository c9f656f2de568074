// The capture shapes that the benchmarks time and the fill tests check: a capture of almost the whole field,
// a far side full of short runs (one-pixel islands for the loop, a one-pixel comb for the fill alone) and a
// typical pocket.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "play/field_map.h"
#include "tests/support/capture_rig.h"
#include "tests/support/field_maps.h"

namespace testing_support {

enum CaptureShape { kShapeWhole = 0, kShapeShortRuns = 1, kShapeTypical = 2, kShapeSerpentine = 3 };

// One-pixel-wide territory islands: columns of claimed pixels with their edge outlines, one enemy column
// between neighbours, so each row between them is runs of three fillable pixels.
inline void AddTerritoryIslands() {
    for (int x = 200; x < 620; x += 4) {
        for (int y = 60; y <= 460; ++y) {
            const bool end = y == 60 || y == 460;
            gaPixelState[y][x - 1] = PS_EDGE | (gaPixelState[y][x - 1] & PS_SILHOUETTE);
            gaPixelState[y][x] =
                static_cast<uint8_t>((end ? PS_EDGE : 0) | (gaPixelState[y][x] & PS_SILHOUETTE));
            gaPixelState[y][x + 1] = PS_EDGE | (gaPixelState[y][x + 1] & PS_SILHOUETTE);
        }
    }
}

// A field one step before a loop closes, on the rig: the marker has cut from the territory strip (columns
// 0..100) and stands on the last pixel of its line, next to the territory pixel returned (CombineLoop's
// argument). kShapeWhole and kShapeShortRuns keep the boss in a small pocket, so everything else is the far
// side (kShapeShortRuns with the islands on it); kShapeTypical cuts a 60 x 60 pocket away from the boss.
inline POINT BuildClosingField(CaptureRig& rig, CaptureShape shape) {
    std::vector<uint8_t> map = SilhouetteMap({{160, 120, 480, 360}});
    rig.Start(map.data(), {0, 0, 101, 480});
    if (shape == kShapeShortRuns) {
        AddTerritoryIslands();
        CombineBG(nullptr);
    }
    const bool bossInPocket = shape != kShapeTypical;
    rig.PlaceBoss(bossInPocket ? 120 : 400, bossInPocket ? 130 : 300);
    rig.StopBoss();
    vlt::mMarkerX = 100;
    vlt::mMarkerY = 100;
    const int right = bossInPocket ? 140 : 161;
    rig.Cut({{right, 100}, {right, 160}, {102, 160}});
    rig.SetOnePixelSteps(true);
    rig.Frame(PAD_A | PAD_LEFT); // onto (101, 160): the last line pixel
    return {100, 160};
}

// A field for the fill alone (no picture), returning the seed: kShapeWhole is the whole field but a small
// territory, kShapeShortRuns a comb of one-pixel enemy columns with non-fillable columns between them,
// joined by spine rows at the top and bottom, kShapeTypical a 60 x 60 enemy pocket in a claimed field,
// kShapeSerpentine one path of one-pixel enemy columns joined at alternate ends (no two of its pixels can
// be claimed side by side).
inline POINT BuildFillField(CaptureShape shape) {
    BuildPixelStateFrom(nullptr);
    if (shape == kShapeWhole) {
        ClaimRect({300, 220, 340, 260});
        return {10, 10};
    }
    if (shape == kShapeShortRuns) {
        for (int y = 10; y < 470; ++y) {
            for (int x = 1; x < FIELD_WIDTH; x += 2) {
                gaPixelState[y][x] = 0;
            }
        }
        return {0, 5};
    }
    if (shape == kShapeSerpentine) {
        for (int y = 0; y < FIELD_HEIGHT; ++y) {
            std::fill(gaPixelState[y], gaPixelState[y] + FIELD_WIDTH, uint8_t{0});
        }
        for (int x = 1; x < FIELD_WIDTH - 1; x += 2) {
            for (int y = 1; y < FIELD_HEIGHT - 1; ++y) {
                gaPixelState[y][x] = PS_ENEMY;
            }
            if (x + 2 < FIELD_WIDTH - 1) {
                gaPixelState[(x / 2) % 2 ? FIELD_HEIGHT - 2 : 1][x + 1] = PS_ENEMY;
            }
        }
        return {1, 1};
    }
    ClaimRect({0, 0, 640, 480});
    for (int y = 100; y < 160; ++y) {
        for (int x = 100; x < 160; ++x) {
            gaPixelState[y][x] = PS_ENEMY;
        }
    }
    return {120, 120};
}

} // namespace testing_support
