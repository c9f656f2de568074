/*
 * Feeds the music before reading the pad, so the stream is served even in the frame that quits,
 * and reports a quit before the screenshot key is tested.
 */
#include "play/scene_input.h"

#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/snapshot.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"

bool ReadBetweenStagesInput() {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->UpdateMusic();
    }
    InputPad& pad = *vlt::mPad;
    pad.Update();
    if (pad.IsPressed(PAD_QUIT) || (pad.IsHeld(PAD_ALT) && pad.IsHeld(PAD_F4))) {
        vlt::mFrame->Quit();
        return false;
    }
    if (pad.IsPressed(PAD_F11) && (vlt::mSystemData.mUnlocks & UNLOCK_FREE_SHOT)) {
        SnapShot(nullptr, 0);
    }
    return true;
}
