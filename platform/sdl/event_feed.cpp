/*
 * Puts made-up window, quit and key events into SDL's queue, where the program's event loop meets
 * them like real ones. Window and key events take their window id from a search for the open
 * window, and each push returns true only when SDL queued the event. Separately, OwnEventCounter
 * watches events as they are added and counts those of user types for as long as it lives.
 */
#include "platform/sdl/event_feed.h"

#include <SDL.h>

namespace platform::sdl {
namespace {

// Window ids are small numbers given out in turn; the open window is the one SDL still knows.
Uint32 OpenWindowId() {
    // SDL gives no window the id 0, so 0 is free to mean that none was found.
    for (Uint32 id = 1; id < 4096; ++id) {
        if (SDL_GetWindowFromID(id)) {
            return id;
        }
    }
    return 0;
}

Uint8 SdlWindowEvent(WindowChange change) {
    switch (change) {
    case WindowChange::Close:
        return SDL_WINDOWEVENT_CLOSE;
    case WindowChange::FocusLost:
        return SDL_WINDOWEVENT_FOCUS_LOST;
    case WindowChange::FocusGained:
        return SDL_WINDOWEVENT_FOCUS_GAINED;
    case WindowChange::Minimized:
        return SDL_WINDOWEVENT_MINIMIZED;
    case WindowChange::Restored:
        return SDL_WINDOWEVENT_RESTORED;
    case WindowChange::Maximized:
        return SDL_WINDOWEVENT_MAXIMIZED;
    case WindowChange::Moved:
        return SDL_WINDOWEVENT_MOVED;
    }
    return SDL_WINDOWEVENT_NONE;
}

bool Push(SDL_Event& e) {
    return SDL_PushEvent(&e) == 1;
}

// The program's own events are those of the types it registered, all from SDL_USEREVENT up.
int SDLCALL CountOwnEvent(void* count, SDL_Event* event) {
    // A watch runs on whichever thread adds the event, hence the atomic count.
    if (event->type >= SDL_USEREVENT) {
        ++*static_cast<std::atomic<int>*>(count);
    }
    return 0;
}

} // namespace

bool PushWindowChange(WindowChange change, bool otherWindow) {
    const Uint32 open = OpenWindowId();
    if (open == 0) {
        return false;
    }
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // With window 1 open, the other id is 1001, so it never equals the open window's.
    e.window.windowID = otherWindow ? open + 1000 : open;
    e.window.event = SdlWindowEvent(change);
    return Push(e);
}

bool OpenWindowShown() {
    SDL_Window* window = SDL_GetWindowFromID(OpenWindowId());
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

bool PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

bool PushKey(const KeyChange& key) {
    SDL_Event e{};
    e.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = OpenWindowId();
    e.key.state = key.down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = key.repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(key.scancode);
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    e.key.keysym.mod = key.alt ? KMOD_LALT : KMOD_NONE;
    return Push(e);
}

OwnEventCounter::OwnEventCounter() {
    SDL_AddEventWatch(CountOwnEvent, &m_count);
}

OwnEventCounter::~OwnEventCounter() {
    // SDL matches both function and pointer; a watch left behind would write to a destroyed count.
    SDL_DelEventWatch(CountOwnEvent, &m_count);
}

} // namespace platform::sdl
