// The instructions demo run headless on the forged data: the forged log clears the demo and the scene goes
// on to the stage, the same way every time; skipping; a missing, short, long or unreadable "inst.dat"; the
// recording when the file is missing (only of a player, written only after a clear); the demo's rules of
// the marker and of its clear.
#include "frontend/inst_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/inst_objects.h"
#include "frontend/title_scene.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/route_plan.h"
#include "runtime/dik.h"
#include "runtime/input_pad.h"
#include "tests/support/log_count.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/scene_session.h"
#include "tests/support/work_dir.h"
#include "tools/forge/recipes.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A scene that does nothing, under which the demo is pushed so that the test sees where it jumps.
int HostScene(int) {
    return 0;
}

class Inst : public testing_support::SceneSession {
public:
    Inst() : SceneSession(HostScene) {
        frame->StepFrame();
        frame->JumpScene(InstScene);
        frame->StepFrame();
    }
    // Runs until the scene is left or the limit; the frames run, and whether the demo was cleared.
    int RunToEnd(int limit, bool* cleared = nullptr) {
        int f = 0;
        for (; f < limit && Current() == InstScene; ++f) {
            if (cleared && vlt::mStageClear) {
                *cleared = true;
            }
            frame->StepFrame();
        }
        return f;
    }
};

class InstSceneTest : public testing_support::ForgedDataTest {
protected:
    void SetUp() override {
        ForgedDataTest::SetUp();
        m_route = vlt::mRouteNode;
        ASSERT_TRUE(fs::exists(INST_LOG_FILE));
        m_forged = ReadBytes(INST_LOG_FILE);
    }
    void TearDown() override {
        vlt::mRouteNode = m_route;
        std::error_code ignored;
        fs::remove_all(INST_LOG_FILE, ignored);
        std::ofstream out(INST_LOG_FILE, std::ios::binary);
        out.write(reinterpret_cast<const char*>(m_forged.data()),
                  static_cast<std::streamsize>(m_forged.size()));
        out.close();
        ForgedDataTest::TearDown();
    }

    std::vector<uint8_t> m_forged;

private:
    int32_t m_route = -1;
};

TEST_F(InstSceneTest, ForgedLogClearsTheDemoAndGoesOnToTheStageTheSameWayTwice) {
    EXPECT_EQ(m_forged, forge::MakeInstLog());
    int frames[2] = {};
    int32_t claimed[2] = {};
    for (int run = 0; run < 2; ++run) {
        vlt::mRouteNode = -1;
        Inst s;
        EXPECT_EQ(vlt::mInstRecording, 0);
        bool cleared = false;
        int32_t lastClaimed = 0;
        int f = 0;
        for (; f < 6000 && s.Current() == InstScene; ++f) {
            cleared = cleared || vlt::mStageClear;
            lastClaimed = vlt::mInstClaimedSilhouette;
            s.frame->StepFrame();
        }
        frames[run] = f;
        claimed[run] = lastClaimed;
        EXPECT_TRUE(cleared);
        EXPECT_EQ(s.Current(), GameScene); // the natural end goes to the stage even from the title
        EXPECT_TRUE(s.log.Messages().empty()) << s.log.Messages().front();
        EXPECT_FALSE(fs::exists(INST_LOG_FILE) && ReadBytes(INST_LOG_FILE) != m_forged);
        s.frame->JumpScene(HostScene);
        s.frame->StepFrame();
    }
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(claimed[0], claimed[1]);
    EXPECT_GT(claimed[0], 0);
}

TEST_F(InstSceneTest, SkippingWithAGoesToTheTitleOrToTheRoutesStage) {
    struct Case {
        const char* name;
        int32_t routeNode;
        SceneFunction next;
    };
    const Case cases[] = {
        {"from the title", -1, TitleScene},
        {"from the route", 0, GameScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vlt::mRouteNode = c.routeNode;
        Inst s;
        for (int f = 0; f < 30; ++f) {
            s.frame->StepFrame();
        }
        ASSERT_EQ(s.Current(), InstScene);
        s.backend.SetKey(DIK_Z, true);
        s.frame->StepFrame();
        s.backend.SetKey(DIK_Z, false);
        EXPECT_EQ(s.Current(), c.next);
        s.frame->JumpScene(HostScene);
        s.frame->StepFrame();
    }
}

// The backdrop drifts half a pixel a frame left and down; across the moments where the pattern folds back
// into its cell (about every two and a half seconds) it goes on without a jump.
TEST_F(InstSceneTest, TheBackdropDriftsWithoutAJump) {
    constexpr int kLeft = 384, kTop = 0, kWidth = 256, kHeight = 48; // a backdrop region above the panel
    Inst s;
    auto region = [&] {
        std::vector<uint8_t> pixels;
        for (int y = kTop; y < kTop + kHeight; ++y) {
            for (int x = kLeft; x < kLeft + kWidth; ++x) {
                pixels.push_back(s.Shown(x, y));
            }
        }
        return pixels;
    };
    // The share of pixels of now that the frame before shows moved by (dx, dy).
    auto matches = [&](const std::vector<uint8_t>& before, const std::vector<uint8_t>& now, int dx, int dy) {
        int same = 0, all = 0;
        for (int y = 2; y < kHeight - 2; ++y) {
            for (int x = 2; x < kWidth - 2; ++x) {
                ++all;
                same += now[static_cast<size_t>(y * kWidth + x)] ==
                        before[static_cast<size_t>((y - dy) * kWidth + x - dx)];
            }
        }
        return static_cast<double>(same) / all;
    };
    s.frame->StepFrame();
    std::vector<uint8_t> before = region();
    int worstFrame = -1;
    double worst = 1.0;
    for (int f = 0; f < 330; ++f) { // over five seconds: at least two folds
        s.frame->StepFrame();
        const std::vector<uint8_t> now = region();
        double best = 0.0;
        for (int dx : {0, -1}) {
            for (int dy : {0, 1}) {
                best = std::max(best, matches(before, now, dx, dy));
            }
        }
        if (best < worst) {
            worst = best;
            worstFrame = f;
        }
        before = now;
    }
    EXPECT_GT(worst, 0.97) << "the backdrop jumped at frame " << worstFrame;
}

TEST_F(InstSceneTest, BadLogFilesAreLoggedAndTheSceneStillEnds) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes; // empty with directory: a folder in the file's place
        bool directory;
        const char* message;
        bool runToEnd;
    };
    std::vector<uint8_t> longer = m_forged;
    longer.resize(9000, 0xFF);
    const Case cases[] = {
        {"short", std::vector<uint8_t>(m_forged.begin(), m_forged.begin() + 100), false, "not 7200 bytes",
         true},
        {"empty", {}, false, "not 7200 bytes", false},
        {"long", longer, false, "not 7200 bytes", false},
        {"folder", {}, true, "inst.dat cannot", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(INST_LOG_FILE, ignored);
        if (c.directory) {
            fs::create_directory(INST_LOG_FILE);
        } else {
            WriteBytes(INST_LOG_FILE, c.bytes);
        }
        vlt::mRouteNode = 0;
        Inst s;
        EXPECT_EQ(vlt::mInstRecording, 0); // what is there is played, never overwritten
        EXPECT_EQ(testsupport::CountMessages(s.log, c.message), 1);
        // Played without a clear, the log runs out after 7,200 running frames and the scene ends.
        s.RunToEnd(c.runToEnd ? 12000 : 600);
        EXPECT_EQ(s.Current(), c.runToEnd ? GameScene : InstScene);
        EXPECT_EQ(s.log.Messages().size(), 1u) << s.log.Messages().back();
        s.frame->JumpScene(HostScene);
        s.frame->StepFrame();
        EXPECT_EQ(fs::is_directory(INST_LOG_FILE), c.directory);
    }
}

// The keys that make a pad byte.
void HoldPadByte(platform::HeadlessBackend& backend, uint8_t byte) {
    static constexpr int kKeys[8] = {DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_Z, DIK_X, DIK_C, DIK_V};
    for (int bit = 0; bit < 8; ++bit) {
        backend.SetKey(kKeys[bit], (byte >> bit) & 1);
    }
}

TEST_F(InstSceneTest, WithoutTheFileOnlyAPlayersClearIsRecordedAndWritten) {
    struct Case {
        const char* name;
        uint8_t attract;   // the title's attract path: nobody at the pad
        bool playTheClear; // the player plays the forged input, which clears the demo
        int frames;        // the frames run at most
        SceneFunction next;
        bool recorded;
        bool written;
    };
    const Case cases[] = {
        // Without a log there is no demo to show: the attract path goes on to its stage at once.
        {"the attract path records nothing and goes on", 1, false, 1, GameScene, false, false},
        {"a player who leaves before the clear", 0, false, 400, InstScene, true, false},
        {"a player who clears the demo", 0, true, 6000, GameScene, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(INST_LOG_FILE, ignored);
        vlt::mRouteNode = c.attract ? -1 : 0;
        vlt::mAttractMode = c.attract;
        int32_t clearedAt = -1;
        {
            Inst s;
            EXPECT_EQ(vlt::mInstRecording, c.recorded ? 1 : 0);
            for (int f = 0; f < c.frames && s.Current() == InstScene; ++f) {
                HoldPadByte(s.backend, c.playTheClear ? m_forged[static_cast<size_t>(vlt::mInstFrame)] : 0);
                s.frame->StepFrame();
                if (vlt::mStageClear && clearedAt < 0) {
                    clearedAt = vlt::mInstFrame;
                }
            }
            HoldPadByte(s.backend, 0);
            EXPECT_EQ(s.Current(), c.next);
            EXPECT_TRUE(s.log.Messages().empty()) << s.log.Messages().front();
            s.frame->JumpScene(HostScene);
            s.frame->StepFrame();
        }
        vlt::mAttractMode = 0;
        ASSERT_EQ(fs::exists(INST_LOG_FILE), c.written);
        if (!c.written) {
            continue;
        }
        // What was written is the input of the running frames, and it plays the demo to its clear.
        const std::vector<uint8_t> written = ReadBytes(INST_LOG_FILE);
        ASSERT_EQ(written.size(), static_cast<size_t>(INST_LOG_SIZE));
        ASSERT_GT(clearedAt, 0);
        EXPECT_TRUE(std::equal(written.begin(), written.begin() + clearedAt, m_forged.begin()));
        Inst replay;
        EXPECT_EQ(vlt::mInstRecording, 0);
        bool cleared = false;
        replay.RunToEnd(6000, &cleared);
        EXPECT_TRUE(cleared);
        EXPECT_EQ(replay.Current(), GameScene);
        replay.frame->JumpScene(HostScene);
        replay.frame->StepFrame();
    }
}

// The player plays the forged input into a recording whose log was already `late` bytes on when the demo
// began (as after that many running frames): the clear then comes in the log's last frame or in the first
// frame after the log is spent. Only the log that holds the clear's frame is written.
TEST_F(InstSceneTest, ARecordingWritesOnlyALogThatHoldsTheClear) {
    struct Run {
        int clearFrame = -1; // running frames up to and with the one of the clear
        bool written = false;
        SceneFunction next = nullptr;
    };
    auto record = [&](int32_t late) {
        std::error_code ignored;
        fs::remove_all(INST_LOG_FILE, ignored);
        vlt::mRouteNode = 0;
        Run run;
        {
            Inst s;
            EXPECT_EQ(vlt::mInstRecording, 1);
            vlt::mInstFrame = late;
            int running = 0;
            for (int f = 0; f < 8000 && s.Current() == InstScene; ++f) {
                HoldPadByte(s.backend, running < INST_LOG_SIZE ? m_forged[static_cast<size_t>(running)] : 0);
                s.frame->StepFrame();
                running += vlt::mInstMode != 1;
                if (vlt::mStageClear && run.clearFrame < 0) {
                    run.clearFrame = running;
                }
            }
            HoldPadByte(s.backend, 0);
            run.next = s.Current();
            s.frame->JumpScene(HostScene);
            s.frame->StepFrame();
        }
        run.written = fs::exists(INST_LOG_FILE);
        return run;
    };
    const Run first = record(0);
    ASSERT_GT(first.clearFrame, 0);
    ASSERT_LT(first.clearFrame, INST_LOG_SIZE);
    struct Case {
        const char* name;
        int32_t late;
        bool written;
    };
    const Case cases[] = {
        {"the clear in the log's last frame", INST_LOG_SIZE - first.clearFrame, true},
        {"the clear one frame after the log is spent", INST_LOG_SIZE - first.clearFrame + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = record(c.late);
        EXPECT_EQ(run.clearFrame, first.clearFrame); // the same game, whatever the log's position
        EXPECT_EQ(run.next, GameScene);
        EXPECT_EQ(run.written, c.written);
    }
}

TEST(InstLogTest, ReadsWhatTheFileHolds) {
    struct Case {
        const char* name;
        size_t size;
        bool found;
    };
    const Case cases[] = {{"whole", INST_LOG_SIZE, true}, {"short", 10, true}, {"missing", 0, false}};
    const fs::path dir = fs::temp_directory_path() / "tr-inst-log";
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        const fs::path path = dir / c.name;
        if (c.found) {
            std::vector<uint8_t> bytes(c.size, 0x5A);
            WriteBytes(path, bytes);
        }
        std::vector<uint8_t> logBytes(INST_LOG_SIZE, 0xEE);
        EXPECT_EQ(ReadInstLog(path, logBytes.data()), c.found);
        const size_t filled = c.found ? c.size : 0;
        for (size_t i = 0; i < logBytes.size(); ++i) {
            ASSERT_EQ(logBytes[i], i < filled ? 0x5A : 0) << i;
        }
        EXPECT_EQ(log.Messages().size(), c.found && c.size != INST_LOG_SIZE ? 1u : 0u);
    }
    std::vector<uint8_t> out(INST_LOG_SIZE);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<uint8_t>(i * 7);
    }
    ASSERT_TRUE(WriteInstLog(dir / "written", out.data()));
    std::vector<uint8_t> back(INST_LOG_SIZE);
    EXPECT_TRUE(ReadInstLog(dir / "written", back.data()));
    EXPECT_EQ(back, out);
    {
        // A folder that cannot be written: the log names the file, its folder and the reason.
        const testing_support::ReadOnlyFolder readOnly(dir);
        testing_support::LogCapture log;
        EXPECT_FALSE(WriteInstLog(dir / "refused", out.data()));
        EXPECT_EQ(log.Messages(),
                  std::vector<std::string>{"InstController: " + (dir / "refused").string() +
                                           " cannot be saved in " + dir.string() + ": Permission denied"});
    }
    EXPECT_FALSE(fs::exists(dir / "refused"));
    fs::remove_all(dir);
}

TEST(InstClaimTest, ClearsAtThirtyPercentOnceAndNeverWithoutSilhouette) {
    struct Case {
        const char* name;
        int32_t silhouette;
        std::vector<int32_t> claims;
        bool cleared;
    };
    const Case cases[] = {
        {"just below", 1000, {150, 149}, false},
        {"exactly 30 %", 1000, {150, 150}, true},
        {"in one loop", 1000, {800}, true},
        {"no silhouette", 0, {5, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vlt::mStageClear = 0;
        vlt::mEraseState = ERASE_OFF;
        vlt::mInstSilhouette = c.silhouette;
        vlt::mInstClaimedSilhouette = 0;
        int32_t sum = 0;
        for (int32_t n : c.claims) {
            InstCountClaim(n);
            sum += n;
        }
        EXPECT_EQ(vlt::mInstClaimedSilhouette, sum);
        EXPECT_EQ(vlt::mStageClear, c.cleared ? 1 : 0);
        EXPECT_EQ(vlt::mEraseState, c.cleared ? ERASE_RUNNING : ERASE_OFF);
    }
    vlt::mStageClear = 0;
    vlt::mEraseState = ERASE_OFF;
}

} // namespace

namespace {

// On a field that is all territory, the demo's marker stops at the demo field's edges, while the stage's
// marker walks on to the field's.
TEST(InstMarkerTest, StaysInsideTheDemoFieldAtItsOwnSpeed) {
    struct Case {
        const char* name;
        int pad;
        int x, y;
    };
    const Case cases[] = {
        {"left", PAD_LEFT, INST_FIELD_LEFT, 240},
        {"right", PAD_RIGHT, INST_FIELD_RIGHT - 1, 240},
        {"up", PAD_UP, 176, INST_FIELD_TOP},
        {"down", PAD_DOWN, 176, INST_FIELD_BOTTOM - 1},
    };
    testing_support::LogCapture log;
    InputPad pad;
    InputPad* oldPad = vlt::mPad;
    vlt::mPad = &pad;
    std::vector<uint8_t> picture(FIELD_PIXELS, 70);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildPixelStateFrom(nullptr);
        SetPortBits(picture.data());
        ComposeField();
        ClaimRect(RECT{0, 0, FIELD_WIDTH, FIELD_HEIGHT});
        CInstMarker marker;
        EXPECT_EQ(vlt::mMarkerX, 176);
        EXPECT_EQ(vlt::mMarkerY, 240);
        pad.SetLowByte(c.pad);
        marker.Update();
        // Level 3 of the demo's table: 2.7 pixels a frame.
        EXPECT_EQ(std::abs(vlt::mMarkerX - 176) + std::abs(vlt::mMarkerY - 240), 2);
        for (int f = 0; f < 200; ++f) {
            pad.SetLowByte(c.pad);
            marker.Update();
        }
        EXPECT_EQ(vlt::mMarkerX, c.x);
        EXPECT_EQ(vlt::mMarkerY, c.y);
        EXPECT_EQ(pad.GetLowByte(), c.pad); // the demo's marker leaves the pad's byte alone
        FreeField();
    }
    vlt::mPad = oldPad;
}

} // namespace
