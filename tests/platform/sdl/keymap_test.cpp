/*
 * Checks the translation from SDL scancodes to DirectInput key codes, one key at a time through
 * DikFromScancode and for a whole keyboard through TranslateKeyState. The latter takes an array
 * indexed by scancode with its count and fills 256 bytes indexed by DirectInput code, 0x80 for
 * down and 0 for up. A result of 0 from DikFromScancode means the key has no code.
 */
#include "platform/sdl/keymap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::sdl::DikFromScancode;

// SDL scancodes are USB keyboard usage numbers.
struct Key {
    const char* name;
    int scancode;
    int dik;
};

// Keys that look alike keep separate codes: Left is 203 and Keypad 4 is 75, 128 apart, as are
// Keypad Enter (156) and Return (28).
const Key kGameKeys[] = {
    {"Left", 80, 203},
    {"Right", 79, 205},
    {"Up", 82, 200},
    {"Down", 81, 208},
    {"Keypad 4", 92, 75},
    {"Keypad 6", 94, 77},
    {"Keypad 8", 96, 72},
    {"Keypad 2", 90, 80},
    {"Z", 29, 44},
    {"X", 27, 45},
    {"C", 6, 46},
    {"V", 25, 47},
    {"Space", 44, 57},
    {"Return", 40, 28},
    {"Keypad Enter", 88, 156},
    {"Escape", 41, 1},
    {"F1", 58, 59},
    {"F4", 61, 62},
    {"F10", 67, 68},
    {"F11", 68, 87},
    {"F12", 69, 88},
    {"Left Alt", 226, 56},
    {"Right Alt", 230, 184},
    {"Home", 74, 199},
    {"End", 77, 207},
    {"Page Up", 75, 201},
    {"Page Down", 78, 209},
    {"Insert", 73, 210},
    {"Delete", 76, 211},
    {"Backspace", 42, 14},
    {"Tab", 43, 15},
    {"Left Shift", 225, 42},
    {"Right Shift", 229, 54},
    {"Left Ctrl", 224, 29},
    {"Right Ctrl", 228, 157},
    {"A", 4, 30},
    {"Q", 20, 16},
    {"M", 16, 50},
    {"1", 30, 2},
    {"9", 38, 10},
    {"0", 39, 11},
    {"Keypad 5", 93, 76},
    {"Keypad 0", 98, 82},
};

TEST(Keymap, EveryKeyTheGameNamesHasItsDirectInputCode) {
    for (const Key& k : kGameKeys) {
        EXPECT_EQ(DikFromScancode(k.scancode), k.dik) << k.name;
    }
}

TEST(Keymap, LettersAndDigitsFollowTheKeyboardRows) {
    // Q..P, A..L and Z..M run on consecutively; the digits 1..9 too.
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int firstCode[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; rows[r][i]; ++i) {
            // Scancodes run in alphabet order from A = 4, codes along the rows: E is scancode 8
            // and, third in its row, code 0x10 + 2 = 0x12.
            const int scancode = 4 + (rows[r][i] - 'A');
            EXPECT_EQ(DikFromScancode(scancode), firstCode[r] + i) << rows[r][i];
        }
    }
    for (int d = 1; d <= 9; ++d) {
        EXPECT_EQ(DikFromScancode(29 + d), 1 + d) << d;
    }
}

TEST(Keymap, UnknownAndOutOfRangeScancodesHaveNoCode) {
    for (const int scancode : {0, 1, 2, 3, 300, 511, 512, -1, 100000}) {
        EXPECT_EQ(DikFromScancode(scancode), 0) << scancode;
    }
}

TEST(Keymap, TranslateKeyStateMarksExactlyTheDownKeys) {
    std::vector<uint8_t> sdl(512, 0);
    sdl[29] = 1;  // Z
    sdl[226] = 1; // left Alt
    sdl[61] = 1;  // F4
    sdl[300] = 1; // a key without a code
    uint8_t state[256];
    // Filled with junk so that a byte the call leaves unwritten fails the check, even for keys
    // that are up.
    std::fill(state, state + 256, uint8_t{0x55});
    platform::sdl::TranslateKeyState(sdl.data(), static_cast<int>(sdl.size()), state);
    for (int code = 0; code < 256; ++code) {
        const bool down = code == 44 || code == 56 || code == 62;
        EXPECT_EQ(state[code], down ? 0x80 : 0) << code;
    }
}

TEST(Keymap, TranslateKeyStateReadsOnlyTheGivenCount) {
    uint8_t sdl[30] = {};
    sdl[29] = 1; // Z, the last entry given
    uint8_t state[256];
    platform::sdl::TranslateKeyState(sdl, 30, state);
    EXPECT_EQ(state[44], 0x80);
    // With a count of 0 the null pointer must not be read, yet the 0x80 from the call before has
    // to be cleared.
    platform::sdl::TranslateKeyState(nullptr, 0, state);
    EXPECT_EQ(state[44], 0);
}

} // namespace
