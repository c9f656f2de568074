// The opening logo: the first screen. The logo zooms from half to full size in the middle of a black
// screen, seen through a 240x240 water window in which circular ripples run outward; the screen fades in,
// and after 2.5 seconds (or at once on A) fades out and goes on to the title. B starts an extra ripple.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/archive.h"
#include "runtime/renderer.h"

// The graphic-archive entries of the opening: its palette (1,024 bytes, installed whole) and the logo
// plane, of which only the logo cell at the top-left is read.
inline constexpr ArchiveEntry OPENING_PALETTE_ENTRY{ARC_GRAPHIC, 21};
inline constexpr ArchiveEntry OPENING_LOGO_ENTRY{ARC_GRAPHIC, 636};
inline constexpr int OPENING_LOGO_WIDTH = 176;
inline constexpr int OPENING_LOGO_HEIGHT = 144;
// The sound effect played at entry.
inline constexpr int OPENING_SOUND = 55;

// The ripples of the water window: 32 slots, each the radius of one ripple in pixels (0 = free), the
// displacement profile they make along the distance from the window's centre, and the copy of the window
// through it.
class OpeningRipples {
public:
    static constexpr int kSlots = 32;
    static constexpr int kProfileSize = 256;
    static constexpr int kWindow = 240;  // the window is kWindow x kWindow pixels
    static constexpr int kWindowX = 200; // its top-left on the screen
    static constexpr int kWindowY = 120;
    static constexpr int kFreeAbove = 1024; // a ripple whose radius passes this is over

    // Builds the geometry table (distance and angle of every window pixel); every slot free.
    OpeningRipples();

    void Clear();
    // The first free slot gets radius 1; false (nothing changes) when all are busy.
    bool Start();
    // Every busy ripple grows by max(8, 24 - radius / 2); then those above kFreeAbove are freed.
    void Grow();
    // Rebuilds the profile from the busy slots; the first slot weighs most.
    void BuildProfile();
    // Writes the window of dst from src seen through the profile: each window pixel takes the source pixel
    // displaced right and down (or the other way for a negative profile) by the profile at its distance, or
    // index 0 where that lies outside src. Only the window of dst is written, and only when both buffers
    // hold the whole window.
    void Displace(const PixelBuffer& src, const PixelBuffer& dst) const;

    int Radius(int slot) const { return m_slots[static_cast<size_t>(slot)]; }
    int BusyCount() const;
    int Profile(int distance) const { return m_profile[static_cast<size_t>(distance)]; }
    // The table entry of window pixel (column c, row r): distance | angle << 8.
    uint32_t Geometry(int c, int r) const { return m_geometry[static_cast<size_t>(r * kWindow + c)]; }

private:
    std::vector<uint32_t> m_geometry;
    int m_slots[kSlots];
    int m_profile[kProfileSize];
};

// The scene function of the opening logo.
int OpeningScene(int message);

namespace vlt {
// Set when the player skips the opening logo with A; read and cleared by the title.
extern bool mTitleSkipIntro;
} // namespace vlt
