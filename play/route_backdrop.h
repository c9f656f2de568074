// The route's backdrop: a tunnel that seems to warp past the viewer. A 128x128 texture of 16 shades is
// mapped through a fixed table of depth and angle per pixel of a 320x240 raster, scrolled by the clock, and
// written doubled into the 640x480 back surface in palette entries 192..207, darker with depth.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/renderer.h"

class CRouteBackdrop {
public:
    static constexpr int kTexture = 128; // the texture is kTexture x kTexture texels of 0..15
    static constexpr int kRasterWidth = 320;
    static constexpr int kRasterHeight = 240;
    static constexpr int kGridStep = 16; // screen pixels between the points of the warp grid
    static constexpr int kGridColumns = 640 / kGridStep + 1;
    static constexpr int kGridRows = 480 / kGridStep + 1;
    static constexpr int kFirstColour = 192;
    static constexpr int kTurn = 3700; // the tunnel's axis is turned by this angle

    // Builds the warp table; the texture starts all 0.
    CRouteBackdrop();

    // The grid's depth and angle at grid point (column, row), whole units.
    static int32_t GridDepth(int column, int row);
    static int32_t GridAngle(int column, int row);

    // The interpolated depth and angle at a raster pixel, with 4 fraction bits.
    int32_t Depth(int x, int y) const { return m_depth[Index(x, y)]; }
    int32_t Angle(int x, int y) const { return m_angle[Index(x, y)]; }

    // Takes the texture from the top-left kTexture x kTexture pixels of src, each byte AND 0x0F. A buffer
    // smaller than that leaves the texture as it was.
    void TakeTexture(const PixelBuffer& src);
    uint8_t Texel(int x, int y) const { return m_texture[static_cast<size_t>(y * kTexture + x)]; }

    // The raster pixel's palette entry at scroll time t (the scroll clock's milliseconds / 3).
    uint8_t ColourAt(int x, int y, uint32_t t) const;
    // Writes the whole 640x480 picture into dst; nothing when dst does not hold 640x480 pixels.
    void Draw(const PixelBuffer& dst, uint32_t t) const;

private:
    static size_t Index(int x, int y) { return static_cast<size_t>(y * kRasterWidth + x); }

    std::vector<int32_t> m_depth;
    std::vector<int32_t> m_angle;
    std::array<uint8_t, kTexture * kTexture> m_texture{};
};
