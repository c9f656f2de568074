// The game's own start-up: what the frame calls once to set the display, the frame rate, the title, the
// idle function and the first scene.
#pragma once

void ConfigureGame();

// Stand-in first scene until the root scene exists: clears the screen every frame and quits on Home.
int StandInFirstScene(int message);
