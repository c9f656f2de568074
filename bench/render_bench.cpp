// Drawing hot paths: a frame of keyed sprite blits, a frame that spends the play's whole sprite budget, and
// a rotated sprite rendered into a work cell.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/direct_draw.h"
#include "platform/headless/headless_backend.h"
#include "play/play_scene.h"
#include "runtime/renderer.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"

namespace {

// A headless display with a renderer, published as the game publishes them.
struct Display {
    platform::HeadlessBackend backend;
    CDirectDraw draw;
    Renderer renderer;
    Display() {
        platform::SetBackend(&backend);
        draw.Initialize();
        m_lpDraw = &draw;
        vlt::mRenderer = &renderer;
    }
    ~Display() {
        vlt::mRenderer = nullptr;
        m_lpDraw = nullptr;
        draw.Terminate();
        platform::SetBackend(nullptr);
    }
};

// A plane whose cells hold round sprites: solid inside a circle of the cell, keyed outside.
void DrawRoundCells(CPlane& plane, int size, int count) {
    plane.CreatePlane(640, 480);
    CSurface& s = *plane.GetSurface();
    s.ColorFill(nullptr, COLOR_KEY);
    const int r = size / 2;
    for (int k = 0; k < count; ++k) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int dx = x - r, dy = y - r;
                if (dx * dx + dy * dy < r * r) {
                    s.Row(y)[size * k + x] = static_cast<uint8_t>(1 + (k * 7 + x + y) % 60);
                }
            }
        }
    }
}

// The set's count cells of size pixels square side by side from the plane's left, each held at its centre.
void CutCells(SpriteSet& set, int size, int count) {
    for (int k = 0; k < count; ++k) {
        set.SetCell(k, size * k, 0, size, size);
    }
    set.SetHotSpot(size / 2, size / 2);
}

void BM_KeyedSpriteFrame(benchmark::State& state) {
    Display display;
    CPlane plane;
    DrawRoundCells(plane, 16, 16);
    SpriteSet set(&plane, 16, 0);
    CutCells(set, 16, 16);
    // Positions spread over the screen and a margin around it, so some blits are trimmed or dropped.
    const int count = static_cast<int>(state.range(0));
    std::vector<int32_t> xs(static_cast<size_t>(count)), ys(static_cast<size_t>(count));
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 12869 + 6925;
        xs[static_cast<size_t>(i)] = static_cast<int32_t>(seed % (672u << 16)) - (16 << 16);
        seed = seed * 12869 + 6925;
        ys[static_cast<size_t>(i)] = static_cast<int32_t>(seed % (512u << 16)) - (16 << 16);
    }
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            set.Draw(i & 15, xs[static_cast<size_t>(i)], ys[static_cast<size_t>(i)]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_KeyedSpriteFrame)->Arg(3000);

// The most a frame of the play paints: 64-pixel sprites on the screen until the play's sprite budget is
// spent, drawn at their size (argument 0) or stretched by one and a half (1, three times the cost a pixel).
void BM_PlaySpriteBudgetFrame(benchmark::State& state) {
    Display display;
    CPlane plane;
    DrawRoundCells(plane, 64, 8);
    SpriteSet set(&plane, 8, 0);
    CutCells(set, 64, 8);
    const bool stretched = state.range(0) != 0;
    const int64_t pixels = stretched ? 96 * 96 * Renderer::kStretchCost : 64 * 64;
    const int count = static_cast<int>(kPlaySpritePixels / pixels);
    std::vector<int32_t> xs(static_cast<size_t>(count)), ys(static_cast<size_t>(count));
    uint32_t seed = 54321;
    for (int i = 0; i < count; ++i) {
        seed = seed * 12869 + 6925;
        xs[static_cast<size_t>(i)] = static_cast<int32_t>(seed % (520u << 16)) + (60 << 16);
        seed = seed * 12869 + 6925;
        ys[static_cast<size_t>(i)] = static_cast<int32_t>(seed % (360u << 16)) + (60 << 16);
    }
    for (auto _ : state) {
        display.renderer.SetSpriteBudget(kPlaySpritePixels);
        for (int i = 0; i < count; ++i) {
            if (stretched) {
                set.DrawScaled(i & 7, xs[static_cast<size_t>(i)], ys[static_cast<size_t>(i)], 0x18000);
            } else {
                set.Draw(i & 7, xs[static_cast<size_t>(i)], ys[static_cast<size_t>(i)]);
            }
        }
        benchmark::ClobberMemory();
    }
    // Every sprite of the frame is painted, with next to nothing of the budget left.
    state.counters["unpainted"] = static_cast<double>(display.renderer.UnpaintedSprites());
    state.counters["left"] = static_cast<double>(display.renderer.SpriteBudget());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlaySpriteBudgetFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RotateCell128(benchmark::State& state) {
    Display display;
    CPlane picture, work;
    DrawRoundCells(picture, 128, 1);
    work.CreatePlane(640, 480);
    SpriteSet source(&picture, 1, 0);
    source.SetCell(0, 0, 0, 128, 128);
    source.SetHotSpot(64, 64);
    SpriteSet turned(&work, 1, 0);
    turned.SetCell(0, 0, 0, 8, 8);
    int angle = 0;
    for (auto _ : state) {
        angle = (angle + 37) & 4095;
        source.FitRotated(turned, angle, 192, 192);
        source.RotateCell(0, turned, 0, angle);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RotateCell128);

} // namespace
