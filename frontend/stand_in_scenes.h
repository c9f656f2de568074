// STAND-INS for the front-end screens that are not built yet, so the title, the stages and the route can
// reach them and come back. Each shows its name over the menu backdrop and goes back to the title on A or
// B.
#pragma once

#include <cstdint>
#include <memory>

class MenuScreen;

int MissionSelectScene(int message); // the mission board
int ScoreAttackScene(int message);   // the score attack stage list
int ConfigScene(int message);        // the configuration

// The mission index the mission board preselects when it opens (-1: none).
void SetMissionSelectIndex(int32_t index);
// The score attack stage list as a menu screen (EMM_SCORE_ATTACK): names itself and goes back to the title.
std::unique_ptr<MenuScreen> NewScoreAttackScreen();
