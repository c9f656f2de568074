/*
 * Puts a pretend device on SDL's joystick layer and feeds it button, axis and hat states. The
 * constructor keeps its handle only when every step has succeeded, so a null handle means no
 * device and turns the setters and Detach into no-ops. Teardown closes the joystick, detaches the
 * device and then drops the subsystem reference.
 */
#include "platform/sdl/virtual_pad.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_subsystem.h"

namespace platform::sdl {

struct VirtualPad::Handle {
    SdlSubsystem joysticks{SDL_INIT_JOYSTICK};
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr; // our own reference, through which the state is set
};

namespace {
// The current device index of a joystick instance, or -1.
int DeviceIndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            return i;
        }
    }
    return -1;
}
} // namespace

VirtualPad::VirtualPad(Kind kind) {
    auto handle = std::make_unique<Handle>();
    if (!handle->joysticks) {
        return;
    }
    const int index = kind == Kind::Controller
                          ? SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                      SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0)
                          : SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    if (index < 0) {
        return;
    }
    // Device indices shift as devices come and go, so the instance id is kept and Detach looks the
    // index up afresh.
    handle->id = SDL_JoystickGetDeviceInstanceID(index);
    handle->joystick = SDL_JoystickOpen(index);
    // A device that cannot be opened is detached here, since without a handle Detach would not
    // remove it later.
    if (!handle->joystick) {
        SDL_JoystickDetachVirtual(index);
        return;
    }
    m_handle = std::move(handle);
}

VirtualPad::~VirtualPad() {
    Detach();
}

void VirtualPad::Detach() {
    if (!m_handle) {
        return;
    }
    SDL_JoystickClose(m_handle->joystick);
    if (const int index = DeviceIndexOf(m_handle->id); index >= 0) {
        SDL_JoystickDetachVirtual(index);
    }
    m_handle.reset();
}

void VirtualPad::SetButton(int index, bool down) {
    if (m_handle) {
        SDL_JoystickSetVirtualButton(m_handle->joystick, index, down ? SDL_PRESSED : SDL_RELEASED);
    }
}

// Clamps before narrowing: 40000 becomes 32767, where the bare cast would wrap it to -25536.
void VirtualPad::SetAxis(int axis, int value) {
    if (m_handle) {
        SDL_JoystickSetVirtualAxis(m_handle->joystick, axis,
                                   static_cast<Sint16>(std::clamp(value, -32768, 32767)));
    }
}

void VirtualPad::SetHat(uint8_t bits) {
    if (m_handle) {
        SDL_JoystickSetVirtualHat(m_handle->joystick, 0, bits);
    }
}

} // namespace platform::sdl
