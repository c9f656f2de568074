/*
 * Turns what the backend reports into byte arrays the game can read between Input calls. Both
 * devices follow the same path: Initialize opens, Input refreshes the whole array, Terminate
 * closes and clears it. A device that is not open reads as nothing pressed.
 */
#include "platform/input_device.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/error_log.h"

DirectInput* m_lpKeyInput = nullptr;
CJoyStick* m_lpJoyStick = nullptr;

int DirectInput::Initialize() {
    platform::Backend* b = platform::GetBackend();
    if (!b || !b->OpenKeyboard()) {
        CErrorLog::Out("DirectInput::Initialize キーボードを開けない");
        return -1;
    }
    m_open = true;
    return 0;
}

void DirectInput::Terminate() {
    if (m_open) {
        if (platform::Backend* b = platform::GetBackend()) {
            b->CloseKeyboard();
        }
    }
    m_open = false;
    std::memset(m_state, 0, sizeof m_state);
}

void DirectInput::Input() {
    platform::Backend* b = platform::GetBackend();
    if (!m_open || !b) {
        std::memset(m_state, 0, sizeof m_state);
        return;
    }
    b->ReadKeyboard(m_state);
}

int CJoyStick::Initialize() {
    platform::Backend* b = platform::GetBackend();
    if (!b || !b->OpenJoystick()) {
        return -1;
    }
    m_open = true;
    return 0;
}

void CJoyStick::Terminate() {
    if (m_open) {
        if (platform::Backend* b = platform::GetBackend()) {
            b->CloseJoystick();
        }
    }
    m_open = false;
    std::memset(m_state, 0, sizeof m_state);
}

void CJoyStick::Input() {
    // Cleared first, so an unplugged stick or a lowered button count leaves no direction or button
    // held.
    std::memset(m_state, 0, sizeof m_state);
    platform::Backend* b = platform::GetBackend();
    if (!m_open || !b) {
        return;
    }
    platform::JoystickState js;
    b->ReadJoystick(js);
    if (!js.connected) {
        return;
    }
    // This is 10922 in whole numbers; an axis at exactly that value still counts as centred.
    constexpr int kThreshold = 32768 / 3;
    m_state[0] = js.axisY < -kThreshold ? 0x80 : 0;
    m_state[1] = js.axisY > kThreshold ? 0x80 : 0;
    m_state[2] = js.axisX < -kThreshold ? 0x80 : 0;
    m_state[3] = js.axisX > kThreshold ? 0x80 : 0;
    // The limit of 32 keeps the shift within the button bits, whatever SetButtonMax was given.
    for (int i = 0; i < m_buttonMax && i < 32; ++i) {
        m_state[4 + i] = (js.buttons >> i) & 1 ? 0x80 : 0;
    }
}
