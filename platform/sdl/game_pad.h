// The first joystick: a game controller through SDL's controller mapping when SDL knows the device (left
// stick and d-pad as the directions, A, B, X, Start or Y as buttons 1 to 4), any other joystick through its
// raw axes, hat and buttons. Devices may come and go while the game runs.
#pragma once

#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_subsystem.h"

namespace platform::sdl {

class GamePad {
public:
    GamePad();
    ~GamePad();
    GamePad(const GamePad&) = delete;
    GamePad& operator=(const GamePad&) = delete;

    bool Started() const { return static_cast<bool>(m_subsystem); }
    // A device was added or removed (SDL's device events): look again on the next read.
    void DevicesChanged() { m_rescan = true; }
    // The state of the device in use (events must have been pumped); picks up a newly attached device.
    void Read(JoystickState& state);

private:
    void Close();
    void OpenFirst();

    SdlSubsystem m_subsystem;
    SDL_GameController* m_controller = nullptr;
    SDL_Joystick* m_joystick = nullptr;
    bool m_rescan = true;
};

} // namespace platform::sdl
