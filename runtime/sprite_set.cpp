/*
 * Describes sprites as cells, rectangles on one plane, that share a draw rectangle and a hit
 * rectangle and may each have a 32x32 bit mask. Setup order matters: SetCell fixes the size,
 * BuildMask and the FitHitRect methods measure a picture with it, and SetHotSpot comes last to
 * shift both rectangles so that they are relative to the hot spot. The draw methods then add the
 * draw rectangle's corner to a 16.16 position and hand the cell to the renderer. Rotation writes
 * turned copies into the cells of a set that FitRotated has sized beforehand.
 */
#include "runtime/sprite_set.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/error_log.h"
#include "runtime/renderer.h"
#include "runtime/surface_lock.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"

namespace {

// The empty hit rectangle: it contains nothing.
constexpr RECT kNoHit{640, 480, 0, 0};
// Palette index of the hit masks painted into the plane.
constexpr uint8_t kHitDisplayIndex = 191;

// The HIT DISP setting: whether the hit masks are painted into the planes.
bool HitDisplayEnabled() {
    return CFG_HIT_DISP.Get(vlt::mSystemData.mSettings) != 0;
}

// Paints the solid bits of a mask block into the plane at the cell's top-left, inside the surface.
void PaintMask(CPlane* plane, const RECT& cell, const SpriteSet::MaskBlock& mask) {
    CSurface* surface = plane ? plane->GetSurface() : nullptr;
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (SurfaceLock(surface, &bits, &pitch, nullptr, 0) != 0) {
        return;
    }
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) {
            // Bit 31 is the leftmost column. Each pixel is tested against the surface, so a cell
            // that hangs over an edge is clipped instead of writing outside the locked memory.
            const int x = cell.left + c, y = cell.top + r;
            if ((mask[r] >> (31 - c) & 1) && x >= 0 && y >= 0 && x < surface->Width() &&
                y < surface->Height()) {
                bits[static_cast<ptrdiff_t>(y) * pitch + x] = kHitDisplayIndex;
            }
        }
    }
    SurfaceUnlock(surface, nullptr);
}

// The bounding box (right and bottom exclusive) of the non-zero pixels of a w x h window.
std::optional<RECT> OpaqueBox(const PictureView& picture, int x, int y, int w, int h) {
    // The extreme start values let the first pixel found set all four sides: a lone pixel at
    // column 3, row 5 gives {3, 5, 4, 6}.
    RECT box{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 0, 0};
    bool found = false;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            if (picture.At(x + c, y + r) != 0) {
                found = true;
                box.left = std::min(box.left, c);
                box.top = std::min(box.top, r);
                box.right = std::max(box.right, c + 1);
                box.bottom = std::max(box.bottom, r + 1);
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    return box;
}

// pos + delta, held inside the 32-bit range so a position far off the screen stays off it.
int32_t MoveFx(int32_t pos, int64_t delta) {
    // The sum is made in 64 bits: 32767 pixels plus 2 would wrap to a negative 32-bit position,
    // and is held at the maximum instead.
    const int64_t v = static_cast<int64_t>(pos) + delta;
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Cell returns a reference, so its answer for a bad number needs an object that outlives the call.
const RECT kNoCell{};

} // namespace

// A negative count makes an empty set. m_cells is sized from m_count, so m_count must stay
// declared before it in the class, because members are initialised in declaration order.
SpriteSet::SpriteSet(CPlane* plane, int count, int withMasks)
    : m_count(std::max(count, 0)), m_cells(static_cast<size_t>(m_count)), m_plane(plane) {
    if (withMasks) {
        m_masks.assign(static_cast<size_t>(m_count), MaskBlock{});
    }
}

SpriteSet::~SpriteSet() = default;

bool SpriteSet::CheckCell(int cell, const char* who) const {
    if (cell >= 0 && cell < m_count) {
        return true;
    }
    CErrorLog::OutF("%s セル番号 %d が範囲外 (セル数 %d)", who, cell, m_count);
    return false;
}

const RECT& SpriteSet::Cell(int i) const {
    return i >= 0 && i < m_count ? m_cells[static_cast<size_t>(i)] : kNoCell;
}

const SpriteSet::MaskBlock* SpriteSet::Mask(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_masks.size() ? &m_masks[static_cast<size_t>(i)] : nullptr;
}

void SpriteSet::SetCell(int i, int x, int y, int w, int h) {
    if (!CheckCell(i, "SpriteSet::SetCell")) {
        return;
    }
    m_cells[static_cast<size_t>(i)] = RECT{x, y, x + w, y + h};
    // One draw rectangle serves the whole set: the last call decides the size, and each call
    // undoes an earlier hot spot.
    m_drawRect = RECT{0, 0, w, h};
}

void SpriteSet::SetHitRect(int x, int y, int w, int h) {
    m_hitRect = RECT{x, y, x + w, y + h};
}

// The shift is relative and adds up. On a 32x32 cell, (16, 16) gives {-16, -16, 16, 16}; a second
// identical call would give {-32, -32, 0, 0}.
void SpriteSet::SetHotSpot(int x, int y) {
    for (RECT* r : {&m_drawRect, &m_hitRect}) {
        r->left -= x;
        r->top -= y;
        r->right -= x;
        r->bottom -= y;
    }
}

void SpriteSet::BuildMask(int i, const PictureView& picture, int x, int y) {
    if (!CheckCell(i, "SpriteSet::BuildMask")) {
        return;
    }
    if (m_masks.empty()) {
        CErrorLog::Out("SpriteSet::BuildMask マスクを持たないスプライトセット");
        return;
    }
    MaskBlock& mask = m_masks[static_cast<size_t>(i)];
    // The right edge equals the width only before SetHotSpot: a 32-wide cell with its hot spot at
    // 16 would show 16 here and take the wrong branch.
    const int w = m_drawRect.right;
    if (w == 32) {
        for (int r = 0; r < 32; ++r) {
            uint32_t bits = 0;
            for (int c = 0; c < 32; ++c) {
                bits = bits << 1 | (picture.At(x + c, y + r) != 0 ? 1u : 0u);
            }
            mask[static_cast<size_t>(r)] = bits;
        }
    } else if (w == 16) {
        // Clears rows 16 to 31, which the loop does not write. In this size only pixels of value 1
        // are solid, while the 32-wide branch takes any non-zero value.
        mask.fill(0);
        for (int r = 0; r < 16; ++r) {
            uint32_t bits = 0;
            for (int c = 0; c < 16; ++c) {
                if (picture.At(x + c, y + r) == 1) {
                    // Column 0 is set in bit 15 and shifted 16 times to bit 31, column 15 once to
                    // bit 16, so the mask is left-aligned like a 32-wide one.
                    bits |= 0x8000;
                }
                bits <<= 1;
            }
            mask[static_cast<size_t>(r)] = bits;
        }
    } else {
        // Other widths keep the mask they had.
        return;
    }
    if (HitDisplayEnabled()) {
        PaintMask(m_plane, m_cells[static_cast<size_t>(i)], mask);
    }
}

// The size is a difference of edges and survives SetHotSpot, but the result is measured from the
// window's corner, so it still needs that shift afterwards.
void SpriteSet::FitHitRect(const PictureView& picture, int x, int y) {
    const int w = m_drawRect.right - m_drawRect.left, h = m_drawRect.bottom - m_drawRect.top;
    m_hitRect = OpaqueBox(picture, x, y, w, h).value_or(kNoHit);
}

void SpriteSet::FitHitRectSymmetric(const PictureView& picture, int x, int y) {
    const int w = m_drawRect.right - m_drawRect.left, h = m_drawRect.bottom - m_drawRect.top;
    const std::optional<RECT> box = OpaqueBox(picture, x, y, w, h);
    if (!box) {
        m_hitRect = kNoHit;
        return;
    }
    const int cx = w / 2;
    // The nearer side sets the half width: with w 32 and a box from 4 to 30, the margins are 12
    // and 14, giving 4 to 28.
    const int k = std::min(cx - box->left, box->right - cx);
    m_hitRect = RECT{cx - k, box->top, cx + k, box->bottom};
}

void SpriteSet::FitHitRectSquare(const PictureView& picture, int x, int y) {
    const int w = m_drawRect.right - m_drawRect.left, h = m_drawRect.bottom - m_drawRect.top;
    const std::optional<RECT> box = OpaqueBox(picture, x, y, w, h);
    if (!box) {
        m_hitRect = kNoHit;
        return;
    }
    const int cx = w / 2, cy = h / 2;
    // The smallest of four margins: in a 32x32 window the box {6, 2, 28, 30} gives 10, 12, 14 and
    // 14, so the square is {6, 6, 26, 26}.
    const int k = std::min({cx - box->left, box->right - cx, cy - box->top, box->bottom - cy});
    m_hitRect = RECT{cx - k, cy - k, cx + k, cy + k};
}

void SpriteSet::Draw(int cell, int32_t x, int32_t y) const {
    if (!CheckCell(cell, "SpriteSet::Draw") || !vlt::mRenderer) {
        return;
    }
    // The hot spot lands on x, y: at x = 100 pixels with a left edge of -16, the blit starts at
    // 84.
    vlt::mRenderer->Blt(m_plane, MoveFx(x, static_cast<int64_t>(m_drawRect.left) << 16),
                        MoveFx(y, static_cast<int64_t>(m_drawRect.top) << 16),
                        m_cells[static_cast<size_t>(cell)]);
}

void SpriteSet::DrawOpaque(int cell, int32_t x, int32_t y) const {
    if (!CheckCell(cell, "SpriteSet::DrawOpaque") || !vlt::mRenderer) {
        return;
    }
    vlt::mRenderer->BltOpaque(m_plane, MoveFx(x, static_cast<int64_t>(m_drawRect.left) << 16),
                              MoveFx(y, static_cast<int64_t>(m_drawRect.top) << 16),
                              m_cells[static_cast<size_t>(cell)]);
}

void SpriteSet::DrawScaledXY(int cell, int32_t x, int32_t y, int32_t sx, int32_t sy) const {
    if (!CheckCell(cell, "SpriteSet::DrawScaledXY") || !vlt::mRenderer) {
        return;
    }
    // Scales are 16.16, so pixels times scale is already a 16.16 distance: -16 at 0x8000 moves the
    // corner by -8 pixels, keeping the hot spot fixed at any scale.
    vlt::mRenderer->BltScaled(m_plane, MoveFx(x, static_cast<int64_t>(m_drawRect.left) * sx),
                              MoveFx(y, static_cast<int64_t>(m_drawRect.top) * sy),
                              m_cells[static_cast<size_t>(cell)], sx, sy);
}

void SpriteSet::DrawScaled(int cell, int32_t x, int32_t y, int32_t s) const {
    DrawScaledXY(cell, x, y, s, s);
}

void SpriteSet::CopyCell(int from, int to) {
    if (!CheckCell(from, "SpriteSet::CopyCell") || !CheckCell(to, "SpriteSet::CopyCell")) {
        return;
    }
    CSurface* surface = m_plane ? m_plane->GetSurface() : nullptr;
    if (!surface) {
        return;
    }
    const RECT& dst = m_cells[static_cast<size_t>(to)];
    // Only the target's corner is used; the size copied is that of the source cell.
    surface->BltFast(dst.left, dst.top, *surface, m_cells[static_cast<size_t>(from)], false);
}

void SpriteSet::RotateCell(int srcCell, SpriteSet& dstSet, int dstCell, int angle) const {
    RotateInto(srcCell, dstSet, dstCell, nullptr, angle, "SpriteSet::RotateCell");
}

void SpriteSet::RotateCellMirrored(int srcCell, SpriteSet& dstSet, int dstCell, int mirrorCell,
                                   int angle) const {
    RotateInto(srcCell, dstSet, dstCell, &mirrorCell, angle, "SpriteSet::RotateCellMirrored");
}

void SpriteSet::RotateInto(int srcCell, SpriteSet& dstSet, int dstCell, const int* mirrorCell, int angle,
                           const char* who) const {
    if (!CheckCell(srcCell, who) || !dstSet.CheckCell(dstCell, who) ||
        (mirrorCell && !dstSet.CheckCell(*mirrorCell, who))) {
        return;
    }
    // When the renderer is not painting, the target cell keeps its old pixels. Without a renderer
    // the work goes on, since the rotation functions are static.
    if (vlt::mRenderer && !vlt::mRenderer->Painting()) {
        return;
    }
    CSurface* from = m_plane ? m_plane->GetSurface() : nullptr;
    CSurface* to = dstSet.m_plane ? dstSet.m_plane->GetSurface() : nullptr;
    PixelBuffer src, dst;
    if (SurfaceLock(from, &src.bits, &src.pitch, nullptr, 0) != 0) {
        return;
    }
    src.width = from->Width();
    src.height = from->Height();
    // Two sets may share a surface. It is then locked once, and unlocked once below.
    if (to == from) {
        dst = src;
    } else if (SurfaceLock(to, &dst.bits, &dst.pitch, nullptr, 0) != 0) {
        SurfaceUnlock(from, nullptr);
        return;
    } else {
        dst.width = to->Width();
        dst.height = to->Height();
    }
    const RECT& srcRect = m_cells[static_cast<size_t>(srcCell)];
    const RECT& dstRect = dstSet.m_cells[static_cast<size_t>(dstCell)];
    // The hot spot in surface coordinates: a cell at 64 with a left edge of -16 turns about 80.
    const POINT srcCentre{srcRect.left - m_drawRect.left, srcRect.top - m_drawRect.top};
    const POINT dstCentre{dstRect.left - dstSet.m_drawRect.left, dstRect.top - dstSet.m_drawRect.top};
    if (mirrorCell) {
        Renderer::RotateBltMirrored(srcRect, srcCentre, dstRect,
                                    dstSet.m_cells[static_cast<size_t>(*mirrorCell)], dstCentre, src, dst,
                                    angle);
    } else {
        Renderer::RotateBlt(srcRect, srcCentre, dstRect, dstCentre, src, dst, angle);
    }
    if (to != from) {
        SurfaceUnlock(to, nullptr);
    }
    SurfaceUnlock(from, nullptr);
}

void SpriteSet::FitRotated(SpriteSet& dstSet, int angle, int maxWidth, int maxHeight) const {
    const int64_t c = CosFx(angle), s = SinFx(angle);
    // The two top corners; the bottom ones are their opposites about the hot spot.
    const int64_t x1 = (c * m_drawRect.left - s * m_drawRect.top) >> 16;
    const int64_t y1 = (c * m_drawRect.top + s * m_drawRect.left) >> 16;
    const int64_t x2 = (c * m_drawRect.right - s * m_drawRect.top) >> 16;
    const int64_t y2 = (c * m_drawRect.top + s * m_drawRect.right) >> 16;
    auto roundUp = [](int64_t v) { return (v + 3) & ~int64_t{3}; };
    // Half sizes round up to a multiple of 4, then meet the limit. For {-16, -16, 16, 16} with
    // sine and cosine 46341, the corners reach 22 across and 23 down, so both halves become 24 and
    // the cells 48x48.
    const int hw =
        static_cast<int>(std::min<int64_t>(roundUp(std::max(std::llabs(x1), std::llabs(x2))), maxWidth / 2));
    const int hh =
        static_cast<int>(std::min<int64_t>(roundUp(std::max(std::llabs(y1), std::llabs(y2))), maxHeight / 2));
    dstSet.m_drawRect = RECT{-hw, -hh, hw, hh};
    // Cells keep their top-left corners, so they must lie far enough apart for the new size.
    // Rotating into the set before this call would use the old rectangles and centre.
    for (RECT& cell : dstSet.m_cells) {
        cell.right = cell.left + 2 * hw;
        cell.bottom = cell.top + 2 * hh;
    }
}
