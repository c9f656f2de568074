// tessera-sim: runs the game on the headless backend and prints what it saw.
//
//   tessera-sim [--data DIR] [--frames N] [--input SCRIPT] [--every] [--snap FRAME:FILE.bmp]...
//               [--stage ID [--kind K] | --replay FILE] [--record FILE] [--digest]
//
// --data    the data directory to run in (default: the current directory)
// --frames  frames to run at most (default 600, ten seconds)
// --input   an input script (see tools/sim/input_script.h); without one no button is held
// --every   print the state hash of every frame, not only the last, with the marker's and the boss's
//           positions, the capture rates and the play's result
// --snap    save the picture of a frame as a BMP file (may be given several times)
// --stage   go straight into a stage (id 0..64) after the start-up, in the game kind of --kind (default 0,
//           the normal game) instead of the opening
// --replay  go straight into the playback of a replay file
// --record  save the replay of the last stage played when the run ends
// --digest  also print the digest of the state hashes of all frames (a hash over the frames' hashes, in
//           order), what tests/golden keeps of each recorded fight
//
// It prints "frame N HASH" lines (with --every), then "frames N", "hash HASH", "digest HASH" (with
// --digest), "fps F" and one "error: ..." line per logged message. The exit code is 0 after a normal run, 1
// when the game could not start, 2 for bad arguments.
//
//   tessera-sim [--data DIR] --fight UNIT [--set FIELD=VALUE]... [--difficulty D] [--frames N]
//               [--stop-over MS]
//
// fights the boss unit UNIT (vt010 ... vt150, vt10b) alone on its first plain stage (tools/sim/unit_fight.h):
// the block it loads for difficulty D (default 1, NORMAL) with every attack forced and each FIELD set to
// VALUE (a number, min or max; after the forcing, so that --set 0=... chooses the attacks), from the boss's
// wind-up for N frames. --stop-over ends the fight after the first frame that took more than MS
// milliseconds. It prints "fields N" (the unit's field count), "frames N", "worst-frame MS at F" (processor
// time of the thread), "unpainted N most-sprite-cost C" (the sprites the play's sprite budget left
// unpainted, the most of the budget a frame spent), "ceiling-ends N" (the attacks the boss's attack ceiling
// freed it from, each of which may still stand), "most-tasks N at F" (the most tasks that stood after a
// frame, first reached at frame F: late in a long fight, a pile that may not stop growing), one line
// "bound NAME refused N peak P" for each bound on a frame's work that the fight asked anything of (what it
// refused, the most it was asked to hold) and one line "error: ..." per logged message (the unit's refusals of values among them).
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/work_bound.h"
#include "play/boss_wander.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "tools/sim/simulator.h"
#include "tools/sim/state_hash.h"
#include "tools/sim/unit_fight.h"

namespace {

int Usage(const char* message) {
    std::fprintf(stderr,
                 "tessera-sim: %s\nusage: tessera-sim [--data DIR] [--frames N] [--input SCRIPT] [--every] "
                 "[--snap FRAME:FILE]\n",
                 message);
    return 2;
}

// A whole number of text, or min or max for the least and the greatest.
template <class T> bool ParseNumber(const char* text, T& value) {
    if (std::strcmp(text, "min") == 0 || std::strcmp(text, "max") == 0) {
        value = text[1] == 'i' ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        return true;
    }
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end;
}

struct FightOptions {
    std::string unit;
    std::vector<std::pair<int, int32_t>> fields;
    int difficulty = 1;
    double stopOver = 0;
};

int RunFight(const std::string& dataDir, const FightOptions& fight, int64_t frames) {
    const int row = sim::FightUnitRow(fight.unit);
    if (row < 0) {
        return Usage(("no boss unit " + fight.unit).c_str());
    }
    const ParamSpec& spec = sim::FightUnitOf(row).params();
    for (const auto& [field, value] : fight.fields) {
        if (field < 0 || field >= spec.mFieldCount) {
            return Usage((fight.unit + " has fields 0 to " + std::to_string(spec.mFieldCount - 1)).c_str());
        }
    }
    sim::UnitFight unitFight;
    std::string error;
    if (!unitFight.Enter(dataDir, row, fight.difficulty, error)) {
        std::fprintf(stderr, "tessera-sim: %s\n", error.c_str());
        return 1;
    }
    std::vector<int32_t> block = unitFight.ForgedBlock();
    unitFight.ForceAllAttacks(block);
    for (const auto& [field, value] : fight.fields) {
        block[static_cast<size_t>(field)] = value;
    }
    double worst = 0;
    int64_t worstFrame = 0;
    const uint32_t ceilingEnds = BossCeilingEnds();
    CWorkBound::ClearAll();
    const int64_t played = unitFight.Fight(block, frames, [&](int64_t frame, double ms) {
        if (ms > worst) {
            worst = ms;
            worstFrame = frame;
        }
        return fight.stopOver <= 0 || ms <= fight.stopOver;
    });
    std::printf("fields %d\n", spec.mFieldCount);
    std::printf("frames %" PRId64 "\n", played);
    std::printf("worst-frame %.3f at %" PRId64 "\n", worst, worstFrame);
    std::printf("unpainted %" PRId64 " most-sprite-cost %" PRId64 "\n", unitFight.UnpaintedSprites(),
                unitFight.MostSpriteCost());
    std::printf("ceiling-ends %u\n", BossCeilingEnds() - ceilingEnds);
    std::printf("most-tasks %u at %" PRId64 "\n", unitFight.MostTasks(), unitFight.MostTasksFrame());
    for (const CWorkBound* bound : CWorkBound::All()) {
        if (bound->Peak() > 0 || bound->Refused() > 0) {
            std::printf("bound %s refused %" PRId64 " peak %" PRId64 "\n", bound->Name(), bound->Refused(),
                        bound->Peak());
        }
    }
    for (const std::string& line : unitFight.Log()) {
        std::printf("error: %s\n", line.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    sim::SimOptions options;
    bool every = false;
    bool digest = false;
    FightOptions fight;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--fight" && hasValue) {
            fight.unit = argv[++i];
        } else if (arg == "--set" && hasValue) {
            const std::string value = argv[++i];
            const size_t eq = value.find('=');
            int field = 0;
            int32_t number = 0;
            if (eq == std::string::npos || !ParseNumber(value.substr(0, eq).c_str(), field) ||
                !ParseNumber(value.c_str() + eq + 1, number)) {
                return Usage("--set takes FIELD=VALUE");
            }
            fight.fields.emplace_back(field, number);
        } else if (arg == "--difficulty" && hasValue) {
            if (!ParseNumber(argv[++i], fight.difficulty) || fight.difficulty < 0 || fight.difficulty > 2) {
                return Usage("--difficulty takes 0, 1 or 2");
            }
        } else if (arg == "--stop-over" && hasValue) {
            const char* text = argv[++i];
            char* end = nullptr;
            fight.stopOver = std::strtod(text, &end);
            if (end == text || *end != '\0' || !(fight.stopOver > 0)) {
                return Usage("--stop-over takes milliseconds");
            }
        } else if (arg == "--every") {
            every = true;
        } else if (arg == "--digest") {
            digest = true;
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
        } else if ((arg == "--stage" || arg == "--kind") && hasValue) {
            const char* text = argv[++i];
            const char* end = text + std::strlen(text);
            int32_t value = 0;
            auto [ptr, ec] = std::from_chars(text, end, value);
            const int32_t limit = arg == "--stage" ? 64 : 4;
            if (ec != std::errc() || ptr != end || value < 0 || value > limit) {
                return Usage((arg + " takes a number from 0 to " + std::to_string(limit)).c_str());
            }
            (arg == "--stage" ? options.stageId : options.gameKind) = value;
        } else if (arg == "--replay" && hasValue) {
            options.replayPath = argv[++i];
        } else if (arg == "--record" && hasValue) {
            options.recordPath = argv[++i];
        } else if (arg == "--snap" && hasValue) {
            const std::string value = argv[++i];
            const size_t colon = value.find(':');
            sim::SimOptions::Snap snap;
            const char* end = value.data() + (colon == std::string::npos ? value.size() : colon);
            auto [ptr, ec] = std::from_chars(value.data(), end, snap.frame);
            if (colon == std::string::npos || ec != std::errc() || ptr != end || colon + 1 == value.size()) {
                return Usage("--snap takes FRAME:FILE");
            }
            snap.path = value.substr(colon + 1);
            options.snaps.push_back(snap);
        } else {
            return Usage(("unknown or incomplete option " + arg).c_str());
        }
    }
    if (!fight.unit.empty()) {
        return RunFight(options.dataDir, fight, options.frames);
    }

    sim::Simulator simulator;
    sim::StateHasher frames;
    const sim::SimResult result = simulator.Run(options, [every, &frames](int64_t frame, uint64_t hash) {
        frames.Add(hash);
        if (every) {
            std::printf("frame %" PRId64 " %016" PRIx64
                        " marker %d,%d boss %d,%d silhouette %d field %d exit %d\n",
                        frame, hash, vlt::mMarkerX, vlt::mMarkerY, vlt::mBossX >> 16, vlt::mBossY >> 16,
                        vlt::mSilhouetteRate, vlt::mFieldRate, vlt::mGameExit);
        }
    });
    std::printf("frames %" PRId64 "\n", result.framesRun);
    std::printf("hash %016" PRIx64 "\n", result.finalHash);
    if (digest) {
        std::printf("digest %016" PRIx64 "\n", frames.Value());
    }
    const double fps =
        result.wallSeconds > 0 ? static_cast<double>(result.framesRun) / result.wallSeconds : 0.0;
    std::printf("fps %.1f\n", fps);
    for (const std::string& line : result.log) {
        std::printf("error: %s\n", line.c_str());
    }
    return result.exitCode;
}
