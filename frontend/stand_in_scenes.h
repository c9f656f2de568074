// STAND-IN for the front-end screen that is not built yet, so the title and the route can reach it: the
// instructions go straight on to the stage they lead into.
#pragma once

int InstScene(int message); // the instructions demo, then the stage
