// The resets that put the play state into shape at a new game, at a stage's entry and after a lost life.
#pragma once

// At every new play: the stock, bombs, speed, shield, chain, score and chip counters start afresh.
void ResetForNewGame();
