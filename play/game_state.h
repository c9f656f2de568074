// The state of the game that every scene of play shares: which stage is played and how, how its play ended,
// and the marker's standing (stock, bombs, speed, shield). Scores live in score.h, the field in field_map.h.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "runtime/game_frame.h"

class CMarker;

enum GameKind : int32_t {
    GK_NORMAL = 0,       // the arcade route
    GK_SCORE_ATTACK = 1, // one stage for score
    GK_MISSION = 2,
    GK_ATTRACT = 3,
    GK_BROWSE = 4,
};

// How a stage play ended (vlt::mGameExit).
enum : int32_t {
    GE_PLAYING = -1,
    GE_CLEARED = 0,
    GE_TIME_OVER = 1,
    GE_CONTINUE = 2,
    GE_GAME_OVER = 3,
    GE_TITLE = 4,
    GE_RETRY = 5,
    GE_SELECT = 6,
    GE_MISSION_RETRY = 7,
};

// Bits of vlt::mPlayFlags.
enum : int32_t {
    PF_HITTABLE = 1,  // the marker can be hit
    PF_PICKUPS = 2,   // pickups can be taken
    PF_PRESENT = 4,   // the marker is on the field
    PF_CONTROL1 = 8,  // marker control
    PF_CONTROL2 = 16, // marker control
    PF_PLAYING = 31,
};

enum : int32_t { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };

namespace vlt {

// The stage and the kind of game.
extern int32_t mStageId;           // 0..64; -1 when none
extern int32_t mGameKind;          // a GameKind
extern int32_t mGameExit;          // a GE_* result; GE_PLAYING while the stage runs
extern SceneFunction mReturnScene; // where a normal stage goes when it does not continue to its EX half
extern uint8_t mLastStageDone;     // 1 when the stage just cleared has no following stage
extern uint8_t mAttractMode;       // the title's attract demo is playing
extern uint8_t mReplayPlayback;    // a replay is being played back
extern int32_t mAttractToggle;     // flips between 0 and 1 each time an attract play ends
extern uint8_t mSaveFromGame;      // the player asked on a result overlay to save the replay
extern int32_t mDifficulty;        // DIFFICULTY_*
extern int32_t mStageClear;        // set once the stage is cleared
extern int32_t mPlayFlags;         // PF_* bits

// The marker's standing in the play.
extern CMarker* mMarker; // the current marker, owned by the play scene
extern int32_t mMarkerX; // whole pixels 0..639
extern int32_t mMarkerY; // whole pixels 0..479
extern int32_t mStartStock;
extern int32_t mStartBombs;
extern int32_t mStock;
extern int32_t mBombs;
extern int32_t mSpeedLevel; // 0..7
extern int32_t mSpeedBoost; // non-zero: the level counts 3 higher, at most 7
extern int32_t mMoveBudget; // 16.16 pixels carried from frame to frame
extern uint8_t mMoveAssist; // slide along slanted edges
extern uint8_t mCutting;    // 1 while the marker stands on the open line
extern RECT mCutRect;       // bounding rectangle of the open line, right/bottom exclusive
extern int32_t mShield;
extern int32_t mShieldGuardTime;
extern int32_t mShieldSparkPhase;
extern int32_t mInvincibleTime;
extern int32_t mMarkerLarge;
extern int32_t mChainTime;
extern int32_t mTimeLimit;    // frames of the stage timer at its start
extern uint8_t mPauseEnabled; // the pause key opens the menu only while this is 1

} // namespace vlt
