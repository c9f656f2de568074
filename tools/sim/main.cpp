// tessera-sim: runs the game on the headless backend and prints what it saw.
//
//   tessera-sim [--data DIR] [--frames N] [--input SCRIPT] [--every]
//
// --data    the data directory to run in (default: the current directory)
// --frames  frames to run at most (default 600, ten seconds)
// --input   an input script (see tools/sim/input_script.h); without one no button is held
// --every   print the state hash of every frame, not only the last
//
// It prints "frame N HASH" lines (with --every), then "frames N", "hash HASH", "fps F" and one "error: ..."
// line per logged message. The exit code is 0 after a normal run, 1 when the game could not start, 2 for
// bad arguments.
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/sim/simulator.h"

namespace {

int Usage(const char* message) {
    std::fprintf(stderr,
                 "tessera-sim: %s\nusage: tessera-sim [--data DIR] [--frames N] [--input SCRIPT] [--every]\n",
                 message);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    sim::SimOptions options;
    bool every = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--every") {
            every = true;
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            const char* text = argv[++i];
            const char* end = text + std::strlen(text);
            auto [ptr, ec] = std::from_chars(text, end, options.frames);
            if (ec != std::errc() || ptr != end || options.frames < 0) {
                return Usage("--frames takes a count of frames");
            }
        } else if (arg == "--input" && hasValue) {
            std::string error;
            if (!options.script.Load(argv[++i], error)) {
                return Usage(error.c_str());
            }
        } else {
            return Usage(("unknown or incomplete option " + arg).c_str());
        }
    }

    sim::Simulator simulator;
    const sim::SimResult result = simulator.Run(options, [every](int64_t frame, uint64_t hash) {
        if (every) {
            std::printf("frame %" PRId64 " %016" PRIx64 "\n", frame, hash);
        }
    });
    std::printf("frames %" PRId64 "\n", result.framesRun);
    std::printf("hash %016" PRIx64 "\n", result.finalHash);
    const double fps =
        result.wallSeconds > 0 ? static_cast<double>(result.framesRun) / result.wallSeconds : 0.0;
    std::printf("fps %.1f\n", fps);
    for (const std::string& line : result.log) {
        std::printf("error: %s\n", line.c_str());
    }
    return result.exitCode;
}
