// The two random streams: state := state * 12869 + 6925 (mod 2^32), result := state mod n.
// Stream 1 feeds play logic, stream 2 decoration; replays reseed both.
#pragma once

#include <cstdint>

namespace vlt {
extern uint32_t mRandomSeed1;
extern uint32_t mRandomSeed2;
} // namespace vlt

void SeedRandom1(uint32_t seed);
void SeedRandom2(uint32_t seed);
// A number in 0 .. n-1. n = 0 draws nothing, logs and gives 0.
uint32_t Random1(uint32_t n);
uint32_t Random2(uint32_t n);
