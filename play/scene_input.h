// What every screen between the stages does first in a frame: the music stream is fed, the pad read, the
// quit keys tested and, with the FREE SHOT unlock, F11 takes a screenshot.
#pragma once

// False when the program is quitting: the scene draws nothing more this frame.
bool ReadBetweenStagesInput();
