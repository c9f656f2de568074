// The capture core's hot paths: the claim fill and the loop closing on (a) a capture of almost the whole
// field, (b) a far side full of one-pixel-wide islands (tens of thousands of short runs), (c) a typical
// pocket, and for the fill alone (d) one long one-pixel serpentine path; and one frame of marker movement
// with a long open line. Each iteration starts from the same saved
// field; the restore is not timed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/error_log.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "tests/support/capture_rig.h"
#include "tests/support/capture_shapes.h"

namespace {

using testing_support::CaptureRig;
using testing_support::CaptureShape;
using testing_support::kShapeSerpentine;
using testing_support::kShapeShortRuns;
using testing_support::kShapeTypical;
using testing_support::kShapeWhole;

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

// A field one step before the loop closes; see BuildClosingField.
struct ClosingField {
    CaptureRig rig;
    FieldSnapshot saved;
    POINT close{};

    explicit ClosingField(CaptureShape shape) {
        CErrorLog::SetEcho(false);
        close = testing_support::BuildClosingField(rig, shape);
        saved.Save();
    }
    ~ClosingField() { CErrorLog::SetEcho(true); }
};

void BM_CombineLoop(benchmark::State& state) {
    ClosingField field(static_cast<CaptureShape>(state.range(0)));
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
BENCHMARK(BM_CombineLoop)
    ->Arg(kShapeWhole)
    ->Arg(kShapeShortRuns)
    ->Arg(kShapeTypical)
    ->Unit(benchmark::kMicrosecond);

// The fill alone from a seed; see BuildFillField.
void BM_ClaimFill(benchmark::State& state) {
    const POINT seed = testing_support::BuildFillField(static_cast<CaptureShape>(state.range(0)));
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
BENCHMARK(BM_ClaimFill)
    ->Arg(kShapeWhole)
    ->Arg(kShapeShortRuns)
    ->Arg(kShapeTypical)
    ->Arg(kShapeSerpentine)
    ->Unit(benchmark::kMicrosecond);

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
