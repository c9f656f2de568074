/*
 * Defines the state shared by the scenes of play and gives it its values at program start: no
 * stage chosen, result still playing, pause off.
 */
#include "play/game_state.h"

namespace vlt {

int32_t mStageId = -1;
int32_t mGameKind = GK_NORMAL;
int32_t mGameExit = GE_PLAYING;
// While null, a normal stage that does not continue goes to the title.
SceneFunction mReturnScene = nullptr;
uint8_t mLastStageDone = 0;
uint8_t mAttractMode = 0;
uint8_t mReplayPlayback = 0;
int32_t mAttractToggle = 0;
uint8_t mSaveFromGame = 0;
int32_t mDifficulty = DIFFICULTY_NORMAL;
int32_t mStageClear = 0;
int32_t mPlayFlags = 0;

CMarker* mMarker = nullptr;
int32_t mMarkerX = 0;
int32_t mMarkerY = 0;
int32_t mStartStock = 0;
int32_t mStartBombs = 0;
int32_t mStock = 0;
int32_t mBombs = 0;
int32_t mSpeedLevel = 0;
int32_t mSpeedBoost = 0;
int32_t mMoveBudget = 0;
uint8_t mMoveAssist = 0;
uint8_t mCutting = 0;
// Empty, so RectsIntersect finds no overlap with it.
RECT mCutRect = {};
int32_t mShield = 0;
int32_t mShieldGuardTime = 0;
int32_t mShieldSparkPhase = 0;
int32_t mInvincibleTime = 0;
int32_t mMarkerLarge = 0;
int32_t mChainTime = 0;
int32_t mTimeLimit = 14400;
uint8_t mPauseEnabled = 0;

} // namespace vlt
