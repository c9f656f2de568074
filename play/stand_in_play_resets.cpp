// STAND-IN, not the game's resets: until the play overlays are built, a new game resets the marker's
// standing only; the score and chip counters join when they exist.
#include "play/game_state.h"
#include "play/play_resets.h"

void ResetForNewGame() {
    vlt::mBombs = vlt::mStartBombs;
    vlt::mStock = vlt::mStartStock - 1;
    vlt::mSpeedLevel = 0;
    vlt::mMoveBudget = 0;
    vlt::mShield = 0;
    vlt::mShieldGuardTime = 0;
    vlt::mInvincibleTime = 0;
    vlt::mMarkerLarge = 0;
    vlt::mSpeedBoost = 0;
}
