// The texts of the play's menus (the result overlays and the pause menu): centred words in the bitmap font,
// the chosen one swinging in size, blinking once a choice is decided.
#pragma once

#include <cstdint>

constexpr int32_t MENU_ONE = 1 << 16;
// The chosen item's scale once the choice is decided (1.25).
constexpr int32_t MENU_CHOSEN_SCALE = 0x14000;
// A moved cursor restarts the pulse at this frame.
constexpr int32_t MENU_PULSE_RESTART = 38;

// The chosen item's scale at a frame of its menu: 1.25 plus a quarter sine (16.16).
int32_t MenuPulseScale(int32_t frame);

// Draws a text centred at (x, y) whole pixels at the 16.16 scale.
void DrawMenuText(int x, int y, const char* text, int32_t scale = MENU_ONE);

// Draws a menu item at (x, y): not chosen at 1.0; chosen with the pulse; chosen after the decision at 1.25,
// on frames whose number mod 4 is below 2 only.
void DrawMenuItem(int x, int y, const char* text, bool chosen, bool decided, int32_t frame);
