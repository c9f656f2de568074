// The game's own start-up: what the frame calls once to set the display, the frame rate, the title, the
// idle function and the first scene (the root scene).
#pragma once

void ConfigureGame();
