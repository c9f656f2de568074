/*
 * Runs a small scripted scene through the simulator and checks frame hashes, log, exit code and
 * frame count. TinyOptions builds the options for a run, TinyConfigure sets up the display and
 * jumps to TinyScene, and the scene turns scripted buttons into random draws, a log line or a
 * quit. g_leaves outlives a run, so a test that counts leaves resets it before each one.
 */
#include "tools/sim/simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "platform/timer.h"
#include "runtime/dik.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/random.h"
#include "tests/support/work_dir.h"

namespace {

// A tiny game: it draws from stream 1 only while RIGHT is held, logs once on A and quits on Home, so the
// state hash and the log follow the script.
int g_leaves = 0;
// Valid only between SCENE_ENTER and SCENE_LEAVE, which create and delete it.
InputPad* g_pad = nullptr;

int TinyScene(int message) {
    if (message == SCENE_ENTER) {
        g_pad = new InputPad;
        // A fixed seed on entry makes each run start the stream at the same point, whatever an
        // earlier run drew.
        vlt::mRandomSeed1 = 12345;
    } else if (message == SCENE_LEAVE) {
        ++g_leaves;
        delete g_pad;
        g_pad = nullptr;
    } else if (message == SCENE_FRAME) {
        // The pad is updated before it is queried, so the tests below see this frame's buttons.
        g_pad->Update();
        if (g_pad->IsHeld(PAD_RIGHT)) {
            // The value is not needed; the draw matters because it advances the stream.
            const int32_t draw = Random1(100);
            (void)draw;
        }
        if (g_pad->IsPressed(PAD_A)) {
            CErrorLog::Out("A was pressed");
        }
        if (g_pad->IsPressed(PAD_QUIT)) {
            vlt::mFrame->Quit();
        }
    }
    return 0;
}

void TinyConfigure() {
    m_lpFPSTimer->SetFPS(60);
    m_lpDraw->SetDisplayMode(true, 640, 480, 8);
    vlt::mFrame->JumpScene(TinyScene);
}

sim::SimOptions TinyOptions(const std::string& dir, const char* script, int64_t frames) {
    sim::SimOptions options;
    options.dataDir = dir;
    options.frames = frames;
    options.configure = TinyConfigure;
    std::string error;
    // A fatal assertion needs a void function, so a bad script is reported here without stopping
    // the test.
    EXPECT_TRUE(options.script.Parse(script, error)) << error;
    return options;
}

class SimulatorTest : public testing_support::WorkDirTest {};

TEST_F(SimulatorTest, TheSameScriptGivesTheSameHashesAndAnotherDiffers) {
    sim::Simulator simulator;
    std::vector<uint64_t> first, second, other;
    simulator.Run(TinyOptions(Dir().string(), "0-9 RIGHT\n", 30),
                  [&](int64_t, uint64_t h) { first.push_back(h); });
    simulator.Run(TinyOptions(Dir().string(), "0-9 RIGHT\n", 30),
                  [&](int64_t, uint64_t h) { second.push_back(h); });
    simulator.Run(TinyOptions(Dir().string(), "0-10 RIGHT\n", 30),
                  [&](int64_t, uint64_t h) { other.push_back(h); });
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first, second);
    // The two scripts agree up to frame 9. On frame 10 only the longer one still holds RIGHT and
    // draws once more, so the hashes part exactly there.
    EXPECT_NE(first[10], other[10]);
    EXPECT_EQ(first[9], other[9]);
}

TEST_F(SimulatorTest, StopsAtTheLimitOrWhenTheGameQuitsAndAlwaysLeavesTheScenes) {
    sim::Simulator simulator;

    g_leaves = 0;
    sim::SimResult limited = simulator.Run(TinyOptions(Dir().string(), "3 A\n", 50));
    EXPECT_EQ(limited.exitCode, 0);
    EXPECT_EQ(limited.framesRun, 50);
    EXPECT_FALSE(limited.endedByGame);
    EXPECT_EQ(g_leaves, 1); // closed at the limit like a window
    EXPECT_EQ(limited.log, std::vector<std::string>{"A was pressed"});

    g_leaves = 0;
    sim::SimResult quit = simulator.Run(TinyOptions(Dir().string(), "20 QUIT\n", 500));
    EXPECT_TRUE(quit.endedByGame);
    // Frames 0 to 19 make the 20 that are counted.
    EXPECT_EQ(quit.framesRun, 20); // the quitting frame is never shown
    EXPECT_EQ(g_leaves, 1);
}

TEST_F(SimulatorTest, AMissingDataDirectoryFailsWithAMessage) {
    sim::Simulator simulator;
    sim::SimResult result = simulator.Run(TinyOptions("/nonexistent/data", "", 10));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.framesRun, 0);
    // The failure has to leave exactly one log line, and it must name the directory.
    ASSERT_EQ(result.log.size(), 1u);
    EXPECT_NE(result.log[0].find("/nonexistent/data"), std::string::npos);
}

TEST_F(SimulatorTest, LeavesTheLogEchoAsItFoundIt) {
    const bool before = CErrorLog::Echo();
    sim::Simulator simulator;
    for (bool echo : {false, true}) {
        // The empty string selects the test's own directory, so each echo setting is tried with a
        // run that works and one that fails.
        for (const char* dir : {"", "/nonexistent/data"}) {
            SCOPED_TRACE(std::string(echo ? "echo on" : "echo off") + (*dir ? ", a failed run" : ""));
            CErrorLog::SetEcho(echo);
            simulator.Run(TinyOptions(*dir ? dir : Dir().string(), "3 A\n", 10));
            EXPECT_EQ(CErrorLog::Echo(), echo);
        }
    }
    // The echo setting outlives the test, so the value found at the start is put back.
    CErrorLog::SetEcho(before);
}

} // namespace
