// What the first random stream gives for a list of bounds from a seed, without disturbing the stream.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/random.h"

namespace testing_support {

// The values of the draws of bounds in order from seed, and the stream's state after them.
struct Draws {
    std::vector<int32_t> values;
    uint32_t after;
};

inline Draws DrawsFrom(uint32_t seed, const std::vector<uint32_t>& bounds) {
    const uint32_t saved = vlt::mRandomSeed1;
    SeedRandom1(seed);
    Draws d;
    for (uint32_t n : bounds) {
        d.values.push_back(static_cast<int32_t>(Random1(n)));
    }
    d.after = vlt::mRandomSeed1;
    vlt::mRandomSeed1 = saved;
    return d;
}

} // namespace testing_support
