// SDL scancodes in the DirectInput key codes the game reads (DIK_LEFT 203, DIK_Z 44, DIK_F11 87...).
#pragma once

#include <cstdint>

namespace platform::sdl {

// The DirectInput key code of an SDL scancode (its USB usage number); 0 when the key has no code.
uint8_t DikFromScancode(int scancode);

// Turns SDL's key state array (count scancodes, non-zero = down) into the 256 DirectInput codes: 0x80 for
// a key that is down, 0 otherwise.
void TranslateKeyState(const uint8_t* sdlState, int count, uint8_t out[256]);

} // namespace platform::sdl
