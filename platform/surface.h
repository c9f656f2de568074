// An 8-bit palettised surface: the back surface, the capture surface and every offscreen plane.
// Every operation honours the pitch and stays inside the surface, whatever rectangle it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

class CSurface {
public:
    // A surface of width x height pixels, filled with index 0. The pitch is larger than the width, so code
    // that ignores it shows up at once.
    CSurface(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Pitch() const { return m_pitch; }

    // Locks the whole surface (rect null) or a rectangle of it for direct pixel access: bits points at the
    // rectangle's top-left pixel. DDERR_SURFACEBUSY while locked already, DDERR_INVALIDPARAMS for a rectangle
    // outside the surface.
    HRESULT Lock(const RECT* rect, uint8_t** bits, int* pitch, uint32_t flags);
    HRESULT Unlock();
    bool IsLocked() const { return m_locked; }

    // Copies src's rectangle to (x, y); keyed copies skip index 255. Parts outside either surface are
    // clipped away.
    HRESULT BltFast(int x, int y, const CSurface& src, const RECT& srcRect, bool keyed);
    // Stretches src's rectangle onto dst (nearest pixel), keyed or not; clipped to both surfaces.
    HRESULT Blt(const RECT& dst, const CSurface& src, const RECT& srcRect, bool keyed);
    // Fills a rectangle (null: all) with one index; clipped to the surface.
    HRESULT ColorFill(const RECT* rect, uint8_t index);

    // Direct access for the platform itself (present, capture); the game goes through Lock.
    uint8_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_pitch; }
    const uint8_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_pitch; }
    uint8_t* Data() { return m_pixels.data(); }
    const uint8_t* Data() const { return m_pixels.data(); }

private:
    int m_width;
    int m_height;
    int m_pitch;
    bool m_locked = false;
    std::vector<uint8_t> m_pixels;
};

// Intersects r with (0, 0, w, h); false when nothing is left.
bool ClipRectTo(RECT& r, int w, int h);
