// Headless runs of the menu screens: a scene session with key taps, the screen in a slot of the
// framework, and a working directory of its own that sees the forged archives but keeps an empty replay
// folder (so tests can write replays without touching the shared data).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/menu_screen.h"
#include "play/game_state.h"
#include "play/score.h"
#include "tests/support/scene_session.h"

namespace testing_support {

class MenuSession : public SceneSession {
public:
    explicit MenuSession(SceneFunction first) : SceneSession(first) { m_visited.push_back(first); }

    void Step() {
        frame->StepFrame();
        if (Current() && Current() != m_visited.back()) {
            m_visited.push_back(Current());
        }
    }
    void Steps(int n) {
        for (int i = 0; i < n && !frame->IsQuitting(); ++i) {
            Step();
        }
    }
    // Frames until the virtual clock reads ms (or the program quits).
    void RunUntil(double ms) {
        while (Ms() < ms && !frame->IsQuitting()) {
            Step();
        }
    }
    // Past the entry slide: the first screen gets the buttons.
    void WaitForInput() { RunUntil(MENU_ENTRY_SLIDE + 50); }
    // One frame with the key down, then one with it up.
    void Tap(int key) {
        backend.SetKey(key, true);
        Step();
        backend.SetKey(key, false);
        Step();
    }
    void Taps(std::initializer_list<int> keys) {
        for (int key : keys) {
            Tap(key);
        }
    }
    void Hold(int key, int frames) {
        backend.SetKey(key, true);
        Steps(frames);
        backend.SetKey(key, false);
    }
    bool Visited(SceneFunction scene) const {
        return std::find(m_visited.begin(), m_visited.end(), scene) != m_visited.end();
    }

    template <class T> static T* Screen(int slot = MENU_CURRENT) {
        return dynamic_cast<T*>(vlt::mMenuScreens[slot].get());
    }

private:
    std::vector<SceneFunction> m_visited;
};

// The play state the menus read and write, put back after each test.
class MenuStateGuard {
public:
    MenuStateGuard()
        : m_kind(vlt::mGameKind), m_stage(vlt::mStageId), m_save(vlt::mSaveFromGame), m_score(vlt::mScore) {}
    ~MenuStateGuard() {
        vlt::mGameKind = m_kind;
        vlt::mStageId = m_stage;
        vlt::mSaveFromGame = m_save;
        vlt::mScore = m_score;
    }

private:
    int32_t m_kind;
    int32_t m_stage;
    uint8_t m_save;
    DecimalNumber m_score;
};

// A working directory of links to the forged data, with an empty replay folder of its own.
class MenuDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        ASSERT_FALSE(ForgedDataDir().empty());
        m_oldDir = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "tr-menu-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        for (const auto& entry : fs::directory_iterator(ForgedDataDir())) {
            if (entry.path().filename() != "replay") {
                fs::create_symlink(entry.path(), m_dir / entry.path().filename());
            }
        }
        fs::create_directories(m_dir / "replay");
        fs::current_path(m_dir);
    }
    void TearDown() override {
        std::filesystem::current_path(m_oldDir);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::filesystem::path m_oldDir;
    std::filesystem::path m_dir;
};

} // namespace testing_support
