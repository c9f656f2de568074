// The menus' key repeat: a held direction acts when it is pressed, again 20 frames later and then every
// 11 frames.
#pragma once

class CKeyRepeat {
public:
    // One frame with the button held; pressed: it went down this frame. True when the move happens.
    bool Held(bool pressed) {
        if (pressed) {
            m_counter = kFirstDelay;
            return true;
        }
        if (m_counter == 0) {
            m_counter = kRepeat;
            return true;
        }
        if (m_counter > 0) {
            --m_counter;
        }
        return m_counter == kRepeat;
    }
    // A frame with neither button held.
    void Released() { m_counter = 0; }
    void Reset() { m_counter = 0; }

private:
    static constexpr int kFirstDelay = 30;
    static constexpr int kRepeat = 10;
    int m_counter = 0;
};
