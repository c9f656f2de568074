// A boss unit's fight on its forged data: a data directory forged once per test process from a few recipe
// modules, and a fixture that enters it on the headless display with a renderer, a play-sized task list,
// the globals of a NORMAL stage of a normal game, and frames run in the play scene's order around a
// scripted marker.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>

#include "bosses/boss_frame.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"
#include "tools/forge/forge.h"
#include "tools/forge/recipes.h"

namespace testing_support {

// A temporary directory holding what the modules forge; empty when it could not be made. Removed with it.
class ForgedTempDir {
public:
    ForgedTempDir(const char* prefix, std::initializer_list<forge::RecipeModule> modules) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            return;
        }
        m_path = pattern;
        forge::Forge f;
        for (forge::RecipeModule module : modules) {
            module(f);
        }
        f.Build(m_path);
    }
    ~ForgedTempDir() {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    ForgedTempDir(const ForgedTempDir&) = delete;
    ForgedTempDir& operator=(const ForgedTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

class UnitStageTest : public DisplayFixture {
protected:
    // Into dir, the stage id for NORMAL in a normal game, both streams seeded, no mission link.
    void EnterStage(const std::filesystem::path& dir, int stageId, uint32_t seed1, uint32_t seed2 = 99) {
        ASSERT_FALSE(dir.empty());
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        vlt::mRenderer = &renderer;
        list.Create(4096, 16, 64);
        vlt::mTaskList = &list;
        vlt::mStageId = stageId;
        vlt::mDifficulty = DIFFICULTY_NORMAL;
        vlt::mGameKind = GK_NORMAL;
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
        vlt::mAttackBits = {};
        SetBossMissionLink(nullptr);
        SeedRandom1(seed1);
        SeedRandom2(seed2);
    }
    void TearDown() override {
        list.Clear();
        vlt::mTaskList = nullptr;
        vlt::mRenderer = nullptr;
        vlt::mStageClear = 0;
        vlt::mEraseState = 0;
        if (!m_oldDir.empty()) {
            std::filesystem::current_path(m_oldDir);
        }
        DisplayFixture::TearDown();
    }

    // One frame in the play scene's order: the objects gather their hits, the marker moves and takes
    // them, then everything draws. The marker is kept from dying so that every attack can be survived.
    void Frame(int pad = 0) {
        vlt::mInvincibleTime = 600;
        list.UpdateAll();
        rig->Frame(pad);
        list.DrawAll();
        list.Flush();
    }
    // Pixels of the back surface in the unit's colours (192..254).
    int UnitPixels() {
        int n = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint8_t p = Back().Row(y)[x];
                n += p >= 192 && p != 255;
            }
        }
        return n;
    }

    Renderer renderer;
    TaskList list;
    std::unique_ptr<CaptureRig> rig;

private:
    std::filesystem::path m_oldDir;
};

} // namespace testing_support
