// The program's icon, built into it: a 32x32 picture the backend gives the window.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // width x height pixels, 0xAARRGGBB, rows top down
};

const IconImage& ProgramIcon();

} // namespace platform
