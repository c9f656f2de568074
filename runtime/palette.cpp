#include "runtime/palette.h"

#include <algorithm>
#include <cstdint>

namespace vlt {
PALETTEENTRY gaBasePalette[256];
PALETTEENTRY gaPalette[256];
} // namespace vlt

void SetPaletteBrightness(int k, int from, int to) {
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
