// Pixel art for the forge's pictures: an 8-bit canvas, drawing clipped to one cell of it, and two small
// bitmap fonts (3x5 and 5x7 pixels) for labels and captions.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace forge {

// The transparent index of every picture plane.
inline constexpr uint8_t kClear = 255;

// An 8-bit picture of width x height pixels, row after row, every pixel kClear to start with.
class Canvas {
public:
    Canvas(int width, int height, uint8_t fill = kClear);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixel at (x, y); kClear outside the canvas.
    uint8_t At(int x, int y) const;
    void Put(int x, int y, uint8_t index); // ignored outside the canvas
    const std::vector<uint8_t>& Bytes() const { return m_pixels; }
    // The first `rows` rows (the bytes of an entry that holds only the rows its readers use).
    std::vector<uint8_t> Rows(int rows) const;

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

// The bitmap fonts: each glyph is a list of rows, '#' for ink.
enum class BitmapFont {
    Small, // 3x5 digits and capitals
    Large, // 5x7 digits, capitals and a few signs
};

// A dark edge that keeps light shapes readable on any picture: none, a one-pixel outline all round, or a
// one-pixel shadow to the right and below.
enum class Edge { None, Outline, Shadow };

// Drawing into one rectangle of a canvas, in the rectangle's own coordinates; nothing outside the
// rectangle is touched.
class Cell {
public:
    Cell(Canvas& canvas, const RECT& rect);

    int Width() const { return m_rect.right - m_rect.left; }
    int Height() const { return m_rect.bottom - m_rect.top; }

    void Put(int x, int y, uint8_t index);
    void Fill(int x, int y, int w, int h, uint8_t index);
    // A rectangle outline `thickness` pixels wide.
    void Outline(int x, int y, int w, int h, int thickness, uint8_t index);
    // A bevelled tile: light top and left edges, dark bottom and right edges, `edge` pixels wide, and the
    // body between them.
    void Tile(int x, int y, int w, int h, int edge, uint8_t light, uint8_t body, uint8_t dark);
    // Pixels whose centres lie within the ring rInner..rOuter (in pixels) of the centre (cx, cy), which may
    // lie on a half pixel: the centre is (cx2 / 2, cy2 / 2).
    void Ring(int cx2, int cy2, double rInner, double rOuter, uint8_t index);
    // A straight line of single pixels, both ends drawn.
    void Line(int x1, int y1, int x2, int y2, uint8_t index);
    // Text in a bitmap font: each glyph pixel becomes a scale x scale block, glyphs `pitch` pixels apart
    // (0: the glyph width plus one, times scale). Characters the font lacks leave a gap.
    void Text(int x, int y, std::string_view text, BitmapFont font, uint8_t index, int scale = 1,
              int pitch = 0, Edge edge = Edge::None, uint8_t edgeIndex = 0);
    // A 0/1 mask of w x h pixels with its top-left at (x, y): index where the mask is 1.
    void Mask(int x, int y, int w, int h, const std::vector<uint8_t>& mask, uint8_t index,
              Edge edge = Edge::None, uint8_t edgeIndex = 0);

private:
    Canvas& m_canvas;
    RECT m_rect;
};

// The width in pixels of a text in a bitmap font (as Cell::Text lays it out).
int TextWidth(std::string_view text, BitmapFont font, int scale = 1, int pitch = 0);

} // namespace forge
