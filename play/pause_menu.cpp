/*
 * Runs the pause menu as a small state machine over the shared vlt variables: closed, choosing,
 * fading after a decision, or showing the snapshot message. BuildPauseItems has to fill the item
 * list before the menu can offer anything, since OpenPauseMenu only resets the state and asks for
 * the picture. From then on UpdatePauseMenu draws, reads the pad and starts the fade, and Act
 * carries out the item under the cursor when the fade ends. Results leave through mGameExit, which
 * is set before the scene is popped.
 */
#include "play/pause_menu.h"

#include <memory>

#include "platform/direct_draw.h"
#include "play/game_state.h"
#include "play/hud.h"
#include "play/menu_text.h"
#include "runtime/fade.h"
#include "runtime/game_frame.h"
#include "runtime/input_pad.h"
#include "runtime/snapshot.h"
#include "runtime/system_data.h"

namespace vlt {
uint8_t mPauseOpen = 0;
int32_t mPauseCursor = 0;
int32_t mPauseFrame = 0;
CFade* mPauseFade = nullptr;
// 0 means no message; from 1 up it counts frames, and the menu takes no input until it is back at
// 0.
int32_t mSnapMessageTime = 0;
// Only the first mPauseItemCount entries count; those after them may hold ids of an earlier list.
int32_t gaPauseItems[PAUSE_ITEMS_MAX] = {};
int32_t mPauseItemCount = 0;
} // namespace vlt

namespace {

constexpr int kSnapMessageFrames = 60;
constexpr uint32_t kDecisionMillis = 500;

void AddItem(int32_t id) {
    if (vlt::mPauseItemCount < PAUSE_ITEMS_MAX) {
        vlt::gaPauseItems[vlt::mPauseItemCount++] = id;
    }
}

// The owner of vlt::mPauseFade.
std::unique_ptr<CFade> g_fade;

// Clears the plain pointer together with its owner, because the menu reads a non-null mPauseFade
// as a running decision.
void DeleteFade() {
    g_fade.reset();
    vlt::mPauseFade = nullptr;
}

// Carries out the chosen item once its decision fade has run out.
void Act(int32_t id) {
    // PAUSE_CONTINUE needs no case, as UpdatePauseMenu closes the menu for it without starting a
    // fade.
    switch (id) {
    case PAUSE_GO_TITLE:
        vlt::mGameExit = GE_TITLE;
        vlt::mFrame->PopScene();
        break;
    case PAUSE_EXIT_GAME:
        vlt::mFrame->Quit();
        break;
    case PAUSE_RETRY_STAGE:
    case PAUSE_RETRY_MISSION:
        vlt::mGameExit = GE_RETRY;
        vlt::mFrame->PopScene();
        break;
    case PAUSE_SELECT_STAGE:
    case PAUSE_SELECT_MISSION:
        vlt::mGameExit = GE_SELECT;
        vlt::mFrame->PopScene();
        break;
    case PAUSE_SELECT_REPLAY:
        vlt::mGameExit = GE_CLEARED;
        vlt::mFrame->PopScene();
        break;
    case PAUSE_SAVE_SCREEN:
        SnapShot(nullptr, 1); // from the captured picture, not from the menu's screen
        // The menu stays open after a snapshot; 1 starts the message on the next update.
        vlt::mSnapMessageTime = 1;
        break;
    default:
        break;
    }
}

} // namespace

const char* PauseItemLabel(int32_t id) {
    switch (id) {
    case PAUSE_CONTINUE:
        return "CONTINUE";
    case PAUSE_GO_TITLE:
        return "GO TITLE";
    case PAUSE_EXIT_GAME:
        return "EXIT GAME";
    case PAUSE_RETRY_STAGE:
        return "RETRY STAGE";
    case PAUSE_SELECT_STAGE:
        return "SELECT STAGE";
    case PAUSE_RETRY_MISSION:
        return "RETRY MISSION";
    case PAUSE_SELECT_MISSION:
        return "SELECT MISSION";
    case PAUSE_SELECT_REPLAY:
        return "SELECT REPLAY";
    case PAUSE_SAVE_SCREEN:
        return "SAVE SCREEN";
    default:
        return nullptr;
    }
}

// The longest list, a score attack with snapshots unlocked, has six entries: CONTINUE, RETRY
// STAGE, SELECT STAGE, SAVE SCREEN, GO TITLE and EXIT GAME. That just fills PAUSE_ITEMS_MAX, and
// AddItem silently drops anything beyond it.
void BuildPauseItems() {
    vlt::mPauseItemCount = 0;
    AddItem(PAUSE_CONTINUE);
    if (vlt::mReplayPlayback || vlt::mGameKind == GK_SCORE_ATTACK || vlt::mGameKind == GK_MISSION) {
        AddItem(PAUSE_RETRY_STAGE);
        // Playback of any kind of game leads back to the replay choice instead of the stage
        // choice.
        AddItem(vlt::mReplayPlayback ? PAUSE_SELECT_REPLAY : PAUSE_SELECT_STAGE);
    }
    if (vlt::mSystemData.mUnlocks & UNLOCK_SNAP_SHOT) {
        AddItem(PAUSE_SAVE_SCREEN);
    }
    AddItem(PAUSE_GO_TITLE);
    AddItem(PAUSE_EXIT_GAME);
    vlt::mPauseCursor = 0;
    vlt::mPauseFrame = 0;
}

void ClosePauseMenu() {
    vlt::mPauseOpen = 0;
    DeleteFade();
}

bool OpenPauseMenu() {
    // While the menu is open this returns false without using the key, so the same press can close
    // the menu in UpdatePauseMenu.
    if (vlt::mPauseOpen || !vlt::mPad->IsPressed(PAD_PAUSE) || vlt::mPauseEnabled != 1) {
        return false;
    }
    vlt::mPauseCursor = 0;
    vlt::mPauseFrame = 0;
    vlt::mSnapMessageTime = 0;
    // A leftover fade would lock the keys and then carry out an item nobody chose in this opening.
    DeleteFade();
    vlt::mPauseOpen = 1;
    m_lpDraw->EnableScreenCapture(true);
    m_lpDraw->RequestScreenCapture();
    return true;
}

void UpdatePauseMenu() {
    m_lpDraw->DrawScreenCapture();
    CMarkerTag tag;
    tag.Draw();

    // Act leaves the counter at 1, so the message shows for the values 2 to 59, which is 58
    // frames. At 60 the counter clears and the menu is drawn again in that same frame with the
    // cursor on the first item.
    if (vlt::mSnapMessageTime > 0) {
        ++vlt::mSnapMessageTime;
        if (vlt::mSnapMessageTime < kSnapMessageFrames) {
            DrawMenuText(320, 240, "SNAP COMPLETED");
            return;
        }
        vlt::mSnapMessageTime = 0;
        vlt::mPauseCursor = 0;
    }

    const int n = vlt::mPauseItemCount;
    // Without items no key is read, and the modulo by n below never divides by zero.
    if (n <= 0) {
        return;
    }
    if (vlt::mPauseCursor < 0 || vlt::mPauseCursor >= n) {
        vlt::mPauseCursor = 0;
    }
    // Rows are 40 apart and start at 240 - 20 * n: four items stand at y 160, 200, 240 and 280.
    // The chosen row is left for last, so it is drawn after its neighbours.
    for (int i = 0; i < n; ++i) {
        if (i != vlt::mPauseCursor) {
            DrawMenuItem(320, 240 - 20 * n + 40 * i, PauseItemLabel(vlt::gaPauseItems[i]), false, false, 0);
        }
    }
    ++vlt::mPauseFrame;
    DrawMenuItem(320, 240 - 20 * n + 40 * vlt::mPauseCursor,
                 PauseItemLabel(vlt::gaPauseItems[vlt::mPauseCursor]), true, vlt::mPauseFade != nullptr,
                 vlt::mPauseFrame);

    // The keys are read only while no fade exists, which keeps the cursor on the decided item
    // until Act uses it. A move made here is drawn in the next frame, but a press of A in the same
    // frame already takes the new row.
    if (!vlt::mPauseFade) {
        if (vlt::mPad->IsPressed(PAD_DOWN)) {
            vlt::mPauseCursor = (vlt::mPauseCursor + 1) % n;
        }
        if (vlt::mPad->IsPressed(PAD_UP)) {
            // Adding n - 1 instead of subtracting 1 keeps the value from going negative: with four
            // items, 0 becomes 3.
            vlt::mPauseCursor = (vlt::mPauseCursor + n - 1) % n;
        }
        const bool a = vlt::mPad->IsPressed(PAD_A) != 0;
        const bool pause = vlt::mPad->IsPressed(PAD_PAUSE) != 0;
        if (!a && !pause) {
            return;
        }
        // The pause key alone resumes from any row; pressed together with A, it gives way to the
        // chosen item.
        if ((pause && !a) || vlt::gaPauseItems[vlt::mPauseCursor] == PAUSE_CONTINUE) {
            m_lpDraw->EnableScreenCapture(false);
            vlt::mPauseOpen = 0;
            return;
        }
        g_fade = std::make_unique<CFade>(kDecisionMillis, 0, 10);
        vlt::mPauseFade = g_fade.get();
        return;
    }
    vlt::mPauseFade->GetValue();
    if (vlt::mPauseFade->IsRunning()) {
        return;
    }
    // The fade goes before the action because SAVE SCREEN returns to this menu; a finished fade
    // left behind would repeat the action instead of reading keys.
    DeleteFade();
    Act(vlt::gaPauseItems[vlt::mPauseCursor]);
}
