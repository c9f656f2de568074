// The resets that put the play state into shape: at a new game, at every stage entry, after a lost life.
#pragma once

// Chain time, move budget, shield guard, invincibility, the large marker and the speed boost to 0 (a new
// marker).
void ResetMarkerState();
// What a lost life takes: chip value and level, bombs back to the start count, speed, shield.
void ResetAfterMiss();
// A fresh play: stock, bombs, speed, chain, score, the next extend, chips and the item cycle.
void ResetForNewGame();
// The entry of every stage play: the stage timer, the per-stage counters, the settings of the play, the
// replay recording or playback, the pause menu's items.
void BeginStage();
