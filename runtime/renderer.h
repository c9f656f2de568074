// The renderer: clipped, offset blits from picture planes into the display's back surface, fills, the copy
// of the field image, software lines and polygon edges, and the rotating copiers used for turned sprites.
#pragma once

#include <cstdint>

#include "platform/plane.h"
#include "platform/types.h"

// A locked 8-bit pixel buffer. The rotators read and write only inside its width x height.
struct PixelBuffer {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Source row offsets (row x source pitch) shared by the rotators; rebuilt whenever the pitch changes.
extern uint32_t gaRotateRowOffset[480];

class Renderer {
public:
    // Clip (0, 0, 640, 480), offsets 0; clears the rotators' row table.
    Renderer();

    // Copies the rectangle into the clip; null restores the full screen.
    void SetClip(const RECT* rect);
    // Moves every later blit (not fills, lines or the field image) by (x, y), 16.16.
    void SetOffset(int32_t x, int32_t y);
    // Whether blits, fills, the field image and turned sprite copies write pixels (they do by default).
    // A renderer that does not paint still places and clips all of them, for headless runs of play that
    // read no pixel back.
    void SetPainting(bool painting) { m_painting = painting; }
    bool Painting() const { return m_painting; }
    // The keyed pixels (Blt and BltScaled, after clipping) that may still be painted, so that a frame
    // crowded with thousands of large sprites cannot take its painting without bound: a sprite larger than
    // what is left is placed and clipped as ever but not painted; each painted one takes its pixels off, a
    // stretched one kStretchCost times its pixels (its columns are gathered one by one, which costs about
    // that much more). kNoSpriteBudget (the start) paints every sprite.
    static constexpr int64_t kNoSpriteBudget = -1;
    static constexpr int64_t kStretchCost = 3;
    void SetSpriteBudget(int64_t pixels) { m_spriteBudget = pixels; }
    int64_t SpriteBudget() const { return m_spriteBudget; }
    // The sprites the budget has left unpainted since this renderer was made.
    int64_t UnpaintedSprites() const { return m_unpainted; }

    // Keyed blit of the plane's source rectangle to the 16.16 position, trimmed to the clip. A source
    // rectangle that does not lie inside the plane draws nothing.
    void Blt(CPlane* plane, int32_t x, int32_t y, const RECT& src);
    // The same without the colour key.
    void BltOpaque(CPlane* plane, int32_t x, int32_t y, const RECT& src);
    // Opaque blit of the plane's whole (0, 0, 640, 480).
    void BltScreen(CPlane* plane, int32_t x, int32_t y);
    // Keyed stretched blit; sx and sy are 16.16 scales. A scale of 0 or less draws nothing.
    void BltScaled(CPlane* plane, int32_t x, int32_t y, const RECT& src, int32_t sx, int32_t sy);
    // Fills the rectangle (null: the whole screen), intersected with the clip and the surface, with
    // palette index colour & 255.
    void FillRect(const RECT* rect, uint32_t colour);
    // Copies the clip rectangle of a 640x480 image of pitch 640 to the same place on the back surface.
    void PutScreenImage(const uint8_t* bits);
    // Clips the 16.16 line to the 640x480 screen and draws it with DrawLine.
    void DrawClippedLine(uint8_t* bits, int pitch, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         uint32_t colour);

    // Renders srcRect of src turned by angle (4096 per turn) about srcCentre into dstRect of dst about
    // dstCentre. Pixels whose sample falls outside the source rectangle (or the source buffer) are 255;
    // nothing is written outside dst. A destination larger than dst draws nothing.
    static void RotateBlt(const RECT& srcRect, POINT srcCentre, const RECT& dstRect, POINT dstCentre,
                          const PixelBuffer& src, const PixelBuffer& dst, int angle);
    // As RotateBlt, and also writes the left-right mirror image of the result into mirrorRect of dst
    // (mirrorRect has the destination's width and height).
    static void RotateBltMirrored(const RECT& srcRect, POINT srcCentre, const RECT& dstRect,
                                  const RECT& mirrorRect, POINT dstCentre, const PixelBuffer& src,
                                  const PixelBuffer& dst, int angle);

private:
    void BltFast(CPlane* plane, int32_t x, int32_t y, const RECT& src, bool keyed);
    // Whether a keyed sprite painted into dst at cost a pixel is within the budget, taking it off when it is.
    bool Afford(const RECT& dst, int64_t cost);

    RECT m_clip{0, 0, 640, 480};
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    bool m_painting = true;
    int64_t m_spriteBudget = kNoSpriteBudget;
    int64_t m_unpainted = 0;
};

// While it lives the renderer paints every sprite, outside its sprite budget; the budget left is as it was
// afterwards. For what a crowded frame must still show: the marker, the HUD, the overlays.
class SpriteBudgetPause {
public:
    explicit SpriteBudgetPause(Renderer* renderer)
        : m_renderer(renderer), m_left(renderer ? renderer->SpriteBudget() : Renderer::kNoSpriteBudget) {
        if (m_renderer) {
            m_renderer->SetSpriteBudget(Renderer::kNoSpriteBudget);
        }
    }
    ~SpriteBudgetPause() {
        if (m_renderer) {
            m_renderer->SetSpriteBudget(m_left);
        }
    }
    SpriteBudgetPause(const SpriteBudgetPause&) = delete;
    SpriteBudgetPause& operator=(const SpriteBudgetPause&) = delete;

private:
    Renderer* m_renderer;
    int64_t m_left;
};

// One-pixel line of one palette index into an 8-bit buffer, both ends drawn. Ends off the 640x480 screen
// log "DrawLine::クリッピングの必要があります" and draw nothing.
void DrawLine(uint8_t* bits, int pitch, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

// Widens the per-row spans minX[row]..maxX[row] (480 rows) along one polygon edge, clipped to rows 0..479;
// x is not clipped.
void ScanPolygonEdge(int32_t* minX, int32_t* maxX, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

namespace vlt {
// The renderer of the running program (made and deleted by the root scene); null outside it.
extern Renderer* mRenderer;
} // namespace vlt
