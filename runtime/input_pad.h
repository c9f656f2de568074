// The keyboard and the joystick folded into one 16-bit button word per frame. The low byte (directions
// and the four action buttons) is what replays record; the high byte repeats the action buttons and holds
// the system keys, so it stays live while a replay or a demo overwrites the low byte.
#pragma once

#include <cstdint>

constexpr int PAD_LEFT = 0x0001;
constexpr int PAD_RIGHT = 0x0002;
constexpr int PAD_UP = 0x0004;
constexpr int PAD_DOWN = 0x0008;
constexpr int PAD_A = 0x0010; // decide, cut
constexpr int PAD_B = 0x0020; // cancel, bomb
constexpr int PAD_C = 0x0040;
constexpr int PAD_D = 0x0080;
constexpr int PAD_A2 = 0x0100; // live copies of A, B and C
constexpr int PAD_B2 = 0x0200;
constexpr int PAD_C2 = 0x0400;
constexpr int PAD_PAUSE = 0x0800;
constexpr int PAD_F11 = 0x1000; // screenshot, credit
constexpr int PAD_ALT = 0x2000; // with PAD_F4: quit
constexpr int PAD_F4 = 0x4000;
constexpr int PAD_QUIT = 0x8000;

class InputPad {
public:
    static constexpr int kButtons = 16;
    static constexpr int32_t kNoKey = 255;

    InputPad();

    // Polls the keyboard and the joystick and recomputes held, previous and pressed. Once per frame.
    void Update();

    int IsHeld(int mask) const { return mHeld & mask; }
    int IsPressed(int mask) const { return mPressed & mask; }
    int GetLowByte() const { return mHeld & 0xFF; }
    // Replaces the low byte of held (replay, demo, muted menus); pressed follows, previous stays.
    void SetLowByte(int b);
    // -1 left / up, +1 right / down, 0 for neither or both.
    int GetDirX() const { return mDirTable[mHeld & 3]; }
    int GetDirY() const { return mDirTable[(mHeld >> 2) & 3]; }

private:
    int32_t mKeys[kButtons][3]; // two keyboard codes and one joystick code per button; 255 none
    uint16_t mHeld = 0;
    uint16_t mPrevious = 0;
    uint16_t mPressed = 0;
    int32_t mDirTable[4];
};

namespace vlt {
extern InputPad* mPad;   // made when the root scene is entered
extern uint32_t mCredit; // credits of the play (an unsigned count)
} // namespace vlt

// The frame's idle function: one credit for each new press of F11.
void CreditKeyHook();
