// The headless run of the whole game: the application frame on the in-memory backend, fed by an input
// script, frame by frame, with the state hash and the log collected.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/game_frame.h"
#include "tools/sim/input_script.h"

namespace sim {

struct SimOptions {
    std::string dataDir = "."; // the game's working directory
    int64_t frames = 600;      // frames to run at most
    InputScript script;
    CGameFrame::ConfigureFunction configure = nullptr; // the game's own configuration unless set
    // Screenshots of the back surface after the given frames (BMP files; relative paths are taken from the
    // directory the run starts in).
    struct Snap {
        int64_t frame = 0;
        std::string path;
    };
    std::vector<Snap> snaps;
    // Straight into a stage (after the root scene has made the services) instead of the opening: a new play
    // of stageId in gameKind, or the playback of a replay file.
    int32_t stageId = -1;
    int32_t gameKind = 0;
    int32_t chipLevel = 0; // the chip level the stage is entered with
    // Moves the start of the virtual clock, and with it the seed a recorded play takes from it.
    uint64_t clockOffsetMicros = 0;
    std::string replayPath;
    // Saves the replay of the last stage played here when the run ends.
    std::string recordPath;
};

struct SimResult {
    int exitCode = 0;         // 0 when the run started and closed normally
    int64_t framesRun = 0;    // frames that ran a scene
    bool endedByGame = false; // the game quit by itself before the frame limit
    uint64_t finalHash = 0;
    std::vector<std::string> log; // every message the game logged
    double wallSeconds = 0;       // real time the run took
};

class Simulator {
public:
    // Called after every frame with its number (from 0) and the state hash.
    using FrameObserver = std::function<void(int64_t frame, uint64_t hash)>;

    // Runs the game; the working directory is the data directory for the run and is restored after it.
    SimResult Run(const SimOptions& options, const FrameObserver& observer = {});
};

} // namespace sim
