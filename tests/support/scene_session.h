// A headless run of the program around one scene: the whole data directory forged once per test run, and
// a frame with what the root scene would have made (pad, renderer, sound manager, common sprites).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/headless/headless_backend.h"
#include "runtime/common_sprites.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/renderer.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"
#include "tests/support/forged_data.h"
#include "tests/support/work_dir.h"
#include "tools/forge/forge.h"

namespace testing_support {

// The whole data directory, forged on first use and removed when the test program ends.
inline const std::filesystem::path& ForgedDataDir() {
    struct Dir {
        std::filesystem::path path;
        Dir() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tr-data-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                return;
            }
            path = pattern;
            FillForgedData(path);
        }
        ~Dir() {
            std::error_code ignored;
            if (!path.empty()) {
                std::filesystem::remove_all(path, ignored);
            }
        }
    };
    static const Dir dir;
    return dir.path;
}

// Runs the tests of a suite in the forged data directory.
class ForgedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(ForgedDataDir().empty());
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(ForgedDataDir());
    }
    void TearDown() override { std::filesystem::current_path(m_oldDir); }

private:
    std::filesystem::path m_oldDir;
};

// One run of the program from the given scene on the headless backend, in the working directory. The
// settings word has sound on and nothing else; the system data is restored afterwards.
class SceneSession {
public:
    explicit SceneSession(SceneFunction first) {
        platform::SetBackend(&backend);
        frame = std::make_unique<CGameFrame>([] {});
        EXPECT_EQ(frame->Initialize(), CGameFrame::StartResult::Running);
        m_savedSystem = vlt::mSystemData;
        vlt::mSystemData.mSettings = CFG_SOUND.Set(0, 1);
        vlt::mSystemData.mUnlocks = 0;
        vlt::mPad = &pad;
        vlt::mRenderer = &renderer;
        vlt::mSoundManager = &sound;
        sprites = std::make_unique<CCommonSprites>();
        vlt::mCommonSprites = sprites.get();
        m_start = backend.NowMicros();
        frame->PushScene(first);
    }
    ~SceneSession() {
        frame->LeaveAllScenes();
        vlt::mCommonSprites = nullptr;
        sprites.reset();
        frame.reset();
        vlt::mSoundManager = nullptr;
        vlt::mRenderer = nullptr;
        vlt::mPad = nullptr;
        vlt::mSystemData = m_savedSystem;
        platform::SetBackend(nullptr);
    }
    SceneSession(const SceneSession&) = delete;
    SceneSession& operator=(const SceneSession&) = delete;

    // Milliseconds of the virtual clock since the session began.
    double Ms() { return static_cast<double>(backend.NowMicros() - m_start) / 1000.0; }
    SceneFunction Current() const { return frame->GetCurrentScene(); }
    // The last presented picture's pixel (a palette index).
    uint8_t Shown(int x, int y) const { return backend.presentedPixels[static_cast<size_t>(y * 640 + x)]; }

    LogCapture log;
    platform::HeadlessBackend backend;
    std::unique_ptr<CGameFrame> frame;
    InputPad pad;
    Renderer renderer;
    SoundManager sound;
    std::unique_ptr<CCommonSprites> sprites;

private:
    SystemData m_savedSystem{};
    uint64_t m_start = 0;
};

} // namespace testing_support
