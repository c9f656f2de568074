// STAND-INS for the front-end screens that are not built yet, so the title, the stages and the route can
// reach them and come back. Each shows its name over the menu backdrop and goes back to the title on A or
// B; the instructions go straight on to the stage they lead into.
#pragma once

int InstScene(int message);          // the instructions demo, then the stage
int CollectionScene(int message);    // the collection
int TrueEndingScene(int message);    // the route's true ending
int BadEndingScene(int message);     // the route's other ending
int MissionEndingScene(int message); // the ending after the missions
int StaffRollScene(int message);     // the staff roll
