// The keyboard codes the game reads (DirectInput key codes: the index into the 256-byte key state).
#pragma once

constexpr int DIK_ESCAPE = 0x01;
constexpr int DIK_RETURN = 0x1C;
constexpr int DIK_Z = 0x2C;
constexpr int DIK_X = 0x2D;
constexpr int DIK_C = 0x2E;
constexpr int DIK_V = 0x2F;
constexpr int DIK_LMENU = 0x38; // left Alt
constexpr int DIK_SPACE = 0x39;
constexpr int DIK_F4 = 0x3E;
constexpr int DIK_NUMPAD8 = 0x48;
constexpr int DIK_NUMPAD4 = 0x4B;
constexpr int DIK_NUMPAD6 = 0x4D;
constexpr int DIK_NUMPAD2 = 0x50;
constexpr int DIK_F11 = 0x57;
constexpr int DIK_RMENU = 0xB8; // right Alt
constexpr int DIK_HOME = 0xC7;
constexpr int DIK_UP = 0xC8;
constexpr int DIK_LEFT = 0xCB;
constexpr int DIK_RIGHT = 0xCD;
constexpr int DIK_DOWN = 0xD0;
