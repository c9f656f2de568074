#include "platform/surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

bool ClipRectTo(RECT& r, int w, int h) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, w);
    r.bottom = std::min(r.bottom, h);
    return r.left < r.right && r.top < r.bottom;
}

CSurface::CSurface(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pitch(((m_width + 15) & ~15) + 16),
      m_pixels(static_cast<size_t>(m_pitch) * m_height, 0) {}

HRESULT CSurface::Lock(const RECT* rect, uint8_t** bits, int* pitch, uint32_t) {
    if (m_locked) {
        return DDERR_SURFACEBUSY;
    }
    RECT r{0, 0, m_width, m_height};
    if (rect) {
        r = *rect;
        if (r.left < 0 || r.top < 0 || r.right > m_width || r.bottom > m_height || r.left > r.right ||
            r.top > r.bottom) {
            return DDERR_INVALIDPARAMS;
        }
    }
    m_locked = true;
    if (bits) {
        *bits = m_pixels.data() + static_cast<size_t>(r.top) * m_pitch + r.left;
    }
    if (pitch) {
        *pitch = m_pitch;
    }
    return DD_OK;
}

HRESULT CSurface::Unlock() {
    if (!m_locked) {
        return DDERR_NOTLOCKED;
    }
    m_locked = false;
    return DD_OK;
}

HRESULT CSurface::BltFast(int x, int y, const CSurface& src, const RECT& srcRect, bool keyed) {
    RECT s = srcRect;
    // Clip the source to its surface, moving the destination along.
    int dx = x + (std::max(s.left, 0) - s.left);
    int dy = y + (std::max(s.top, 0) - s.top);
    if (!ClipRectTo(s, src.m_width, src.m_height)) {
        return DD_OK;
    }
    // Clip the destination to this surface, moving the source along.
    if (dx < 0) {
        s.left -= dx;
        dx = 0;
    }
    if (dy < 0) {
        s.top -= dy;
        dy = 0;
    }
    int w = std::min(s.right - s.left, m_width - dx);
    int h = std::min(s.bottom - s.top, m_height - dy);
    if (w <= 0 || h <= 0) {
        return DD_OK;
    }
    const bool overlap = &src == this;
    std::vector<uint8_t> row;
    for (int j = 0; j < h; ++j) {
        const uint8_t* from = src.Row(s.top + j) + s.left;
        uint8_t* to = Row(dy + j) + dx;
        if (overlap) {
            row.assign(from, from + w);
            from = row.data();
        }
        if (keyed) {
            for (int i = 0; i < w; ++i) {
                if (from[i] != COLOR_KEY) {
                    to[i] = from[i];
                }
            }
        } else {
            std::memmove(to, from, static_cast<size_t>(w));
        }
    }
    return DD_OK;
}

HRESULT CSurface::Blt(const RECT& dst, const CSurface& src, const RECT& srcRect, bool keyed) {
    const int64_t dw = static_cast<int64_t>(dst.right) - dst.left;
    const int64_t dh = static_cast<int64_t>(dst.bottom) - dst.top;
    const int64_t sw = static_cast<int64_t>(srcRect.right) - srcRect.left;
    const int64_t sh = static_cast<int64_t>(srcRect.bottom) - srcRect.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        return DD_OK;
    }
    RECT d = dst;
    if (!ClipRectTo(d, m_width, m_height)) {
        return DD_OK;
    }
    // The source column of every destination column is the same on every row: found once per call.
    thread_local std::vector<int32_t> columns;
    columns.resize(static_cast<size_t>(d.right - d.left));
    for (int x = d.left; x < d.right; ++x) {
        const int64_t sx = srcRect.left + ((x - dst.left) * sw) / dw;
        columns[static_cast<size_t>(x - d.left)] =
            sx < 0 || sx >= src.m_width ? -1 : static_cast<int32_t>(sx);
    }
    for (int y = d.top; y < d.bottom; ++y) {
        const int64_t sy = srcRect.top + ((y - dst.top) * sh) / dh;
        if (sy < 0 || sy >= src.m_height) {
            continue;
        }
        const uint8_t* from = src.Row(static_cast<int>(sy));
        uint8_t* to = Row(y) + d.left;
        const int32_t* sx = columns.data();
        const int n = d.right - d.left;
        for (int i = 0; i < n; ++i) {
            if (sx[i] < 0) {
                continue;
            }
            const uint8_t p = from[sx[i]];
            if (!keyed || p != COLOR_KEY) {
                to[i] = p;
            }
        }
    }
    return DD_OK;
}

HRESULT CSurface::ColorFill(const RECT* rect, uint8_t index) {
    RECT r{0, 0, m_width, m_height};
    if (rect) {
        r = *rect;
    }
    if (!ClipRectTo(r, m_width, m_height)) {
        return DD_OK;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        std::memset(Row(y) + r.left, index, static_cast<size_t>(r.right - r.left));
    }
    return DD_OK;
}
