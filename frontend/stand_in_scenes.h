// STAND-INS, not the game's screens: the scenes that the play and the title lead to and that are not built
// yet. Each shows its name on the menu backdrop and returns to the title on A or B (the replay saving,
// which the stage pushes, pops back to it).
#pragma once

#include <cstdint>

int ReplaySelectScene(int message);
int ReplaySaveScene(int message);
int EnterRankingScene(int message);
int ScoreAttackScene(int message);
int MissionSelectScene(int message);
int MissionEndingScene(int message);

// The mission index the mission board preselects (-1: none).
void SetMissionSelectIndex(int32_t index);
