#include "runtime/trig.h"

#include <cmath>

#include "platform/timer.h"
#include "runtime/random.h"

int32_t gaSinTable[5120];
int32_t gaTanTable[1025];

void BuildTrigTables() {
    const double step = 2.0 * M_PI / 4096.0;
    for (int i = 0; i < 5120; ++i) {
        gaSinTable[i] = static_cast<int32_t>(std::sin(i * step) * 65536.0);
    }
    // Exact landmarks, so rounding of sin() can never make a quarter turn miss 1.0.
    gaSinTable[0] = 0;
    gaSinTable[1024] = 65536;
    gaSinTable[2048] = 0;
    gaSinTable[3072] = -65536;
    gaSinTable[4096] = 0;
    gaSinTable[5120 - 1] = static_cast<int32_t>(std::sin(5119 * step) * 65536.0);
    for (int i = 0; i < 1024; ++i) {
        gaTanTable[i] = static_cast<int32_t>(std::tan(i * step) * 65536.0);
    }
    gaTanTable[1024] = 0;
}

void InitTrigTables() {
    BuildTrigTables();
    SeedRandom1(timeGetTime());
    SeedRandom2(timeGetTime());
}

int AngleOf(int32_t dx, int32_t dy) {
    if (dx == 0) {
        return dy >= 0 ? 1024 : 3072;
    }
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
    const uint64_t ratio = static_cast<uint64_t>(farV) * 65536u / static_cast<uint64_t>(nearV);
    int count = 0;
    if (ratio >= static_cast<uint32_t>(gaTanTable[1023])) {
        count = 1025;
    } else {
        while (count < 1025 && static_cast<uint32_t>(gaTanTable[count]) <= ratio) {
            ++count;
        }
    }
    return (offset + count - 1) & 0xFFF;
}
