/*
 * Brightness is worked out from gaBasePalette into gaPalette, so repeated calls do not compound
 * and a colour driven to 255 can still come back. ReadPalette fills whichever array its caller
 * passes.
 */
#include "runtime/palette.h"

#include <algorithm>
#include <cstdint>

#include "platform/error_log.h"

namespace vlt {
PALETTEENTRY gaBasePalette[256];
PALETTEENTRY gaPalette[256];
} // namespace vlt

void SetPaletteBrightness(int k, int from, int to) {
    // One table serves all three channels: k = 128 turns 200 into 100, k = 512 turns it into 255,
    // and a negative k gives 0. The product is 64-bit because 255 * k can exceed an int.
    uint8_t ramp[256];
    for (int i = 0; i < 256; ++i) {
        const int64_t scaled = static_cast<int64_t>(i) * k;
        ramp[i] = scaled >= 65536 ? 255 : static_cast<uint8_t>(std::max<int64_t>(scaled >> 8, 0));
    }
    const int begin = std::clamp(from, 0, 256);
    const int end = std::clamp(to, 0, 256);
    for (int j = begin; j < end; ++j) {
        const PALETTEENTRY& base = vlt::gaBasePalette[j];
        PALETTEENTRY& out = vlt::gaPalette[j];
        out.peRed = ramp[base.peRed];
        out.peGreen = ramp[base.peGreen];
        out.peBlue = ramp[base.peBlue];
    }
}

bool ReadPalette(ArchiveEntry entry, PALETTEENTRY* palette) {
    uint8_t bytes[PACKED_PALETTE_SIZE];
    uint32_t size = 0;
    if (!ReadPackedData(entry.mOffset, bytes, 0, 0, entry.mArchive, sizeof bytes, &size)) {
        return false;
    }
    if (size != PACKED_PALETTE_SIZE) {
        CErrorLog::OutF("パレットの大きさが違う (%u バイト)", size);
        return false;
    }
    for (int j = 0; j < 256; ++j) {
        const uint8_t* e = bytes + 4 * j;
        palette[j] = {e[0], e[1], e[2], e[3]};
    }
    return true;
}
