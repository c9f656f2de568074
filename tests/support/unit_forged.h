// A boss unit's resources on the forged data directory: the test runs inside the directory on a headless
// display, as a normal game, and leaves the mission state for plain stages afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "play/game_state.h"
#include "play/mission.h"
#include "runtime/system_data.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/game_data.h"

namespace testing_support {

class UnitForgedTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(GameDataDir().empty());
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(GameDataDir());
        vlt::mGameKind = GK_NORMAL;
        vlt::mAttackBits = {};
    }
    void TearDown() override {
        vlt::mMission.Load(2); // not a mission: the mission state back to plain stages
        if (!m_oldDir.empty()) {
            std::filesystem::current_path(m_oldDir);
        }
        DisplayFixture::TearDown();
    }

private:
    std::filesystem::path m_oldDir;
};

} // namespace testing_support
