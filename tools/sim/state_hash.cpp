/*
 * Folds a fixed list of play globals into one hash and puts the same list back to start values.
 * The two functions must name the same globals: one hashed but not reset would carry over into the
 * next run in the process and change its hashes. The order and width of the values count too,
 * since the bytes are chained.
 */
#include "tools/sim/state_hash.h"

#include "play/boss_wander.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/replay.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/random.h"

namespace sim {

uint64_t HashGameState() {
    StateHasher h;
    h.Add(vlt::mRandomSeed1);
    h.Add(vlt::mRandomSeed2);
    h.Add(vlt::mStageId);
    h.Add(vlt::mGameKind);
    h.Add(vlt::mGameExit);
    h.Add(vlt::mStageClear);
    h.Add(vlt::mPlayFlags);
    h.Add(vlt::mStock);
    h.Add(vlt::mBombs);
    h.Add(vlt::mSpeedLevel);
    h.Add(vlt::mShield);
    h.Add(vlt::mMarkerX);
    h.Add(vlt::mMarkerY);
    h.Add(vlt::mBossX);
    h.Add(vlt::mBossY);
    h.Add(vlt::mFieldRate);
    h.Add(vlt::mSilhouetteRate);
    h.Add(vlt::mClaimedPixels);
    h.Add(vlt::mChain);
    h.Add(vlt::mTimeFrames);
    h.Add(vlt::mInputFrame);
    h.Add(vlt::mChipLevel);
    h.Add(vlt::mChipValue);
    // The digits are an array, which Add does not accept, so their raw bytes go in whole.
    h.AddBytes(vlt::mScore.mDigit, sizeof(vlt::mScore.mDigit));
    return h.Value();
}

void ResetHashedState() {
    vlt::mRandomSeed1 = 0;
    vlt::mRandomSeed2 = 0;
    // Stage ids count from 0, so -1 stands for no stage.
    vlt::mStageId = -1;
    vlt::mGameKind = GK_NORMAL;
    vlt::mGameExit = GE_PLAYING;
    vlt::mStageClear = 0;
    vlt::mPlayFlags = 0;
    vlt::mStock = 0;
    vlt::mBombs = 0;
    vlt::mSpeedLevel = 0;
    vlt::mShield = 0;
    vlt::mMarkerX = 0;
    vlt::mMarkerY = 0;
    vlt::mBossX = 0;
    vlt::mBossY = 0;
    vlt::mFieldRate = 0;
    vlt::mSilhouetteRate = 0;
    vlt::mClaimedPixels = 0;
    vlt::mChain = 0;
    vlt::mTimeFrames = 0;
    vlt::mInputFrame = 0;
    vlt::mChipLevel = 0;
    vlt::mChipValue = CHIP_TOP_VALUE_RESET;
    vlt::mScore.SetInt(0);
}

} // namespace sim
