// Key presses remembered until the next read of the keyboard: the game reads the key state once a frame, so
// a key pressed and released between two reads would otherwise never be seen. A latched key reads as down
// for exactly one read.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class KeyLatch {
public:
    // A key (DirectInput code) went down.
    void Press(uint8_t code) { m_pressed[code] = true; }
    // Marks every key pressed since the last read as down (0x80) in the state, then forgets them.
    void Apply(uint8_t state[256]) {
        for (int i = 0; i < 256; ++i) {
            if (m_pressed[static_cast<size_t>(i)]) {
                state[i] = 0x80;
            }
        }
        Clear();
    }
    void Clear() { m_pressed.fill(false); }

private:
    std::array<bool, 256> m_pressed{};
};

} // namespace platform
