/*
 * Turns the pad state into a quit or a screenshot; quitting is tested first and returns, so that
 * frame takes no picture.
 */
#include "runtime/system_keys.h"

#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/snapshot.h"
#include "runtime/system_data.h"

bool HandleSystemKeys(const InputPad& pad) {
    if (pad.IsPressed(PAD_QUIT) || (pad.IsHeld(PAD_ALT) && pad.IsHeld(PAD_F4))) {
        vlt::mFrame->Quit();
        return true;
    }
    if (pad.IsPressed(PAD_F11) && (vlt::mSystemData.mUnlocks & UNLOCK_FREE_SHOT)) {
        SnapShot(nullptr, 0);
    }
    return false;
}
