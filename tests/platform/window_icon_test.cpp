#include "platform/window_icon.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The window's icon is built into the program: a whole picture of opaque tiles on a clear ground, with no
// half-transparent pixel for a window manager to blend badly.
TEST(WindowIcon, IsAWholePictureOfOpaqueTilesOnAClearGround) {
    const platform::IconImage& icon = platform::ProgramIcon();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.argb.size(), 32u * 32u);
    int opaque = 0;
    std::set<uint32_t> colours;
    for (const uint32_t p : icon.argb) {
        const uint32_t alpha = p >> 24;
        ASSERT_TRUE(alpha == 0 || alpha == 0xFF) << std::hex << p;
        if (alpha == 0xFF) {
            ++opaque;
            colours.insert(p);
        }
    }
    EXPECT_GT(opaque, 32 * 32 * 3 / 4);
    EXPECT_GE(colours.size(), 4u);
    for (const int at : {0, 31, 32 * 31, 32 * 32 - 1}) {
        EXPECT_EQ(icon.argb[static_cast<size_t>(at)] >> 24, 0u) << "corner " << at;
    }
}

} // namespace
