// How the staff roll and the mission ending end: back to the collection that started them, or on to the
// ranking (or, after the missions, to replay saving).
#pragma once

#include "platform/types.h"

// Leaves the ending. From the collection: the flag is cleared, the screen cleared, the scene popped and
// the saved base palette put back at full brightness. Otherwise a jump to ReplaySaveScene in a mission
// game, else to EnterRankingScene.
void LeaveEnding(const PALETTEENTRY* savedBasePalette);
// The quit keys of the endings: true (after CGameFrame::Quit) when they are down. Also takes the F11
// screenshot when FREE SHOT is unlocked.
bool EndingSystemKeys();
