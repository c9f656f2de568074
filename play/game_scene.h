// The scene that holds one stage: it loads the stage, lets the play scenes run over it and chooses where
// the game goes when the play ends.
#pragma once

// The scene function of a stage.
int GameScene(int message);

// The gaBossUnit row the stage holds loaded, or -1 when none is (leaving the scene releases it).
int GameSceneLoadedUnit();
