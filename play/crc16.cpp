/*
 * Computes a CRC-16 one byte at a time from a lookup table that the first call fills in.
 */
#include "play/crc16.h"

namespace {

uint16_t gaCrc16Table[256];
bool gCrc16TableBuilt = false;

} // namespace

void BuildCrc16Table() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) ? (c >> 1) ^ 0xA001u : c >> 1;
        }
        gaCrc16Table[i] = static_cast<uint16_t>(c);
    }
    gCrc16TableBuilt = true;
}

uint16_t Crc16(uint16_t crc, const uint8_t* bytes, size_t count) {
    if (!gCrc16TableBuilt) {
        BuildCrc16Table();
    }
    for (size_t i = 0; i < count; ++i) {
        // The low byte selects the table entry, while the high byte moves down and is folded in.
        crc = static_cast<uint16_t>(gaCrc16Table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8));
    }
    return crc;
}
