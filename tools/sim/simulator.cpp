/*
 * Runs the whole game on an in-memory backend up to a frame limit. Run takes hold of the log, the
 * working directory, the backend and the first scene through scope objects, which give them back
 * in reverse order on every return. Each pass of its loop sets the script's keys, steps the game
 * and, if a frame was presented, writes due screenshots, hashes the state and calls the observer.
 * EnterStage acts once, after frame 0, to swap the opening for a stage or replay. A game still
 * running at the end is closed by a window event before the final hash.
 */
#include "tools/sim/simulator.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "frontend/opening_scene.h"
#include "platform/error_log.h"
#include "platform/headless/headless_backend.h"
#include "play/replay.h"
#include "runtime/game_config.h"
#include "runtime/root_scene.h"
#include "runtime/snapshot.h"
#include "tools/sim/run_scopes.h"
#include "tools/sim/stage_entry.h"
#include "tools/sim/state_hash.h"

namespace sim {

namespace {

// Hands the root scene the program's first scene for the life of the object.
class FirstSceneScope {
public:
    explicit FirstSceneScope(SceneFunction scene) : m_previous(GetRootFirstScene()) {
        SetRootFirstScene(scene);
    }
    ~FirstSceneScope() { SetRootFirstScene(m_previous); }
    FirstSceneScope(const FirstSceneScope&) = delete;
    FirstSceneScope& operator=(const FirstSceneScope&) = delete;

private:
    SceneFunction m_previous;
};

// After the first frame, in which the root scene made the services and pushed the opening: the stage or
// the replay of the options instead of the opening. False when the replay is refused.
bool EnterStage(const SimOptions& options, const std::string& replayPath, SimResult& result) {
    // A replay path wins over a stage id: the options' stageId, gameKind and chipLevel then go
    // unread.
    if (!replayPath.empty()) {
        std::string error;
        if (!PrepareReplayPlayback(replayPath, error)) {
            result.log.push_back(error);
            result.exitCode = 1;
            return false;
        }
    } else if (options.stageId >= 0) {
        PrepareStagePlay(options.stageId, options.gameKind, options.chipLevel);
    } else {
        return true;
    }
    vlt::mFrame->JumpScene(StageEntryScene);
    return true;
}

} // namespace

SimResult Simulator::Run(const SimOptions& options, const FrameObserver& observer) {
    SimResult result;
    const auto start = std::chrono::steady_clock::now();
    LogCollector collector(result.log);
    // Screenshot, replay and record paths are made absolute while the starting directory is still
    // current; once the data directory is entered, a relative path would resolve there.
    std::vector<SimOptions::Snap> snaps = options.snaps;
    for (SimOptions::Snap& snap : snaps) {
        snap.path = std::filesystem::absolute(snap.path).string();
    }
    const std::string replayPath =
        options.replayPath.empty() ? "" : std::filesystem::absolute(options.replayPath).string();
    const std::string recordPath =
        options.recordPath.empty() ? "" : std::filesystem::absolute(options.recordPath).string();
    std::error_code ec;
    WorkingDirectory cwd(options.dataDir, ec);
    if (ec) {
        result.log.push_back("cannot enter the data directory " + options.dataDir + ": " + ec.message());
        result.exitCode = 1;
        return result;
    }

    // The hashed globals outlive a run. They are reset before the frame is built, so what
    // Initialize sets is kept.
    ResetHashedState();
    platform::HeadlessBackend backend;
    backend.Advance(options.clockOffsetMicros);
    BackendScope scope(&backend);
    FirstSceneScope firstScene(OpeningScene); // as the program starts
    {
        // The frame has a block of its own, so it is destroyed while the backend is still current
        // and before the wall time is read.
        CGameFrame frame(options.configure ? options.configure : ConfigureGame);
        switch (frame.Initialize()) {
        case CGameFrame::StartResult::Failed:
            result.exitCode = 1;
            return result;
        case CGameFrame::StartResult::Ended:
            return result;
        case CGameFrame::StartResult::Running:
            break;
        }
        std::vector<int> held;
        while (result.framesRun < options.frames && !frame.HasEnded()) {
            // A pass that only handled an event leaves framesRun unchanged, so the script is asked
            // for the same frame again. Old keys are released before new ones are pressed, so a
            // key in both sets ends up down.
            for (int key : held) {
                backend.SetKey(key, false);
            }
            held = options.script.KeysAt(result.framesRun);
            for (int key : held) {
                backend.SetKey(key, true);
            }
            const uint64_t presented = backend.presentCount;
            const CGameFrame::PassResult pass = frame.StepFrame();
            if (pass == CGameFrame::PassResult::Ended) {
                break;
            }
            if (pass == CGameFrame::PassResult::Starved) {
                result.log.push_back("the game stopped running frames (inactive with no event to wake it)");
                break;
            }
            if (backend.presentCount == presented) {
                continue; // an event was handled, no frame ran
            }
            for (const SimOptions::Snap& snap : snaps) {
                if (snap.frame == result.framesRun && SnapShot(snap.path.c_str(), 0) != 0) {
                    result.log.push_back("cannot write the screenshot " + snap.path);
                }
            }
            // A refused replay stops here with framesRun at 0 and no hash reported, but the close
            // below still runs.
            if (result.framesRun == 0 && !EnterStage(options, replayPath, result)) {
                break;
            }
            const uint64_t hash = HashGameState();
            if (observer) {
                observer(result.framesRun, hash);
            }
            ++result.framesRun;
        }
        // Read before the close below, after which HasEnded no longer tells the game's own end
        // from a forced one.
        result.endedByGame = frame.HasEnded();
        if (!recordPath.empty() && ReplayData::Save(recordPath.c_str()) != ReplayData::OK) {
            result.log.push_back("cannot save the replay " + recordPath);
            result.exitCode = 1;
        }
        if (!frame.HasEnded()) {
            // Close as the window's close box does, so every scene leaves and saves what it keeps.
            backend.PushEvent(platform::WindowEventKind::Close);
            while (frame.StepFrame() != CGameFrame::PassResult::Ended) {
            }
        }
        // Taken after the close, so it can differ from the last hash the observer got.
        result.finalHash = HashGameState();
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace sim
