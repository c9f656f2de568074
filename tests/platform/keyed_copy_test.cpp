#include "platform/keyed_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/types.h"

namespace {

constexpr KeyedCopyWay kWays[] = {KeyedCopyWay::kWords, KeyedCopyWay::kSse2, KeyedCopyWay::kAvx2};
const char* const kWayNames[] = {"words", "SSE2", "AVX2"};

// Every way this processor has, and the one the blits take, against a copy one pixel at a time: rows of
// every width up to past three blocks of the widest way, at every alignment of either side, with no key,
// some, most and all key in the source. The pitches leave a margin round every row, marked on each side
// with a colour of its own, so that a copy that reaches past a row's end changes the destination.
TEST(KeyedCopyTest, EveryWayCopiesEveryWidthAndAlignmentAsThePlainLoopAndStaysInItsRows) {
    constexpr int kRows = 3, kMargin = 40, kPitch = 200;
    constexpr uint8_t kFromMark = 0x5A, kToMark = 0xA5;
    std::mt19937 rng(20261225);
    int ways = 0;
    for (int w = 0; w <= 3; ++w) {
        const bool best = w == 3;
        if (!best && !HasKeyedCopy(kWays[w])) {
            continue;
        }
        ++ways;
        for (int keyShare : {0, 10, 90, 100}) {
            for (size_t n = 0; n <= 100; ++n) {
                for (int align = 0; align < 8; ++align) {
                    const int fromAt = kMargin + align, toAt = kMargin + (align * 3) % 8;
                    std::vector<uint8_t> from(kPitch * kRows, kFromMark), to(kPitch * kRows, kToMark);
                    for (int y = 0; y < kRows; ++y) {
                        for (size_t x = 0; x < n; ++x) {
                            const bool key = static_cast<int>(rng() % 100) < keyShare;
                            from[y * kPitch + fromAt + x] =
                                key ? COLOR_KEY : static_cast<uint8_t>(rng() % 255);
                            to[y * kPitch + toAt + x] = static_cast<uint8_t>(rng());
                        }
                    }
                    std::vector<uint8_t> want = to;
                    for (int y = 0; y < kRows; ++y) {
                        for (size_t x = 0; x < n; ++x) {
                            const uint8_t p = from[y * kPitch + fromAt + x];
                            if (p != COLOR_KEY) {
                                want[y * kPitch + toAt + x] = p;
                            }
                        }
                    }
                    if (best) {
                        CopyRectKeyed(to.data() + toAt, kPitch, from.data() + fromAt, kPitch, n, kRows);
                    } else {
                        CopyRectKeyedBy(kWays[w], to.data() + toAt, kPitch, from.data() + fromAt, kPitch, n,
                                        kRows);
                    }
                    ASSERT_EQ(to, want)
                        << (best ? "the blits' way" : kWayNames[w]) << ", width " << n << ", source at "
                        << fromAt << ", destination at " << toAt << ", key share " << keyShare;
                }
            }
        }
    }
    EXPECT_GE(ways, 2);
}

} // namespace
