// The keyboard and joystick state objects: each polls its device once per Input call and offers a
// 256-byte state array (0x80 for a key or direction that is down).
#pragma once

#include <cstdint>

class DirectInput {
public:
    // Device interface: 0 on success. A keyboard that failed to start reads as all keys up.
    int Initialize();
    void Terminate();
    bool IsOpen() const { return m_open; }
    void Input();
    const uint8_t* GetState() const { return m_state; }

private:
    bool m_open = false;
    uint8_t m_state[256]{};
};

class CJoyStick {
public:
    int Initialize();
    void Terminate();
    bool IsOpen() const { return m_open; }
    // How many buttons are read (4 in this game); codes 4 .. 4 + count - 1 are the buttons.
    void SetButtonMax(int count) { m_buttonMax = count; }
    int GetButtonMax() const { return m_buttonMax; }
    // State bytes: 0 up, 1 down, 2 left, 3 right (beyond a third of the stick's range), 4 + i button i + 1.
    void Input();
    const uint8_t* GetState() const { return m_state; }

private:
    bool m_open = false;
    int m_buttonMax = 4;
    uint8_t m_state[256]{};
};

// The devices the frame publishes.
extern DirectInput* m_lpKeyInput;
extern CJoyStick* m_lpJoyStick;
