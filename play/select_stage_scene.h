// The choice of the next stage between stages.
#pragma once

// The scene function of the stage selection.
int SelectStageScene(int message);
