// The surface blits and the rotator on sprite-sized rectangles, and whole recorded fights played headless.
//
// The blits draw round sprites (solid inside a circle, keyed outside) at spread positions on a 640x480
// surface, some of them trimmed by its edges; the items are the pixels of the rectangles asked for. The
// recorded fights are the golden replays of tests/golden, played on a data directory forged once for the
// run; their counter "fps" counts frames of play a second (start-up not included).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error_log.h"
#include "platform/surface.h"
#include "runtime/renderer.h"
#include "tools/forge/forge.h"
#include "tools/sim/simulator.h"

#ifndef TR_SOURCE_DIR
#define TR_SOURCE_DIR "."
#endif

namespace {

constexpr int kSprites = 64; // blits per iteration

// A 640x480 surface whose top rows hold one round sprite of size x size at x = 0.
CSurface RoundSprite(int size) {
    CSurface s(640, 480);
    s.ColorFill(nullptr, COLOR_KEY);
    const int r = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = x - r, dy = y - r;
            if (dx * dx + dy * dy < r * r) {
                s.Row(y)[x] = static_cast<uint8_t>(1 + (x * 3 + y) % 200);
            }
        }
    }
    return s;
}

// Places spread over the screen and a margin of one sprite around it.
std::vector<POINT> Places(int size) {
    std::vector<POINT> places;
    uint32_t seed = 2024;
    for (int i = 0; i < kSprites; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 8) % static_cast<uint32_t>(640 + size)) - size;
        seed = seed * 1103515245u + 12345u;
        const int y = static_cast<int>((seed >> 8) % static_cast<uint32_t>(480 + size)) - size;
        places.push_back(POINT{x, y});
    }
    return places;
}

// range(0): the sprite's size; range(1): keyed (1) or opaque (0).
void BM_BltFast(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const bool keyed = state.range(1) != 0;
    const CSurface sprite = RoundSprite(size);
    CSurface back(640, 480);
    const std::vector<POINT> places = Places(size);
    for (auto _ : state) {
        for (const POINT& p : places) {
            back.BltFast(p.x, p.y, sprite, RECT{0, 0, size, size}, keyed);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites * size * size);
}
BENCHMARK(BM_BltFast)->ArgsProduct({{16, 64, 256}, {1, 0}});

// Keyed sprites piled on one another, as a crowded frame draws a boss's shots or minions near where they
// were made: each lands anywhere in a 96-pixel square. range(0): the
// sprite's size.
void BM_BltFastPiled(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const CSurface sprite = RoundSprite(size);
    CSurface back(640, 480);
    std::vector<POINT> places;
    uint32_t seed = 77;
    for (int i = 0; i < kSprites; ++i) {
        seed = seed * 1103515245u + 12345u;
        places.push_back(
            POINT{200 + static_cast<int>((seed >> 8) % 96u), 160 + static_cast<int>((seed >> 16) % 96u)});
    }
    for (auto _ : state) {
        for (const POINT& p : places) {
            back.BltFast(p.x, p.y, sprite, RECT{0, 0, size, size}, true);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites * size * size);
}
BENCHMARK(BM_BltFastPiled)->Arg(16)->Arg(32)->Arg(64);

// The stretching blit; range(0): the sprite's size, range(1): the scale in hundredths (100: same size),
// range(2): keyed (1) or opaque (0).
void BM_Blt(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int scaled = static_cast<int>(size * state.range(1) / 100);
    const bool keyed = state.range(2) != 0;
    const CSurface sprite = RoundSprite(size);
    CSurface back(640, 480);
    const std::vector<POINT> places = Places(scaled);
    for (auto _ : state) {
        for (const POINT& p : places) {
            back.Blt(RECT{p.x, p.y, p.x + scaled, p.y + scaled}, sprite, RECT{0, 0, size, size}, keyed);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites * scaled * scaled);
}
BENCHMARK(BM_Blt)
    ->Args({16, 100, 1})
    ->Args({64, 100, 1})
    ->Args({64, 100, 0})
    ->Args({256, 100, 1})
    ->Args({16, 150, 1})
    ->Args({64, 150, 1})
    ->Args({64, 200, 1})
    ->Args({64, 75, 1})
    ->Args({64, 150, 0});

// A sprite turned into a cell of a work plane; range(0): the sprite's size, range(1): the cell's in
// percent of it. The angle moves on every call, over all four quadrants.
void BM_RotateBlt(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int cell = size * static_cast<int>(state.range(1)) / 100;
    CSurface sprite = RoundSprite(size);
    CSurface work(640, 480);
    const PixelBuffer from{sprite.Data(), sprite.Pitch(), sprite.Width(), sprite.Height()};
    const PixelBuffer to{work.Data(), work.Pitch(), work.Width(), work.Height()};
    int angle = 0;
    for (auto _ : state) {
        angle = (angle + 149) & 4095;
        Renderer::RotateBlt(RECT{0, 0, size, size}, POINT{size / 2, size / 2}, RECT{0, 0, cell, cell},
                            POINT{cell / 2, cell / 2}, from, to, angle);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * cell * cell);
}
BENCHMARK(BM_RotateBlt)
    ->Args({32, 100})
    ->Args({32, 150})
    ->Args({64, 150})
    ->Args({96, 100})
    ->Args({112, 100})
    ->Args({128, 100})
    ->Args({128, 150})
    ->Args({256, 150});

// --- Recorded fights ----------------------------------------------------------------------------------

const std::filesystem::path kGolden = std::filesystem::path(TR_SOURCE_DIR) / "tests" / "golden";

// The forged data directory of the run, made on first use and removed at exit.
class ForgedData {
public:
    static const std::filesystem::path& Dir() {
        static ForgedData data;
        return data.m_dir;
    }

private:
    ForgedData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tr-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            m_dir = pattern;
            CErrorLog::SetEcho(false);
            forge::RunForge(m_dir);
            CErrorLog::SetEcho(true);
        }
    }
    ~ForgedData() {
        std::error_code ignored;
        if (!m_dir.empty()) {
            std::filesystem::remove_all(m_dir, ignored);
        }
    }
    std::filesystem::path m_dir;
};

// The frames each unit's fight was recorded for (digests.txt: "unit stage frames digest").
int64_t RecordedFrames(const std::string& unit) {
    std::ifstream in(kGolden / "digests.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        int32_t stage = 0;
        int64_t frames = 0;
        if (fields >> name >> stage >> frames && name == unit) {
            return frames;
        }
    }
    return 0;
}

void BM_GoldenReplay(benchmark::State& state, const std::string& unit) {
    const std::filesystem::path& data = ForgedData::Dir();
    const int64_t frames = RecordedFrames(unit);
    if (data.empty() || frames <= 0) {
        state.SkipWithError("no forged data or no recorded fight");
        return;
    }
    sim::SimOptions options;
    options.dataDir = data.string();
    options.replayPath = (kGolden / (unit + ".grd")).string();
    options.frames = frames;
    int64_t played = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point first{}, last{};
        const sim::SimResult result = sim::Simulator().Run(options, [&](int64_t frame, uint64_t) {
            last = Clock::now();
            if (frame == 0) {
                first = last; // the stage is entered during the first frame
            }
        });
        if (result.framesRun != frames || !result.log.empty()) {
            state.SkipWithError("the fight did not play back cleanly");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(last - first).count());
        played += frames - 1;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}

const bool kRegistered = [] {
    for (const char* unit : {"vt010", "vt020", "vt030", "vt040", "vt050", "vt060", "vt070", "vt080", "vt090",
                             "vt100", "vt110", "vt120", "vt130", "vt140", "vt150", "vt10b"}) {
        benchmark::RegisterBenchmark(("BM_GoldenReplay/" + std::string(unit)).c_str(), BM_GoldenReplay,
                                     std::string(unit))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
