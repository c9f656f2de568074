#include "runtime/trig.h"

#include <algorithm>

#include "platform/timer.h"
#include "runtime/random.h"

void InitTrigTables() {
    const uint32_t seed1 = timeGetTime();
    SeedRandom1(seed1);
    const uint32_t seed2 = timeGetTime();
    SeedRandom2(seed2);
}

int AngleOf(int32_t dx, int32_t dy) {
    if (dx == 0) {
        return dy >= 0 ? 1024 : 3072;
    }
    // The quadrant's offset and the components toward its near and far axes, both non-negative (64-bit, so
    // that negating the most negative int32 is safe).
    int offset;
    int64_t nearV, farV;
    if (dx > 0 && dy >= 0) {
        offset = 0, nearV = dx, farV = dy;
    } else if (dx < 0 && dy > 0) {
        offset = 1024, nearV = dy, farV = -static_cast<int64_t>(dx);
    } else if (dx < 0) {
        offset = 2048, nearV = -static_cast<int64_t>(dx), farV = -static_cast<int64_t>(dy);
    } else {
        offset = 3072, nearV = -static_cast<int64_t>(dy), farV = dx;
    }
    // far < 2^31 + 1 and near >= 1, so the ratio fits easily in 64 bits and never wraps.
    const uint64_t ratio = static_cast<uint64_t>(farV) * 65536u / static_cast<uint64_t>(nearV);
    // Count the entries not greater than the ratio; past entry 1023 the count takes in entry 1024 as well.
    // Entries 0 to 1023 rise, so the count is found by halving (the callers take thousands a frame).
    int count = 1025;
    if (ratio < static_cast<uint32_t>(gaTanTable[1023])) {
        const int32_t* end = gaTanTable + 1023;
        const int32_t* first = std::upper_bound(gaTanTable, end, ratio, [](uint64_t r, int32_t entry) {
            return r < static_cast<uint32_t>(entry);
        });
        count = static_cast<int>(first - gaTanTable);
    }
    return (offset + count - 1) & 0xFFF;
}
