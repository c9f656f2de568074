/*
 * Checks Crc16 against fixed values, and that a CRC computed in two pieces equals the one computed
 * in a single call.
 */
#include "play/crc16.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const uint8_t* Bytes(const char* text) {
    return reinterpret_cast<const uint8_t*>(text);
}

TEST(Crc16Test, CheckValuesOfTheArcVariant) {
    struct Case {
        const char* text;
        uint16_t crc;
    };
    const Case cases[] = {
        {"123456789", 0xBB3D}, // the catalogued check value of CRC-16/ARC
        {"A", 0x30C0},
        {"", 0x0000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crc16(0, Bytes(c.text), std::strlen(c.text)), c.crc) << c.text;
    }
}

// The first call's result is the second call's start value; splits 0 and 9 leave one of the two
// calls no bytes.
TEST(Crc16Test, ContinuesAcrossCallsAndIgnoresAnEmptyRun) {
    const char* text = "123456789";
    for (size_t split = 0; split <= 9; ++split) {
        uint16_t crc = Crc16(0, Bytes(text), split);
        crc = Crc16(crc, Bytes(text) + split, 9 - split);
        EXPECT_EQ(crc, 0xBB3D) << "split at " << split;
    }
    EXPECT_EQ(Crc16(0x1234, nullptr, 0), 0x1234);
}

} // namespace
