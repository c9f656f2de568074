#include "tools/sim/state_hash.h"

#include "play/game_state.h"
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
    return h.Value();
}

} // namespace sim
