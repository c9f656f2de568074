#include "platform/surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/keyed_copy.h"
#include "platform/stretch_row.h"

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

namespace {

void CopyRow(uint8_t* to, const uint8_t* from, size_t n, bool keyed) {
    if (keyed) {
        CopyRectKeyed(to, 0, from, 0, n, 1);
    } else {
        std::memcpy(to, from, n);
    }
}

// Walks k = first, first + 1, ... giving floor(k * num / den) without a division per step; first and num
// lie in [0, 2^32) and den is positive, so the first product fits 64 bits unsigned.
class Stepper {
public:
    Stepper(int64_t first, int64_t num, int64_t den)
        : m_den(den), m_whole(num / den), m_part(num % den),
          m_value(static_cast<int64_t>(static_cast<uint64_t>(first) * static_cast<uint64_t>(num) /
                                       static_cast<uint64_t>(den))),
          m_rest(static_cast<int64_t>(static_cast<uint64_t>(first) * static_cast<uint64_t>(num) %
                                      static_cast<uint64_t>(den))) {}
    int64_t Value() const { return m_value; }
    void Next() {
        m_value += m_whole;
        m_rest += m_part;
        if (m_rest >= m_den) {
            m_rest -= m_den;
            ++m_value;
        }
    }

private:
    int64_t m_den, m_whole, m_part, m_value, m_rest;
};

} // namespace

HRESULT CSurface::BltFast(int x, int y, const CSurface& src, const RECT& srcRect, bool keyed) {
    // Clip the source to its surface, moving the destination along, then the destination to this surface,
    // moving the source along.
    int64_t sl = srcRect.left, st = srcRect.top;
    const int64_t sr = std::min<int64_t>(srcRect.right, src.m_width);
    const int64_t sb = std::min<int64_t>(srcRect.bottom, src.m_height);
    int64_t dx = x, dy = y;
    if (sl < 0) {
        dx -= sl;
        sl = 0;
    }
    if (st < 0) {
        dy -= st;
        st = 0;
    }
    if (dx < 0) {
        sl -= dx;
        dx = 0;
    }
    if (dy < 0) {
        st -= dy;
        dy = 0;
    }
    const int64_t w = std::min(sr - sl, m_width - dx);
    const int64_t h = std::min(sb - st, m_height - dy);
    if (w <= 0 || h <= 0) {
        return DD_OK;
    }
    const size_t n = static_cast<size_t>(w);
    if (&src != this) {
        uint8_t* to = Row(static_cast<int>(dy)) + dx;
        const uint8_t* from = src.Row(static_cast<int>(st)) + sl;
        if (keyed) {
            CopyRectKeyed(to, m_pitch, from, src.m_pitch, n, static_cast<size_t>(h));
        } else {
            for (int64_t j = 0; j < h; ++j, to += m_pitch, from += src.m_pitch) {
                std::memcpy(to, from, n);
            }
        }
        return DD_OK;
    }
    // A copy within this surface: each row goes through a buffer, and the rows are taken in the order that
    // reads every source row before it is written, so the result is the rectangle as it was.
    thread_local std::vector<uint8_t> line;
    line.resize(n);
    const bool upward = dy > st;
    for (int64_t k = 0; k < h; ++k) {
        const int64_t j = upward ? h - 1 - k : k;
        const uint8_t* from = Row(static_cast<int>(st + j)) + sl;
        std::memcpy(line.data(), from, n);
        CopyRow(Row(static_cast<int>(dy + j)) + dx, line.data(), n, keyed);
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
    if (dw == sw && dh == sh) {
        return BltFast(dst.left, dst.top, src, srcRect, keyed);
    }
    if (&src == this) {
        // Stretched within this surface: from a copy of it, so that every pixel is read as it was.
        const CSurface before(src);
        return Blt(dst, before, srcRect, keyed);
    }
    RECT d = dst;
    if (!ClipRectTo(d, m_width, m_height)) {
        return DD_OK;
    }
    // Destination column x samples source column srcRect.left + floor((x - dst.left) * sw / dw), which
    // grows with x: the columns that land inside the source are one run, found once per call, and so are
    // the rows.
    thread_local std::vector<int32_t> columns;
    columns.clear();
    int left = d.right;
    Stepper column(d.left - static_cast<int64_t>(dst.left), sw, dw);
    for (int x = d.left; x < d.right; ++x, column.Next()) {
        const int64_t sx = srcRect.left + column.Value();
        if (sx >= src.m_width) {
            break;
        }
        if (sx >= 0) {
            left = std::min(left, x);
            columns.push_back(static_cast<int32_t>(sx));
        }
    }
    if (columns.empty()) {
        return DD_OK;
    }
    const size_t n = columns.size();
    // The rows that land inside the source are one run too: they are gathered into one image (a row that
    // samples the same source row as the one before is copied from it), which is then copied whole.
    thread_local std::vector<uint8_t> image;
    // A row's sampling may write past its end, into the next row's room (which is written after it) or
    // past the last row.
    image.resize(n * static_cast<size_t>(d.bottom - d.top) + CStretchRow::kSpill);
    uint8_t* const first = image.data();
    thread_local CStretchRow sampling;
    sampling.Prepare(columns.data(), n);
    int top = -1;
    size_t rows = 0;
    int64_t gathered = -1; // the source row of the image's last row
    Stepper row(d.top - static_cast<int64_t>(dst.top), sh, dh);
    for (int y = d.top; y < d.bottom; ++y, row.Next()) {
        const int64_t sy = srcRect.top + row.Value();
        if (sy >= src.m_height) {
            break;
        }
        if (sy < 0) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        uint8_t* const to = first + rows * n;
        if (sy == gathered) {
            std::memcpy(to, to - n, n);
        } else {
            sampling.Sample(to, src.Row(static_cast<int>(sy)));
            gathered = sy;
        }
        ++rows;
    }
    if (rows == 0) {
        return DD_OK;
    }
    uint8_t* const at = Row(top) + left;
    if (keyed) {
        CopyRectKeyed(at, m_pitch, first, static_cast<ptrdiff_t>(n), n, rows);
    } else {
        for (size_t j = 0; j < rows; ++j) {
            std::memcpy(at + j * static_cast<size_t>(m_pitch), first + j * n, n);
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
