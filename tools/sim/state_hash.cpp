#include "tools/sim/state_hash.h"

#include "play/boss_wander.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/replay.h"
#include "play/score.h"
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
    h.AddBytes(vlt::mScore.mDigit, sizeof(vlt::mScore.mDigit));
    return h.Value();
}

} // namespace sim
