#include "runtime/input_pad.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/input_device.h"
#include "runtime/dik.h"

namespace {

// A pad reading the headless keyboard and joystick through the frame's device pointers.
class InputPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend.failJoystick = false;
        platform::SetBackend(&backend);
        ASSERT_EQ(keyboard.Initialize(), 0);
        ASSERT_EQ(joystick.Initialize(), 0);
        joystick.SetButtonMax(4);
        m_lpKeyInput = &keyboard;
        m_lpJoyStick = &joystick;
    }
    void TearDown() override {
        m_lpKeyInput = nullptr;
        m_lpJoyStick = nullptr;
        joystick.Terminate();
        keyboard.Terminate();
        platform::SetBackend(nullptr);
        vlt::mPad = nullptr;
    }
    void Release() {
        backend.ClearKeys();
        backend.joystick = {};
        backend.joystick.connected = true;
    }

    platform::HeadlessBackend backend;
    DirectInput keyboard;
    CJoyStick joystick;
    InputPad pad;
};

constexpr int kAllButtons = 0xFFFF;

TEST_F(InputPadTest, EachKeySetsItsButtons) {
    struct Case {
        int key;
        int buttons;
    };
    const Case cases[] = {
        {DIK_LEFT, PAD_LEFT},
        {DIK_NUMPAD4, PAD_LEFT},
        {DIK_RIGHT, PAD_RIGHT},
        {DIK_NUMPAD6, PAD_RIGHT},
        {DIK_UP, PAD_UP},
        {DIK_NUMPAD8, PAD_UP},
        {DIK_DOWN, PAD_DOWN},
        {DIK_NUMPAD2, PAD_DOWN},
        {DIK_Z, PAD_A | PAD_A2},
        {DIK_SPACE, PAD_A | PAD_A2},
        {DIK_X, PAD_B | PAD_B2},
        {DIK_RETURN, PAD_B | PAD_B2},
        {DIK_C, PAD_C | PAD_C2},
        {DIK_V, PAD_D},
        {DIK_ESCAPE, PAD_PAUSE},
        {DIK_F11, PAD_F11},
        {DIK_LMENU, PAD_ALT},
        {DIK_RMENU, PAD_ALT},
        {DIK_F4, PAD_F4},
        {DIK_HOME, PAD_QUIT},
        {0x1E, 0}, // a key the game does not read
        {255, 0},  // the "no key" code never reads as pressed
    };
    for (const auto& c : cases) {
        Release();
        pad.Update(); // nothing held, so the next frame's press is new
        backend.SetKey(c.key, true);
        pad.Update();
        EXPECT_EQ(pad.IsHeld(kAllButtons), c.buttons) << "key " << c.key;
        EXPECT_EQ(pad.IsPressed(kAllButtons), c.buttons) << "key " << c.key;
        EXPECT_EQ(pad.GetLowByte(), c.buttons & 0xFF) << "key " << c.key;
    }
}

TEST_F(InputPadTest, JoystickDirectionsAndTheFourButtons) {
    struct Case {
        const char* name;
        int axisX, axisY;
        uint32_t buttons;
        int pad;
    };
    const Case cases[] = {
        {"left", -32768, 0, 0, PAD_LEFT},
        {"right", 32767, 0, 0, PAD_RIGHT},
        {"up", 0, -32768, 0, PAD_UP},
        {"down", 0, 32767, 0, PAD_DOWN},
        {"up left", -30000, -30000, 0, PAD_UP | PAD_LEFT},
        {"inside the dead zone", 5000, -5000, 0, 0},
        {"button 1", 0, 0, 1u << 0, PAD_A | PAD_A2},
        {"button 2", 0, 0, 1u << 1, PAD_B | PAD_B2},
        {"button 3", 0, 0, 1u << 2, PAD_C | PAD_C2},
        {"button 4", 0, 0, 1u << 3, PAD_PAUSE},
        {"buttons 5 to 7", 0, 0, 0x70u, 0},
        {"button 8 never quits", 0, 0, 1u << 7, 0},
        {"every button", 0, 0, 0xFFFFFFFFu, PAD_A | PAD_A2 | PAD_B | PAD_B2 | PAD_C | PAD_C2 | PAD_PAUSE},
    };
    for (const auto& c : cases) {
        Release();
        backend.joystick.axisX = c.axisX;
        backend.joystick.axisY = c.axisY;
        backend.joystick.buttons = c.buttons;
        pad.Update();
        EXPECT_EQ(pad.IsHeld(kAllButtons), c.pad) << c.name;
    }
}

TEST_F(InputPadTest, HeldPressedAndDirectionsOverFrames) {
    struct Frame {
        std::vector<int> keys; // keys down in this frame
        int held, pressed, dirX, dirY;
    };
    const Frame frames[] = {
        {{}, 0, 0, 0, 0},
        {{DIK_LEFT}, PAD_LEFT, PAD_LEFT, -1, 0},
        {{DIK_LEFT, DIK_RIGHT}, PAD_LEFT | PAD_RIGHT, PAD_RIGHT, 0, 0},
        {{DIK_RIGHT}, PAD_RIGHT, 0, +1, 0},
        {{DIK_UP}, PAD_UP, PAD_UP, 0, -1},
        {{DIK_UP, DIK_DOWN}, PAD_UP | PAD_DOWN, PAD_DOWN, 0, 0},
        {{DIK_NUMPAD2, DIK_NUMPAD4}, PAD_DOWN | PAD_LEFT, PAD_LEFT, -1, +1},
        {{DIK_Z}, PAD_A | PAD_A2, PAD_A | PAD_A2, 0, 0},
        {{DIK_Z}, PAD_A | PAD_A2, 0, 0, 0}, // held through frames: pressed only in the first
        {{DIK_Z}, PAD_A | PAD_A2, 0, 0, 0},
        {{DIK_SPACE}, PAD_A | PAD_A2, 0, 0, 0}, // the other key of the same buttons
        {{}, 0, 0, 0, 0},
        {{DIK_Z}, PAD_A | PAD_A2, PAD_A | PAD_A2, 0, 0},
    };
    int i = 0;
    for (const auto& f : frames) {
        backend.ClearKeys();
        for (int k : f.keys) {
            backend.SetKey(k, true);
        }
        pad.Update();
        EXPECT_EQ(pad.IsHeld(kAllButtons), f.held) << "frame " << i;
        EXPECT_EQ(pad.IsPressed(kAllButtons), f.pressed) << "frame " << i;
        EXPECT_EQ(pad.GetDirX(), f.dirX) << "frame " << i;
        EXPECT_EQ(pad.GetDirY(), f.dirY) << "frame " << i;
        ++i;
    }
    EXPECT_EQ(pad.IsHeld(PAD_B), 0);
    EXPECT_EQ(pad.IsHeld(PAD_A | PAD_B), PAD_A);
}

// The keyboard is read once a frame: a key that went down and up again since the last read still counts,
// as held and pressed in exactly one frame; a key held over a read is not made any longer.
TEST_F(InputPadTest, AKeyTappedBetweenTwoFramesIsPressedInOneFrame) {
    pad.Update();
    backend.SetKey(DIK_Z, true);
    backend.SetKey(DIK_Z, false);
    pad.Update();
    EXPECT_EQ(pad.IsHeld(kAllButtons), PAD_A | PAD_A2);
    EXPECT_EQ(pad.IsPressed(kAllButtons), PAD_A | PAD_A2);
    pad.Update();
    EXPECT_EQ(pad.IsHeld(kAllButtons), 0);
    EXPECT_EQ(pad.IsPressed(kAllButtons), 0);

    // Two taps between the same two frames are one press.
    for (int i = 0; i < 2; ++i) {
        backend.SetKey(DIK_X, true);
        backend.SetKey(DIK_X, false);
    }
    pad.Update();
    EXPECT_EQ(pad.IsPressed(kAllButtons), PAD_B | PAD_B2);
    pad.Update();
    EXPECT_EQ(pad.IsHeld(kAllButtons), 0);

    // Held across a read, then let go: up at the next frame, as before.
    backend.SetKey(DIK_C, true);
    pad.Update();
    EXPECT_EQ(pad.IsPressed(kAllButtons), PAD_C | PAD_C2);
    backend.SetKey(DIK_C, false);
    pad.Update();
    EXPECT_EQ(pad.IsHeld(kAllButtons), 0);
}

TEST_F(InputPadTest, SetLowByteKeepsTheHighByteLive) {
    backend.SetKey(DIK_Z, true);
    pad.Update();
    pad.SetLowByte(0);
    EXPECT_EQ(pad.IsHeld(PAD_A), 0);
    EXPECT_EQ(pad.IsHeld(PAD_A2), PAD_A2);
    EXPECT_EQ(pad.IsPressed(PAD_A2), PAD_A2) << "A2 went down in this frame";
    EXPECT_EQ(pad.GetLowByte(), 0);

    // A played-back byte with A set while the previous word had it clear: A is pressed now.
    backend.ClearKeys();
    pad.Update();
    pad.Update();
    pad.SetLowByte(PAD_A | PAD_LEFT);
    EXPECT_EQ(pad.IsPressed(kAllButtons), PAD_A | PAD_LEFT);
    EXPECT_EQ(pad.GetDirX(), -1);
    EXPECT_EQ(pad.GetLowByte(), PAD_A | PAD_LEFT);
    // The same byte again in the next frame: held, no longer pressed.
    pad.Update();
    pad.SetLowByte(PAD_A | PAD_LEFT);
    EXPECT_EQ(pad.IsHeld(kAllButtons), PAD_A | PAD_LEFT);
    EXPECT_EQ(pad.IsPressed(kAllButtons), 0);
    // Only the low byte is taken.
    pad.SetLowByte(0x1FF);
    EXPECT_EQ(pad.IsHeld(kAllButtons), 0xFF);
}

TEST_F(InputPadTest, MissingDevicesReadAsNothingPressed) {
    backend.SetKey(DIK_Z, true);
    backend.joystick.connected = true;
    backend.joystick.buttons = 2;
    pad.Update();
    ASSERT_EQ(pad.IsHeld(kAllButtons), PAD_A | PAD_A2 | PAD_B | PAD_B2);
    m_lpKeyInput = nullptr;
    m_lpJoyStick = nullptr;
    pad.Update();
    EXPECT_EQ(pad.IsHeld(kAllButtons), 0);
    EXPECT_EQ(pad.IsPressed(kAllButtons), 0);
}

TEST_F(InputPadTest, OneCreditPerF11Press) {
    vlt::mPad = &pad;
    vlt::mCredit = 3;
    struct Frame {
        bool f11;
        uint32_t credits;
    };
    const Frame frames[] = {{false, 3}, {true, 4}, {true, 4},  {true, 4}, {true, 4},
                            {false, 4}, {true, 5}, {false, 5}, {true, 6}};
    int i = 0;
    for (const auto& f : frames) {
        backend.SetKey(DIK_F11, f.f11);
        pad.Update();
        CreditKeyHook();
        EXPECT_EQ(vlt::mCredit, f.credits) << "frame " << i;
        ++i;
    }
    // Without a pad the hook does nothing.
    vlt::mPad = nullptr;
    backend.SetKey(DIK_F11, false);
    pad.Update();
    backend.SetKey(DIK_F11, true);
    pad.Update();
    CreditKeyHook();
    EXPECT_EQ(vlt::mCredit, 6u);
}

} // namespace
