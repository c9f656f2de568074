// The bottom scene of the stack: it makes the game's shared services when the program starts (the trig
// tables and random streams, the system data, the pad, the renderer, the common sprites, the sound manager
// with the common effects) and pushes the program's first scene (the opening logo); when the program closes
// it frees them all and saves "VLT.ini", after every scene above it has been left.
#pragma once

#include "runtime/game_frame.h"

// The common effects, loaded in this order when the root scene is entered (several twice, so their counts
// stand at 2 and a scene that takes and gives one never unloads it) and freed in the order below at the
// close.
inline constexpr int ROOT_SOUND_LOADS[20] = {0,  9, 5, 15, 25, 8,  13, 53, 52, 16,
                                             24, 0, 9, 5,  15, 25, 8,  19, 13, 14};
inline constexpr int ROOT_SOUND_FREES[20] = {16, 24, 0, 9, 5,  15, 25, 8,  19, 13,
                                             14, 0,  9, 5, 15, 25, 8,  13, 53, 52};
// Buttons the joystick reads.
inline constexpr int ROOT_JOYSTICK_BUTTONS = 4;

// The scene the root pushes when it is entered. The program names it before the frame starts; without one
// the root stays the current scene.
void SetRootFirstScene(SceneFunction scene);
SceneFunction GetRootFirstScene();

// Answers SCENE_ENTER and SCENE_LEAVE only.
int RootScene(int message);
