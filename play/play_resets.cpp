/*
 * Sets the shared play state to its starting values at three depths: a new marker, a lost life and
 * a new game, with BeginStage preparing each stage on top. BeginStage ends in replay recording or
 * playback, and recording copies score, stock, bombs and chip state into the header. Resets meant
 * for a stage therefore have to run before it.
 */
#include "play/play_resets.h"

#include "play/bomb_shock.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/items.h"
#include "play/mission.h"
#include "play/pause_menu.h"
#include "play/replay.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/system_data.h"

namespace {
constexpr int kChipStartValue = 10000;
constexpr int kFirstExtend = 1000000000;
} // namespace

void ResetMarkerState() {
    vlt::mChainTime = 0;
    vlt::mMoveBudget = 0;
    vlt::mShieldGuardTime = 0;
    vlt::mInvincibleTime = 0;
    vlt::mMarkerLarge = 0;
    vlt::mSpeedBoost = 0;
}

// Score, stock, chain and item cycle are left alone here.
void ResetAfterMiss() {
    vlt::mChipValue = kChipStartValue;
    vlt::mBombs = vlt::mStartBombs;
    vlt::mSpeedLevel = 0;
    vlt::mMoveBudget = 0;
    vlt::mShield = 0;
    vlt::mShieldGuardTime = 0;
    vlt::mChipsForLevel = 0;
    vlt::mChipLevel = 0;
}

void ResetForNewGame() {
    vlt::mBombs = vlt::mStartBombs;
    // One is taken off the start value: a start stock of 3 gives mStock 2.
    vlt::mStock = vlt::mStartStock - 1;
    vlt::mSpeedLevel = 0;
    vlt::mMoveBudget = 0;
    vlt::mMaxChain = 0;
    vlt::mChain = 0;
    vlt::mScore.SetInt(0);
    vlt::mExtendScore.SetInt(kFirstExtend);
    vlt::mShield = 0;
    vlt::mShieldGuardTime = 0;
    vlt::mInvincibleTime = 0;
    vlt::mMarkerLarge = 0;
    vlt::mSpeedBoost = 0;
    vlt::mChipsForLevel = 0;
    vlt::mChipsTaken = 0;
    vlt::mChipLevel = 0;
    vlt::mItemCycle = 0;
    vlt::mChipValue = kChipStartValue;
}

void BeginStage() {
    vlt::mTimeFrames = vlt::mTimeLimit;
    // Whole seconds, rounded down: 3599 frames give 59.
    vlt::mTimeSeconds = vlt::mTimeLimit / 60;
    vlt::mTimerOn = 1;
    vlt::mEraseState = 0;
    vlt::mGrazeCount.SetInt(0);
    vlt::mCaptureCount = 0;
    vlt::mStageClear = 0;
    vlt::mPauseEnabled = 1;
    // A menu still open from the play before would hold the new stage frozen.
    ClosePauseMenu();
    // The settings are read before the replay branch: recording stores these two values in the
    // header, while playback replaces them with the recorded ones.
    vlt::mDifficulty = static_cast<int32_t>(CFG_DIFFICULTY.Get(vlt::mSystemData.mSettings));
    vlt::mMoveAssist = static_cast<uint8_t>(CFG_MOVE_ASSIST.Get(vlt::mSystemData.mSettings));
    if (vlt::mReplayPlayback) {
        BeginReplayPlayback();
        // Comes after BeginReplayPlayback, which takes mStageId from the header.
        vlt::mMission.Load(vlt::mStageId);
    } else {
        BeginReplayRecord();
    }
    // Comes last because playback may change mGameKind, which decides the items.
    BuildPauseItems();
}
