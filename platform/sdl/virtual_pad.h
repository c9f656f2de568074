// A virtual device on SDL's joystick layer, so the joystick path can be exercised without hardware: a game
// controller with SDL's standard layout, or a plain joystick with two axes, eight buttons and a hat.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::sdl {

class VirtualPad {
public:
    enum class Kind { Controller, Joystick };
    // Controller buttons, in SDL's standard controller order.
    enum class Button {
        A,
        B,
        X,
        Y,
        Back,
        Guide,
        Start,
        LeftStick,
        RightStick,
        LeftShoulder,
        RightShoulder,
        DpadUp,
        DpadDown,
        DpadLeft,
        DpadRight
    };
    // Hat bits of the plain joystick.
    static constexpr uint8_t kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8;

    explicit VirtualPad(Kind kind);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Attached() const { return m_handle != nullptr; }
    // Plugs the device out (the destructor does it too).
    void Detach();

    void SetButton(Button button, bool down) { SetButton(static_cast<int>(button), down); }
    void SetButton(int index, bool down);
    // Axis 0 is x, 1 is y (-32768 .. 32767).
    void SetAxis(int axis, int value);
    void SetHat(uint8_t bits);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace platform::sdl
