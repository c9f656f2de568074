// A field of play for tests of the play objects: the common sprites on the headless display, a task list
// published as vlt::mTaskList, the marker placed and every counter the objects touch reset.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/items.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/support/common_data.h"

namespace testing_support {

constexpr int32_t Fx(int pixels) {
    return pixels * 0x10000;
}

class PlayFixture : public CommonSpritesFixture {
protected:
    void SetUp() override {
        CommonSpritesFixture::SetUp();
        list.Create(4000, 16, 64);
        m_savedList = vlt::mTaskList;
        m_savedSprites = vlt::mCommonSprites;
        m_savedSettings = vlt::mSystemData.mSettings;
        vlt::mTaskList = &list;
        vlt::mCommonSprites = sprites.get();
        vlt::mSystemData.mSettings = 0;
        vlt::mPlayFlags = PF_PLAYING;
        vlt::mStageClear = 0;
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 240;
        vlt::mMarkerLarge = 0;
        vlt::mEraseState = ERASE_OFF;
        vlt::mChipLevel = 0;
        vlt::mChipValue = CHIP_TOP_VALUE_RESET;
        vlt::mChipsForLevel = 0;
        vlt::mChipsTaken = 0;
        vlt::mItemCycle = 0;
        vlt::mSpeedLevel = 0;
        vlt::mBombs = 0;
        vlt::mStock = 0;
        vlt::mShield = 0;
        vlt::mPendingScore.SetInt(0);
        vlt::mGrazeHits = 0;
        vlt::mGrazePoints = 0;
        SeedRandom1(1);
        SeedRandom2(2);
    }
    void TearDown() override {
        list.Destroy();
        vlt::mTaskList = m_savedList;
        vlt::mCommonSprites = m_savedSprites;
        vlt::mSystemData.mSettings = m_savedSettings;
        CommonSpritesFixture::TearDown();
    }

    // The objects of one layer of the list (after a flush), first to last, that are of type T.
    template <typename T> std::vector<T*> ObjectsOf(uint32_t layer) {
        list.Flush();
        std::vector<T*> found;
        for (list.Begin(layer); !list.IsEnd(); list.Next()) {
            if (T* t = dynamic_cast<T*>(list.GetCurrent())) {
                found.push_back(t);
            }
        }
        return found;
    }

    // The marker position in 16.16.
    static int32_t MarkerX() { return Fx(vlt::mMarkerX); }
    static int32_t MarkerY() { return Fx(vlt::mMarkerY); }

    TaskList list;

private:
    TaskList* m_savedList = nullptr;
    CCommonSprites* m_savedSprites = nullptr;
    uint32_t m_savedSettings = 0;
};

} // namespace testing_support
