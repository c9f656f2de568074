// The title screen, which the opening logo leads to and every front-end screen returns to.
#pragma once

// The scene function of the title screen.
int TitleScene(int message);
