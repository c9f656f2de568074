// Events put on SDL's queue as the window system would send them, so that the backend's handling of them
// can be tried on SDL's dummy video driver, which sends none of its own; and what that window system shows.
#pragma once

#include <atomic>

namespace platform::sdl {

// What the window system may tell about the program's window.
enum class WindowChange { Close, FocusLost, FocusGained, Minimized, Restored, Maximized, Moved };

// For the program's window (the one window SDL has open), or, with otherWindow, for a window it does not
// have. False when SDL did not take the event.
bool PushWindowChange(WindowChange change, bool otherWindow = false);
// Whether the program's window is shown (false when there is none).
bool OpenWindowShown();

// What the close of the whole program (and SIGINT, SIGTERM) becomes.
bool PushQuit();

// A key by its SDL scancode (its USB usage number), with Alt held or not; a repeat is what SDL sends while
// a key is held.
struct KeyChange {
    int scancode = 0;
    bool down = true;
    bool alt = false;
    bool repeat = false;
};
bool PushKey(const KeyChange& key);

// Counts the program's own events (a second copy's request to come forward) as they are put on SDL's queue,
// on whatever thread, while the counter lives.
class OwnEventCounter {
public:
    OwnEventCounter();
    ~OwnEventCounter();
    OwnEventCounter(const OwnEventCounter&) = delete;
    OwnEventCounter& operator=(const OwnEventCounter&) = delete;

    int Count() const { return m_count.load(); }

private:
    std::atomic<int> m_count{0};
};

} // namespace platform::sdl
