// Shots that step their speed along their heading: a table's shot is made heading along x, updated for three
// frames, and its whole-pixel x is read after each.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "runtime/task_list.h"

namespace testing_support {

// One row of a unit's table: the shot of kind shot, made with field set to speed, standing at x[i] after
// frame i + 1 (-1 once it is gone).
template <class Kind> struct ShotStepCase {
    const char* name;
    Kind shot;
    int field;
    int32_t speed;
    int32_t x[3];
};

// Updates shot for three frames and checks its whole-pixel x after each, or -1 from the frame it ends.
template <class Shot> void ExpectStepsAlongX(std::unique_ptr<Shot> shot, const int32_t (&x)[3]) {
    for (int frame = 0; frame < 3; ++frame) {
        const bool alive = static_cast<CTask&>(*shot).Update();
        EXPECT_EQ(alive ? shot->m_x >> 16 : -1, x[frame]) << "frame " << frame + 1;
        if (!alive) {
            return;
        }
    }
}

} // namespace testing_support
