/*
 * Two generators share one step but keep separate states, so draws from one never shift the other.
 */
#include "runtime/random.h"

#include "platform/error_log.h"

namespace vlt {
uint32_t mRandomSeed1 = 0;
uint32_t mRandomSeed2 = 0;
} // namespace vlt

namespace {
uint32_t Draw(uint32_t& state, uint32_t n, const char* who) {
    if (n == 0) {
        CErrorLog::OutF("%s 範囲が0", who);
        return 0;
    }
    // Unsigned wrap-around supplies the mod 2^32. From state 0 the first draw leaves 6925, so n =
    // 10 gives 5.
    state = state * 12869u + 6925u;
    return state % n;
}
} // namespace

void SeedRandom1(uint32_t seed) {
    vlt::mRandomSeed1 = seed;
}
void SeedRandom2(uint32_t seed) {
    vlt::mRandomSeed2 = seed;
}
uint32_t Random1(uint32_t n) {
    return Draw(vlt::mRandomSeed1, n, "Random1");
}
uint32_t Random2(uint32_t n) {
    return Draw(vlt::mRandomSeed2, n, "Random2");
}
