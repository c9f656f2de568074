// The scene that holds one stage: it loads the stage, lets the play scenes run over it and chooses where
// the game goes when the play ends.
#pragma once

// The scene function of a stage.
int GameScene(int message);
