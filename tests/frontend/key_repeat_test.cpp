#include "frontend/key_repeat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The frames of a run in which the move happens; the button goes down at the frames in `presses` and is
// held through `held` (false: released).
std::vector<int> Moves(int frames, const std::vector<int>& presses, const std::vector<bool>& held = {}) {
    CKeyRepeat repeat;
    std::vector<int> moves;
    for (int f = 0; f < frames; ++f) {
        const bool down = held.empty() || held[static_cast<size_t>(f)];
        if (!down) {
            repeat.Released();
            continue;
        }
        bool pressed = false;
        for (int p : presses) {
            pressed |= p == f;
        }
        if (repeat.Held(pressed)) {
            moves.push_back(f);
        }
    }
    return moves;
}

TEST(KeyRepeatTest, MovesAtThePressTwentyFramesLaterThenEveryEleven) {
    EXPECT_EQ(Moves(65, {0}), (std::vector<int>{0, 20, 31, 42, 53, 64}));
}

TEST(KeyRepeatTest, ANewPressStartsTheDelayAgain) {
    // Pressed again at 25 (after a release at 24): the count starts from that press.
    std::vector<bool> held(50, true);
    held[24] = false;
    EXPECT_EQ(Moves(50, {0, 25}, held), (std::vector<int>{0, 20, 25, 45}));
}

TEST(KeyRepeatTest, AReleaseWithoutANewPressRepeatsAtOnce) {
    // The counter is 0 after a release, so a button held again without a new press acts at once and then
    // every eleven frames (as when the other direction takes over).
    std::vector<bool> held(40, true);
    held[5] = false;
    EXPECT_EQ(Moves(40, {0}, held), (std::vector<int>{0, 6, 17, 28, 39}));
}

} // namespace
