// The common colours, which every palette that shows the common sprites keeps in its first entries.
#pragma once

#include <cstdint>
#include <vector>

namespace forge {

inline constexpr int COMMON_COLOURS = 64;

// The common palette's 1,024 bytes (red, green, blue, flags per entry): the 64 common colours, then the
// same 64 again to the end.
std::vector<uint8_t> MakeCommonPalette();

} // namespace forge
