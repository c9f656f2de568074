#include "runtime/input_pad.h"

#include <cstring>

#include "platform/input_device.h"
#include "runtime/dik.h"

namespace vlt {
InputPad* mPad = nullptr;
uint32_t mCredit = 0;
} // namespace vlt

namespace {

// Joystick codes index the joystick's state bytes: 0 up, 1 down, 2 left, 3 right, 4 + i button i + 1.
constexpr int32_t kNone = InputPad::kNoKey;
constexpr int32_t kKeyTable[InputPad::kButtons][3] = {
    {DIK_LEFT, DIK_NUMPAD4, 2},    // PAD_LEFT
    {DIK_RIGHT, DIK_NUMPAD6, 3},   // PAD_RIGHT
    {DIK_UP, DIK_NUMPAD8, 0},      // PAD_UP
    {DIK_DOWN, DIK_NUMPAD2, 1},    // PAD_DOWN
    {DIK_Z, DIK_SPACE, 4},         // PAD_A
    {DIK_X, DIK_RETURN, 5},        // PAD_B
    {DIK_C, kNone, 6},             // PAD_C
    {DIK_V, kNone, kNone},         // PAD_D
    {DIK_Z, DIK_SPACE, 4},         // PAD_A2
    {DIK_X, DIK_RETURN, 5},        // PAD_B2
    {DIK_C, kNone, 6},             // PAD_C2
    {DIK_ESCAPE, kNone, 7},        // PAD_PAUSE
    {DIK_F11, kNone, kNone},       // PAD_F11
    {DIK_LMENU, DIK_RMENU, kNone}, // PAD_ALT
    {DIK_F4, kNone, kNone},        // PAD_F4
    {DIK_HOME, kNone, 11},         // PAD_QUIT: joystick button 8, never read (four buttons are)
};

// Polls a device and copies its state; a missing device reads as nothing pressed.
template <class Device> void ReadState(Device* device, uint8_t (&state)[256]) {
    if (device) {
        device->Input();
        std::memcpy(state, device->GetState(), sizeof state);
    } else {
        std::memset(state, 0, sizeof state);
    }
}

} // namespace

InputPad::InputPad() : mDirTable{0, -1, +1, 0} {
    std::memcpy(mKeys, kKeyTable, sizeof mKeys);
}

void InputPad::Update() {
    uint8_t keys[256];
    uint8_t joy[256];
    ReadState(m_lpKeyInput, keys);
    ReadState(m_lpJoyStick, joy);
    mPrevious = mHeld;
    // The code 255 stands for "no key" and must never read as pressed.
    keys[255] = 0;
    joy[255] = 0;
    uint16_t held = 0;
    for (int b = 0; b < kButtons; ++b) {
        if ((keys[mKeys[b][0]] | keys[mKeys[b][1]] | joy[mKeys[b][2]]) & 0x80) {
            held = static_cast<uint16_t>(held | (1u << b));
        }
    }
    mHeld = held;
    mPressed = static_cast<uint16_t>(mHeld & ~mPrevious);
}

void InputPad::SetLowByte(int b) {
    mHeld = static_cast<uint16_t>((mHeld & 0xFF00) | (b & 0xFF));
    mPressed = static_cast<uint16_t>(mHeld & ~mPrevious);
}

void CreditKeyHook() {
    if (vlt::mPad && vlt::mPad->IsPressed(PAD_F11)) {
        ++vlt::mCredit;
    }
}
