/*
 * Gives the endings their shared exit and system keys: one function picks the next scene from the
 * collection flag and the game kind, the other polls the pad for quitting and the screenshot.
 */
#include "frontend/ending_leave.h"

#include <algorithm>

#include "frontend/ending_scenes.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "platform/direct_draw.h"
#include "play/game_state.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/palette.h"
#include "runtime/snapshot.h"
#include "runtime/system_data.h"

void LeaveEnding(const PALETTEENTRY* savedBasePalette) {
    if (vlt::mEndingFromCollection) {
        vlt::mEndingFromCollection = 0;
        // The copy outlives the scene, which frees its own when the pop leaves it.
        PALETTEENTRY saved[256];
        if (savedBasePalette) {
            std::copy_n(savedBasePalette, 256, saved);
        } else {
            // Without a saved palette the current base palette is kept across the pop instead, so
            // the copy below has defined contents either way.
            std::copy_n(vlt::gaBasePalette, 256, saved);
        }
        m_lpDraw->Clear();
        vlt::mFrame->PopScene();
        std::copy_n(saved, 256, vlt::gaBasePalette);
        SetPaletteBrightness(256, 0, 256);
        m_lpDraw->SetPalette(vlt::gaPalette);
        return;
    }
    vlt::mFrame->JumpScene(vlt::mGameKind == GK_MISSION ? ReplaySaveScene : EnterRankingScene);
}

bool EndingSystemKeys() {
    InputPad& pad = *vlt::mPad;
    // Alt and F4 are tested as held, so the order in which they go down does not matter. Quitting
    // returns before the screenshot test.
    if (pad.IsPressed(PAD_QUIT) || (pad.IsHeld(PAD_ALT) && pad.IsHeld(PAD_F4))) {
        vlt::mFrame->Quit();
        return true;
    }
    if (pad.IsPressed(PAD_F11) && (vlt::mSystemData.mUnlocks & UNLOCK_FREE_SHOT)) {
        SnapShot(nullptr, 0);
    }
    return false;
}
