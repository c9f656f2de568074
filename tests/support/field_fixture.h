// A field for tests of play: the byte map built from a map made by the test (silhouette rectangles on an
// empty 640x480 map), a picture of one flat index, the field image composed, and everything freed after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "play/field_map.h"
#include "tests/support/field_maps.h"

namespace testing_support {

class FieldFixture : public ::testing::Test {
protected:
    static constexpr uint8_t kPictureIndex = 100; // bit 4 clear, so covered it shows 116

    void TearDown() override { FreeField(); }

    // Builds the field from the map (null: no silhouette) over a flat picture.
    void Build(const uint8_t* map, uint8_t pictureIndex = kPictureIndex) {
        BuildPixelStateFrom(map);
        std::vector<uint8_t> picture(FIELD_PIXELS, pictureIndex);
        SetPortBits(picture.data());
        ComposeField();
    }
    void Build(const std::vector<uint8_t>& map) { Build(map.data()); }

    static uint8_t& At(int x, int y) { return gaPixelState[y][x]; }
    static uint8_t Screen(int x, int y) { return vlt::mScreenBits[y * FIELD_WIDTH + x]; }
    // Pixels of the field (rows 0..479, columns 0..639) whose state has all bits of `bits`.
    static int CountField(uint8_t bits) {
        int n = 0;
        for (int y = 0; y < FIELD_HEIGHT; ++y) {
            for (int x = 0; x < FIELD_WIDTH; ++x) {
                n += (gaPixelState[y][x] & bits) == bits;
            }
        }
        return n;
    }
};

} // namespace testing_support
