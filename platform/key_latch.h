// Key presses remembered until the next read of the keyboard: the game reads the key state once a frame, so
// a key pressed and released between two reads would otherwise never be seen. A latched key reads as down
// for exactly one read. A key taken by a combination of the window system (Enter in Alt+Enter) is withheld:
// it reads as up, latched or held, until it is released.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

class KeyLatch {
public:
    // A key (DirectInput code) went down.
    void Press(uint8_t code) { m_pressed[code] = true; }
    // A key went down as part of a window-system combination: the game does not see it until it is up.
    void Withhold(uint8_t code) { m_withheld[code] = true; }
    // A key went up.
    void Release(uint8_t code) { m_withheld[code] = false; }
    // Marks every key pressed since the last read as down (0x80) in the state and every withheld key as up,
    // then forgets the presses.
    void Apply(uint8_t state[256]) {
        for (std::size_t i = 0; i < 256; ++i) {
            if (m_pressed[i]) {
                state[i] = 0x80;
            }
            if (m_withheld[i]) {
                state[i] = 0;
            }
        }
        m_pressed.fill(false);
    }
    void Clear() {
        m_pressed.fill(false);
        m_withheld.fill(false);
    }

private:
    std::array<bool, 256> m_pressed{};
    std::array<bool, 256> m_withheld{};
};

} // namespace platform
