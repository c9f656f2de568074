// The least a stage's overlays and the pause menu need, without a scene: a frame on the headless backend
// (its keyboard and display), a pad, the two task lists of play and the play globals reset.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless_backend.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/pause_menu.h"
#include "play/score.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/task_list.h"

namespace testing_support {

class OverlayRig : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetBackend(&backend);
        frame = std::make_unique<CGameFrame>([] {});
        ASSERT_EQ(frame->Initialize(), CGameFrame::StartResult::Running);
        vlt::mPad = &pad;
        tasks.Create(64, 16, 8);
        overlays.Create(16, 1, 0);
        vlt::mTaskList = &tasks;
        vlt::mOverlayList = &overlays;
        vlt::mGameKind = GK_NORMAL;
        vlt::mGameExit = GE_PLAYING;
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
        vlt::mSaveFromGame = 0;
        vlt::mPlayFlags = PF_PLAYING;
        vlt::mStock = 2;
        vlt::mCredit = 0;
        vlt::mTimerOn = 1;
        vlt::mPauseEnabled = 1;
        vlt::mMission.mIsMission = 0;
        vlt::mPendingScore.SetInt(0);
        ClosePauseMenu();
    }
    void TearDown() override {
        ClosePauseMenu();
        vlt::mTaskList = nullptr;
        vlt::mOverlayList = nullptr;
        vlt::mPad = nullptr;
        frame.reset();
        platform::SetBackend(nullptr);
    }

    // One frame: the keys held in it are read by the pad, then the overlays update, draw and flush.
    void Frame(std::initializer_list<int> keys = {}) {
        Read(keys);
        overlays.UpdateAll();
        overlays.DrawAll();
        overlays.Flush();
    }
    // The pad reads a frame in which the keys are held; the virtual clock moves a frame on.
    void Read(std::initializer_list<int> keys = {}) {
        backend.ClearKeys();
        for (int key : keys) {
            backend.SetKey(key, true);
        }
        pad.Update();
        backend.Advance(16667);
    }
    // How many overlays of class T the list holds.
    template <typename T> int Count() {
        int n = 0;
        overlays.Begin(0);
        while (!overlays.IsEnd()) {
            n += dynamic_cast<T*>(overlays.GetCurrent()) != nullptr;
            overlays.Next();
        }
        return n;
    }

    platform::HeadlessBackend backend;
    std::unique_ptr<CGameFrame> frame;
    InputPad pad;
    TaskList tasks;
    TaskList overlays;
};

} // namespace testing_support
