/*
 * Makes a stage play repeatable by keeping its starting state, its random seed and one pad byte
 * for each timed frame. BeginReplayRecord copies the live state into the shared header, and
 * BeginReplayPlayback copies it back; both seed the two random streams the same way.
 * StepReplayInput then writes or reads the log at mInputFrame, which neither start function
 * resets, so the scene sets it to 0 on entry. A new value that affects play has to be added to
 * both start functions, or playback drifts away from the recording.
 */
#include "play/replay.h"

#include <cstring>

#include "platform/timer.h"
#include "play/game_state.h"
#include "play/items.h"
#include "play/mission.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/random.h"
#include "runtime/task_list.h"

uint8_t gaInputLog[REPLAY_LOG_FRAMES];

namespace vlt {
int32_t mInputFrame = 0;
ReplayHeader mReplayHeader;
int32_t mStartFrames = 0;
} // namespace vlt

namespace {

// The field is cleared first, so whatever follows the copied digits is zero and no older text
// remains.
void StoreScoreText(char* field, DecimalNumber& number) {
    std::memset(field, 0, REPLAY_SCORE_TEXT_SIZE);
    std::memcpy(field, number.ToString(), DecimalNumber::kDigits);
}

void RestoreScoreText(DecimalNumber& number, const char* field) {
    // A header filled by a load has its texts checked; one built otherwise is terminated here all the same.
    char text[REPLAY_SCORE_TEXT_SIZE];
    std::memcpy(text, field, REPLAY_SCORE_TEXT_SIZE);
    text[REPLAY_SCORE_TEXT_SIZE - 1] = '\0';
    number.SetString(text);
}

// The task list may not exist yet, in which case the mask is not set.
void SetForceMask(uint32_t mask) {
    if (vlt::mTaskList) {
        vlt::mTaskList->SetForceMask(mask);
    }
}

} // namespace

void BeginReplayRecord() {
    ReplayHeader& h = vlt::mReplayHeader;
    SetReplayMagic(h);
    StoreScoreText(h.mStartScore, vlt::mScore);
    StoreScoreText(h.mStartExtend, vlt::mExtendScore);
    h.mGameKind = vlt::mGameKind;
    h.mStageId = vlt::mStageId;
    h.mDifficulty = vlt::mDifficulty;
    h.mStock = vlt::mStock;
    h.mSpeedLevel = vlt::mSpeedLevel;
    h.mBombs = vlt::mBombs;
    h.mShield = vlt::mShield;
    h.mMaxChain = vlt::mMaxChain;
    h.mItemCycle = vlt::mItemCycle;
    h.mMoveAssist = vlt::mMoveAssist;
    // The chip level carries over from the stage before; without it a later stage would play back with
    // level-0 chips.
    h.mChipLevel = static_cast<uint8_t>(vlt::mChipLevel);
    // The count known at this moment; SetReplayStartFrames can replace it later.
    h.mStartFrames = vlt::mStartFrames;
    h.mChipsForLevel = vlt::mChipsForLevel;
    h.mChipValue = vlt::mChipValue;
    // The clock value is kept in the header before it is used, since playback can rebuild stream 1
    // only from this number.
    h.mSeed = timeGetTime();
    std::memcpy(h.mTargets, vlt::mMission.mTargets, sizeof h.mTargets);
    // No byte of an earlier, longer play may stay behind in the log.
    std::memset(gaInputLog, 0, sizeof gaInputLog);
    SeedRandom1(h.mSeed);
    SeedRandom2(0);
    // Playback of a version 023 replay sets the same mask, so forced objects are treated alike in
    // both.
    SetForceMask(1);
}

void BeginReplayPlayback() {
    const ReplayHeader& h = vlt::mReplayHeader;
    RestoreScoreText(vlt::mScore, h.mStartScore);
    RestoreScoreText(vlt::mExtendScore, h.mStartExtend);
    // The recorded stage and kind of game replace the current ones, so code that depends on them
    // has to run after this function.
    vlt::mStageId = h.mStageId;
    vlt::mGameKind = h.mGameKind;
    vlt::mSpeedLevel = h.mSpeedLevel;
    vlt::mDifficulty = h.mDifficulty;
    vlt::mStock = h.mStock;
    vlt::mMaxChain = h.mMaxChain;
    vlt::mBombs = h.mBombs;
    vlt::mShield = h.mShield;
    vlt::mStartFrames = h.mStartFrames;
    vlt::mItemCycle = h.mItemCycle;
    vlt::mMoveAssist = h.mMoveAssist;
    std::memcpy(vlt::mMission.mTargets, h.mTargets, sizeof h.mTargets);
    vlt::mChipsForLevel = h.mChipsForLevel;
    vlt::mChipValue = h.mChipValue;
    vlt::mChipLevel = h.mChipLevel;
    // Both streams restart exactly as in recording, which makes the same draws give the same
    // numbers.
    SeedRandom1(h.mSeed);
    SeedRandom2(0);
    // The older version refused the objects of a full list even when they were forced.
    SetForceMask(GetReplayVersion(h.mMagic) == ReplayVersion::V023 ? 1 : 0);
}

void SetReplayStartFrames(int32_t frames) {
    vlt::mReplayHeader.mStartFrames = frames;
}

void StoreReplayScore() {
    StoreScoreText(vlt::mReplayHeader.mFinalScore, vlt::mScore);
}

void RestoreMissionStart() {
    std::memcpy(vlt::mMission.mTargets, vlt::mReplayHeader.mTargets, sizeof vlt::mMission.mTargets);
}

void StepReplayInput(InputPad& pad) {
    const int32_t frame = vlt::mInputFrame;
    // The index is checked at both ends before it touches the array; outside the log, recording
    // skips the write and playback feeds 0.
    const bool inLog = frame >= 0 && frame < REPLAY_LOG_FRAMES;
    if (vlt::mReplayPlayback) {
        pad.SetLowByte(inLog ? gaInputLog[frame] : 0);
    } else if (inLog) {
        gaInputLog[frame] = static_cast<uint8_t>(pad.GetLowByte());
    }
    // The index stops at REPLAY_LOG_FRAMES, so a very long play can neither overflow it nor wrap
    // round to the log's start.
    if (frame < REPLAY_LOG_FRAMES) {
        vlt::mInputFrame = frame + 1;
    }
}

bool CheckPlaybackEnd() {
    if (vlt::mPad && vlt::mPad->IsPressed(PAD_A)) {
        // Only this way out sets mGameExit; the timed end below pops the scene and leaves the
        // value as it was.
        vlt::mGameExit = GE_TITLE;
        vlt::mFrame->PopScene();
        return true;
    }
    // The index already points to the next byte, so at 7200 the bytes 0 to 7199 have been played.
    if (vlt::mInputFrame == ATTRACT_DEMO_FRAMES && !vlt::mMission.mIsMission) {
        vlt::mFrame->PopScene();
        return true;
    }
    return false;
}
