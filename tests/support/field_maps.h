// Field maps made by tests and benchmarks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "play/field_map.h"

namespace testing_support {

// A 640x480 field map (pitch 640) with PS_SILHOUETTE on the given rectangles.
inline std::vector<uint8_t> SilhouetteMap(std::initializer_list<RECT> rects) {
    std::vector<uint8_t> map(FIELD_PIXELS, 0);
    for (const RECT& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                map[static_cast<size_t>(y * FIELD_WIDTH + x)] = PS_SILHOUETTE;
            }
        }
    }
    return map;
}

} // namespace testing_support
