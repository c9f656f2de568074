/*
 * Feeds made-up pad input to the SDL backend and checks the connection flag, button bits and axis
 * values it reports. The fixture opens the joystick before a device exists; each test then
 * attaches a VirtualPad, changes its inputs and takes a new snapshot through Read. The backend
 * must notice by itself that a device has come or gone, since no test opens the joystick a second
 * time.
 */
#include <gtest/gtest.h>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/virtual_pad.h"

namespace {

using platform::JoystickState;
using platform::sdl::VirtualPad;
using Button = VirtualPad::Button;

// The joystick path of the SDL backend, on SDL's virtual devices.
class GamePad : public testing::Test {
protected:
    void SetUp() override {
        backend = platform::CreateSdlBackend();
        ASSERT_TRUE(backend);
        ASSERT_TRUE(backend->OpenJoystick()); // with no device yet: one may be plugged in later
    }
    JoystickState Read() {
        JoystickState s;
        backend->ReadJoystick(s);
        return s;
    }

    std::unique_ptr<platform::Backend> backend;
};

TEST_F(GamePad, ControllerButtonsComeInTheGamesOrder) {
    EXPECT_FALSE(Read().connected);
    VirtualPad pad(VirtualPad::Kind::Controller);
    ASSERT_TRUE(pad.Attached());
    ASSERT_TRUE(Read().connected);

    struct Case {
        Button button;
        uint32_t bits; // button 1 = bit 0
    };
    // Start and Y both give bit 3, so the mapping is not one to one. The d-pad gives 0 because it
    // reports through the axes.
    const Case cases[] = {
        {Button::A, 1u << 0}, {Button::B, 1u << 1}, {Button::X, 1u << 2},  {Button::Start, 1u << 3},
        {Button::Y, 1u << 3}, {Button::DpadUp, 0},  {Button::DpadLeft, 0},
    };
    for (const Case& c : cases) {
        pad.SetButton(c.button, true);
        EXPECT_EQ(Read().buttons, c.bits) << static_cast<int>(c.button);
        // Released before the next case, or the bits would add up: with A still down, B would read
        // 3 instead of 2.
        pad.SetButton(c.button, false);
        EXPECT_EQ(Read().buttons, 0u);
    }
}

TEST_F(GamePad, StickAndDpadMakeTheDirections) {
    VirtualPad pad(VirtualPad::Kind::Controller);
    ASSERT_TRUE(pad.Attached());
    pad.SetAxis(0, -20000);
    pad.SetAxis(1, 25000);
    JoystickState s = Read();
    EXPECT_EQ(s.axisX, -20000);
    EXPECT_EQ(s.axisY, 25000);

    // The d-pad is a full push and wins over the stick.
    pad.SetButton(Button::DpadRight, true);
    pad.SetButton(Button::DpadUp, true);
    s = Read();
    EXPECT_EQ(s.axisX, 32767);
    EXPECT_EQ(s.axisY, -32768);
    // Opposite d-pad directions cancel: the stick decides again.
    pad.SetButton(Button::DpadLeft, true);
    // Right is still down from above, so left and right are held together and axis 0 shows through
    // with its -20000.
    EXPECT_EQ(Read().axisX, -20000);
}

TEST_F(GamePad, PlainJoystickUsesAxesHatAndButtons) {
    VirtualPad pad(VirtualPad::Kind::Joystick);
    ASSERT_TRUE(pad.Attached());
    pad.SetAxis(0, 12345);
    pad.SetButton(0, true);
    pad.SetButton(7, true);
    JoystickState s = Read();
    ASSERT_TRUE(s.connected);
    EXPECT_EQ(s.axisX, 12345);
    EXPECT_EQ(s.buttons, (1u << 0) | (1u << 7));
    pad.SetHat(VirtualPad::kHatLeft | VirtualPad::kHatDown);
    s = Read();
    EXPECT_EQ(s.axisX, -32768);
    EXPECT_EQ(s.axisY, 32767);
}

TEST_F(GamePad, DevicesMayComeAndGo) {
    {
        VirtualPad first(VirtualPad::Kind::Controller);
        ASSERT_TRUE(first.Attached());
        first.SetButton(Button::A, true);
        EXPECT_EQ(Read().buttons, 1u);
        // A is still held when the device goes; its bit must not linger in the next reading.
        first.Detach();
        const JoystickState gone = Read();
        EXPECT_FALSE(gone.connected);
        EXPECT_EQ(gone.buttons, 0u);
    }
    VirtualPad second(VirtualPad::Kind::Controller);
    ASSERT_TRUE(second.Attached());
    second.SetButton(Button::B, true);
    const JoystickState back = Read();
    EXPECT_TRUE(back.connected);
    EXPECT_EQ(back.buttons, 2u);

    // The second pad stays attached, so the lost connection can only come from the close.
    backend->CloseJoystick();
    EXPECT_FALSE(Read().connected);
}

} // namespace
