// Sprite sets: equal-sized cells on one picture plane with a common hot spot, a hit rectangle and optional
// 1-bit hit masks, drawn through the renderer; cell copies and rotated renderings into other cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/plane.h"
#include "platform/types.h"

// An 8-bit picture in memory, such as a hit-mask picture read from an archive: width x height pixels whose
// rows lie pitch bytes apart. A mask picture may hold only the rows its windows use, so the builders below
// read it through At, which gives 0 for every pixel outside width x height.
struct PictureView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;

    uint8_t At(int x, int y) const {
        if (!pixels || x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return pixels[static_cast<ptrdiff_t>(y) * pitch + x];
    }
};

class SpriteSet {
public:
    // 32 rows of 32 bits; pixel (c, r) is solid when bit (31 - c) of row r is set.
    using MaskBlock = std::array<uint32_t, 32>;

    // count zeroed cells; with withMasks non-zero also count mask blocks (filled by BuildMask).
    SpriteSet(CPlane* plane, int count, int withMasks);
    ~SpriteSet();
    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    // Set-up, in this order: cells, then the hit rectangle and masks, then the hot spot last.
    // cells[i] = (x, y, x + w, y + h); drawRect = (0, 0, w, h).
    void SetCell(int i, int x, int y, int w, int h);
    // hitRect = (x, y, x + w, y + h) in cell coordinates.
    void SetHitRect(int x, int y, int w, int h);
    // Moves drawRect and hitRect by minus the hot spot.
    void SetHotSpot(int x, int y);
    // Cell i's mask from the cell-sized window at (x, y) of the picture: 32-wide cells take every non-zero
    // pixel as solid, 16-wide cells only pixels of exactly 1 (rows 0..15, bits 31..16); other widths leave
    // the mask as it is.
    void BuildMask(int i, const PictureView& picture, int x, int y);
    // hitRect = the bounding box of the non-zero pixels of the cell-sized window at (x, y); an empty window
    // gives (640, 480, 0, 0), which contains nothing.
    void FitHitRect(const PictureView& picture, int x, int y);
    // The bounding box made left-right symmetric about the cell's centre column by the narrower side.
    void FitHitRectSymmetric(const PictureView& picture, int x, int y);
    // The square about the cell's centre whose half side is the smallest reach of the bounding box.
    void FitHitRectSquare(const PictureView& picture, int x, int y);

    // Drawing at the 16.16 screen position of the hot spot. A cell index out of range draws nothing and logs.
    void Draw(int cell, int32_t x, int32_t y) const;
    void DrawOpaque(int cell, int32_t x, int32_t y) const;
    // Grows and shrinks about the hot spot with 16.16 scales.
    void DrawScaledXY(int cell, int32_t x, int32_t y, int32_t sx, int32_t sy) const;
    void DrawScaled(int cell, int32_t x, int32_t y, int32_t s) const;

    // Copies the pixels of cells[from] onto cells[to] on the same plane (no colour key).
    void CopyCell(int from, int to);
    // Renders cells[srcCell] turned by angle about this set's hot spot into dstSet's cells[dstCell] about
    // dstSet's hot spot.
    void RotateCell(int srcCell, SpriteSet& dstSet, int dstCell, int angle) const;
    // The same, also writing the left-right mirror image of the result into dstSet's cells[mirrorCell].
    void RotateCellMirrored(int srcCell, SpriteSet& dstSet, int dstCell, int mirrorCell, int angle) const;
    // Sizes dstSet's cells to hold this set's cell turned by angle: half sizes rounded up to multiples of 4
    // and limited to maxWidth / 2 and maxHeight / 2; every cell keeps its left and top.
    void FitRotated(SpriteSet& dstSet, int angle, int maxWidth, int maxHeight) const;

    // Hit tests against the marker, its cut line and the walls (defined in play/hit_test.cpp). Positions
    // and scales are 16.16; the results are HIT_* flags to OR into vlt::mMarkerHit.
    void GetHitRect(RECT* out, int32_t x, int32_t y, int32_t scale) const;
    int32_t TouchMarker(int32_t x, int32_t y, int32_t scale) const;
    int32_t HitMarker(int32_t x, int32_t y, int32_t scale) const;
    int32_t HitMarkerCutting(int32_t x, int32_t y, int32_t scale) const;
    int32_t HitMarkerMask(int cell, int32_t x, int32_t y) const;
    bool CanMove(int32_t x, int32_t y, int dx, int dy, int32_t scale) const;
    void DrawHitRect(int32_t x, int32_t y, int32_t scale) const;

    int Count() const { return m_count; }
    // cells[i]; an empty rectangle for an index out of range.
    const RECT& Cell(int i) const;
    CPlane* Plane() const { return m_plane; }
    const RECT& DrawRect() const { return m_drawRect; }
    const RECT& HitRect() const { return m_hitRect; }
    // Cell i's mask block, or null for a set without masks or an index out of range.
    const MaskBlock* Mask(int i) const;

private:
    bool CheckCell(int cell, const char* who) const;
    void RotateInto(int srcCell, SpriteSet& dstSet, int dstCell, const int* mirrorCell, int angle,
                    const char* who) const;

    int m_count;
    std::vector<RECT> m_cells;
    CPlane* m_plane; // not owned
    RECT m_drawRect{};
    RECT m_hitRect{};
    std::vector<MaskBlock> m_masks; // empty for a set made without masks
};
