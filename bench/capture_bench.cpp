// The capture core's hot paths: the claim fill and the loop closing on (a) a capture of almost the whole
// field, (b) a far side full of one-pixel-wide islands (tens of thousands of short runs), (c) a typical
// pocket; and one frame of marker movement with a long open line. Each iteration starts from the same saved
// field; the restore is not timed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/error_log.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "tests/support/capture_rig.h"

namespace {

using testing_support::CaptureRig;

// The field's map and image, saved and put back.
struct FieldSnapshot {
    std::vector<uint8_t> map, screen;
    int32_t claimed = 0, claimedSilhouette = 0;
    void Save() {
        map.assign(vlt::mPixelBuffer, vlt::mPixelBuffer + FIELD_BUFFER_SIZE);
        screen.assign(vlt::mScreenBits, vlt::mScreenBits + FIELD_PIXELS);
        claimed = vlt::mClaimedPixels;
        claimedSilhouette = vlt::mClaimedSilhouette;
    }
    void Restore() const {
        std::memcpy(vlt::mPixelBuffer, map.data(), map.size());
        std::memcpy(vlt::mScreenBits, screen.data(), screen.size());
        vlt::mClaimedPixels = claimed;
        vlt::mClaimedSilhouette = claimedSilhouette;
        vlt::mStageClear = 1; // the clear has run; no overlays are made
    }
};

enum Shape { kWhole = 0, kIslands = 1, kTypical = 2 };

// One-pixel-wide territory islands on the far side: columns of claimed pixels with their edge outlines,
// one enemy column between neighbours, so each row of the far side is runs of three fillable pixels.
void AddIslands() {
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

// A field one step before the loop closes: the marker stands on its line next to the territory pixel
// `close`. kWhole and kIslands keep the boss in a small pocket, so everything else is claimed; kTypical
// cuts a 60 x 60 pocket away from the boss.
struct ClosingField {
    CaptureRig rig;
    FieldSnapshot saved;
    POINT close{};

    explicit ClosingField(Shape shape) {
        CErrorLog::SetEcho(false);
        std::vector<uint8_t> map = testing_support::SilhouetteMap({{160, 120, 480, 360}});
        rig.Start(map.data(), {0, 0, 101, 480});
        if (shape == kIslands) {
            AddIslands();
            CombineBG(nullptr);
        }
        const bool bossInPocket = shape != kTypical;
        rig.PlaceBoss(bossInPocket ? 120 : 400, bossInPocket ? 130 : 300);
        rig.StopBoss();
        vlt::mMarkerX = 100;
        vlt::mMarkerY = 100;
        const int right = bossInPocket ? 140 : 161;
        rig.Cut({{right, 100}, {right, 160}, {102, 160}});
        rig.SetOnePixelSteps(true);
        rig.Frame(PAD_A | PAD_LEFT); // onto (101, 160): the last line pixel
        close = {100, 160};
        saved.Save();
    }
    ~ClosingField() { CErrorLog::SetEcho(true); }
};

void BM_CombineLoop(benchmark::State& state) {
    ClosingField field(static_cast<Shape>(state.range(0)));
    int64_t claimed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.saved.Restore();
        state.ResumeTiming();
        field.rig.Marker().CombineLoop(field.close.x, field.close.y);
        claimed = vlt::mClaimedPixels - field.saved.claimed;
    }
    state.counters["claimed"] = static_cast<double>(claimed);
}
BENCHMARK(BM_CombineLoop)->Arg(kWhole)->Arg(kIslands)->Arg(kTypical)->Unit(benchmark::kMicrosecond);

// The fill alone from a seed: the whole field but a small start, one-pixel runs (a comb of enemy columns
// with non-fillable columns between, joined by a spine row), and a 60 x 60 pocket.
void PrepareFill(Shape shape, POINT& seed) {
    BuildPixelStateFrom(nullptr);
    if (shape == kWhole) {
        ClaimRect({300, 220, 340, 260});
        seed = {10, 10};
    } else if (shape == kIslands) {
        for (int y = 10; y < 470; ++y) {
            for (int x = 1; x < FIELD_WIDTH; x += 2) {
                gaPixelState[y][x] = 0;
            }
        }
        seed = {0, 5};
    } else {
        ClaimRect({0, 0, 640, 480});
        for (int y = 100; y < 160; ++y) {
            for (int x = 100; x < 160; ++x) {
                gaPixelState[y][x] = PS_ENEMY;
            }
        }
        seed = {120, 120};
    }
}

void BM_ClaimFill(benchmark::State& state) {
    const Shape shape = static_cast<Shape>(state.range(0));
    POINT seed;
    PrepareFill(shape, seed);
    std::vector<uint8_t> saved(vlt::mPixelBuffer, vlt::mPixelBuffer + FIELD_BUFFER_SIZE);
    FillResult result;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(vlt::mPixelBuffer, saved.data(), saved.size());
        result = FillResult{};
        state.ResumeTiming();
        ClaimFill(seed.x, seed.y, &result);
    }
    state.counters["claimed"] = result.count;
    FreeField();
}
BENCHMARK(BM_ClaimFill)->Arg(kWhole)->Arg(kIslands)->Arg(kTypical)->Unit(benchmark::kMicrosecond);

// One frame of cutting at the end of a long open line (a zigzag of about 4,000 pixels): the step, its
// six-pixel tests and the patch of the field image.
void BM_MarkerFrameWithLongLine(benchmark::State& state) {
    CErrorLog::SetEcho(false);
    CaptureRig rig;
    rig.Start(nullptr, {0, 440, 640, 480});
    rig.PlaceBoss(600, 20);
    rig.StopBoss();
    vlt::mMarkerX = 20;
    vlt::mMarkerY = 440;
    for (int x = 20; x <= 600; x += 40) {
        rig.Cut({{x, 300}, {x + 20, 300}, {x + 20, 420}, {x + 40, 420}});
    }
    FieldSnapshot saved;
    saved.Save();
    const int x = vlt::mMarkerX, y = vlt::mMarkerY;
    const int32_t length = rig.Marker().m_lineLength;
    const RECT cut = vlt::mCutRect;
    for (auto _ : state) {
        state.PauseTiming();
        saved.Restore();
        vlt::mMarkerX = x;
        vlt::mMarkerY = y;
        vlt::mCutRect = cut;
        vlt::mMoveBudget = 0;
        rig.Marker().m_lineLength = length;
        rig.Pad().SetLowByte(PAD_A | PAD_UP);
        state.ResumeTiming();
        rig.Marker().Update();
    }
    state.counters["line"] = length;
    CErrorLog::SetEcho(true);
}
BENCHMARK(BM_MarkerFrameWithLongLine)->Unit(benchmark::kMicrosecond);

} // namespace
