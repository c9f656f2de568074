// The pause menu: the pause key freezes the play on a captured picture of its last frame and offers the
// actions of this kind of play. It is no task: the play scene asks it every frame, and while it is open
// nothing else of the play runs and nothing is recorded.
#pragma once

#include <cstdint>

class CFade;

// Item ids of the menu.
enum : int32_t {
    PAUSE_CONTINUE = 1,
    PAUSE_GO_TITLE = 2,
    PAUSE_EXIT_GAME = 3,
    PAUSE_RETRY_STAGE = 4,
    PAUSE_SELECT_STAGE = 5,
    PAUSE_RETRY_MISSION = 6,
    PAUSE_SELECT_MISSION = 7,
    PAUSE_SELECT_REPLAY = 8,
    PAUSE_SAVE_SCREEN = 9,
};
constexpr int PAUSE_ITEMS_MAX = 6;

namespace vlt {
extern uint8_t mPauseOpen;
extern int32_t mPauseCursor;
extern int32_t mPauseFrame;
extern CFade* mPauseFade; // the decision fade; null when no decision runs
extern int32_t mSnapMessageTime;
extern int32_t gaPauseItems[PAUSE_ITEMS_MAX];
extern int32_t mPauseItemCount;
} // namespace vlt

// The label of an item id ("CONTINUE", ...); null for an unknown id.
const char* PauseItemLabel(int32_t id);

// Builds this stage's item list from the kind of play and the unlocks; cursor and pulse to 0.
void BuildPauseItems();
// Closes the menu and deletes a leftover decision fade (a new stage, the game scene's leave).
void ClosePauseMenu();

// Opens the menu on a new press of the pause key while the pause is enabled; true when it opened now.
bool OpenPauseMenu();
// One frame of the open menu.
void UpdatePauseMenu();
