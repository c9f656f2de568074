/*
 * Reads one device into a JoystickState, holding it open either as a controller or as a plain
 * joystick, never both. Each Read first drops a device that has been detached, then looks for
 * another if m_rescan is set, then reads the one it has. The flag starts set and is set again by a
 * detachment or DevicesChanged, so the device list is not searched on every read while nothing is
 * plugged in.
 */
#include "platform/sdl/game_pad.h"

#include <algorithm>

namespace platform::sdl {
namespace {

// Controller buttons in the game's button order: button 1 decides, 2 cancels, 3 is the third action, 4
// pauses; the rest follow for whoever reads more.
struct ButtonBit {
    SDL_GameControllerButton button;
    // Counted from 0: bit 0 is the game's button 1.
    int bit;
};
// Start and Y share bit 3, so either of them, or both, gives button 4.
constexpr ButtonBit kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, 0},
    {SDL_CONTROLLER_BUTTON_B, 1},
    {SDL_CONTROLLER_BUTTON_X, 2},
    {SDL_CONTROLLER_BUTTON_START, 3},
    {SDL_CONTROLLER_BUTTON_Y, 3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
    {SDL_CONTROLLER_BUTTON_BACK, 6},
    {SDL_CONTROLLER_BUTTON_GUIDE, 7},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 8},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 9},
};

constexpr int kFull = 32767;

// A pressed d-pad or hat direction is a full deflection; otherwise the stick decides.
int Direction(bool negative, bool positive, int stick) {
    // Opposite directions held together cancel out and leave the stick in charge, as when neither
    // is held. Left alone gives -32767 - 1 = -32768, the lowest value of an SDL axis.
    if (negative != positive) {
        return negative ? -kFull - 1 : kFull;
    }
    return stick;
}

} // namespace

// SDL starts its joystick part along with the controller part, so plain joysticks work too.
GamePad::GamePad() : m_subsystem(SDL_INIT_GAMECONTROLLER) {}

// The body runs before m_subsystem is destroyed, so the device is closed while SDL's joystick part
// is still up.
GamePad::~GamePad() {
    Close();
}

void GamePad::Close() {
    if (m_controller) {
        SDL_GameControllerClose(m_controller);
        m_controller = nullptr;
    }
    if (m_joystick) {
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
    }
}

// Goes by SDL's device order. A controller that fails to open is tried as a plain joystick before
// the next index; if nothing opens, both pointers stay null.
void GamePad::OpenFirst() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && !m_controller && !m_joystick; ++i) {
        if (SDL_IsGameController(i)) {
            m_controller = SDL_GameControllerOpen(i);
        }
        if (!m_controller) {
            m_joystick = SDL_JoystickOpen(i);
        }
    }
}

void GamePad::Read(JoystickState& state) {
    // Cleared first, so every path without a device reports disconnected, centred and no buttons.
    state = JoystickState{};
    if (!m_subsystem) {
        return;
    }
    if ((m_controller && !SDL_GameControllerGetAttached(m_controller)) ||
        (m_joystick && !SDL_JoystickGetAttached(m_joystick))) {
        Close();
        m_rescan = true;
    }
    // The flag is cleared before the search, so a fruitless one is not repeated until devices
    // change. A change noted while a device is in use stays pending until that device is gone.
    if (!m_controller && !m_joystick && m_rescan) {
        m_rescan = false;
        OpenFirst();
    }
    if (m_controller) {
        auto button = [this](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(m_controller, b) != 0;
        };
        state.connected = true;
        state.axisX =
            Direction(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                      SDL_GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_LEFTX));
        // SDL's vertical axis grows downwards, so up is the negative direction.
        state.axisY =
            Direction(button(SDL_CONTROLLER_BUTTON_DPAD_UP), button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                      SDL_GameControllerGetAxis(m_controller, SDL_CONTROLLER_AXIS_LEFTY));
        for (const ButtonBit& b : kControllerButtons) {
            if (button(b.button)) {
                state.buttons |= 1u << b.bit;
            }
        }
    } else if (m_joystick) {
        state.connected = true;
        // A device without a hat reads as a centred one. A diagonal has two bits set, so it moves
        // both axes.
        const Uint8 hat = SDL_JoystickNumHats(m_joystick) > 0 ? SDL_JoystickGetHat(m_joystick, 0) : 0;
        const int axes = SDL_JoystickNumAxes(m_joystick);
        state.axisX = Direction(hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT,
                                axes > 0 ? SDL_JoystickGetAxis(m_joystick, 0) : 0);
        state.axisY = Direction(hat & SDL_HAT_UP, hat & SDL_HAT_DOWN,
                                axes > 1 ? SDL_JoystickGetAxis(m_joystick, 1) : 0);
        // The mask has 32 bits, and a shift by 32 or more would be undefined; further buttons are
        // ignored.
        const int buttons = std::min(SDL_JoystickNumButtons(m_joystick), 32);
        for (int i = 0; i < buttons; ++i) {
            if (SDL_JoystickGetButton(m_joystick, i)) {
                state.buttons |= 1u << i;
            }
        }
    }
}

} // namespace platform::sdl
