/*
 * Turns shapes, text and masks into palette indices in an 8-bit picture. Each drawing call of Cell
 * ends in Cell::Put, which clips to the cell and shifts to canvas coordinates, and then in
 * Canvas::Put, which clips to the picture, so coordinates may run over either edge. Text and Mask
 * pass their drawing to WithEdge, which lays down the edge before the shape. Nothing blends: a
 * later call overwrites an earlier one, so callers draw from back to front.
 */
#include "tools/forge/pixel_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace forge {

namespace {

// Each row string must be as wide as ShapeOf says for its font, because Text indexes the
// characters without looking for the string's end.
struct Glyph {
    char c;
    // Small glyphs leave rows 5 and 6 null, so a reader must take the row count from ShapeOf, not
    // from the array's size.
    std::array<const char*, 7> rows; // the font's height of rows; unused rows null
};

// 3x5: digits and capitals.
constexpr Glyph kSmallGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'.', {"...", "...", "...", "...", ".#."}}, {'-', {"...", "...", "###", "...", "..."}},
};

// 5x7: digits, capitals and a few signs.
constexpr Glyph kLargeGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'*', {".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."}}, // the times sign
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    {'>', {"#....", ".#...", "..#..", "...#.", "..#..", ".#...", "#...."}},
};

struct FontShape {
    int width, height;
};

FontShape ShapeOf(BitmapFont font) {
    return font == BitmapFont::Small ? FontShape{3, 5} : FontShape{5, 7};
}

// A linear search that gives null for a character outside the font's table, the space among them.
// The result points into a constant table, so it stays valid.
const Glyph* FindGlyph(BitmapFont font, char c) {
    // Both tables hold capitals only, so 'q' is looked up as 'Q'.
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    const Glyph* first = font == BitmapFont::Small ? std::begin(kSmallGlyphs) : std::begin(kLargeGlyphs);
    const Glyph* last = font == BitmapFont::Small ? std::end(kSmallGlyphs) : std::end(kLargeGlyphs);
    const Glyph* g = std::find_if(first, last, [c](const Glyph& glyph) { return glyph.c == c; });
    return g == last ? nullptr : g;
}

// Runs draw(dx, dy, index) for the edge's copies (in edgeIndex), then once more for the shape itself.
template <typename Draw> void WithEdge(Edge edge, uint8_t edgeIndex, uint8_t index, Draw draw) {
    // The copies overlap the shape itself: in a stroke two pixels wide, each pixel's copy lands on
    // its neighbour. Drawing the shape last restores those pixels.
    if (edge == Edge::Outline) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx || dy) {
                    draw(dx, dy, edgeIndex);
                }
            }
        }
    } else if (edge == Edge::Shadow) {
        // Three copies leave no notch at the corner: a lone pixel becomes a 2x2 block with the
        // shape's colour at its top left.
        draw(1, 0, edgeIndex);
        draw(0, 1, edgeIndex);
        draw(1, 1, edgeIndex);
    }
    draw(0, 0, index);
}

// A pitch above zero is taken as it is, in final pixels and not multiplied by the scale. Otherwise
// the small font at scale 2 advances (3 + 1) * 2 = 8 pixels.
int PitchOf(BitmapFont font, int scale, int pitch) {
    return pitch > 0 ? pitch : (ShapeOf(font).width + 1) * scale;
}

} // namespace

// Negative sizes become 0 and give an empty picture. The pixel count is computed from the clamped
// members, which works because they are declared, and so initialised, before m_pixels.
Canvas::Canvas(int width, int height, uint8_t fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), fill) {}

uint8_t Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return kClear;
    }
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void Canvas::Put(int x, int y, uint8_t index) {
    // Testing x by itself matters: in a canvas 640 wide, (640, 0) would otherwise land on index
    // 640, the first pixel of row 1.
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
        m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = index;
    }
}

std::vector<uint8_t> Canvas::Rows(int rows) const {
    // Asking for more rows than there are gives the whole picture, and a negative count gives no
    // bytes.
    rows = std::clamp(rows, 0, m_height);
    return std::vector<uint8_t>(m_pixels.begin(), m_pixels.begin() + static_cast<ptrdiff_t>(rows) *
                                                                         static_cast<ptrdiff_t>(m_width));
}

// The rectangle is copied but the canvas is held by reference, so the canvas must outlive the
// cell.
Cell::Cell(Canvas& canvas, const RECT& rect) : m_canvas(canvas), m_rect(rect) {}

void Cell::Put(int x, int y, uint8_t index) {
    // The right and bottom edges are exclusive. An empty or inverted rectangle has no width or
    // height above zero, so no coordinate passes and nothing is drawn.
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) {
        m_canvas.Put(m_rect.left + x, m_rect.top + y, index);
    }
}

// A width or height of zero or less draws nothing, which Tile relies on when its edges leave no
// room for a body.
void Cell::Fill(int x, int y, int w, int h, uint8_t index) {
    for (int r = y; r < y + h; ++r) {
        for (int c = x; c < x + w; ++c) {
            Put(c, r, index);
        }
    }
}

// The four bars overlap at the corners in the same colour. The thickness must not exceed w or h,
// or a bar would reach past the rectangle's far side.
void Cell::Outline(int x, int y, int w, int h, int thickness, uint8_t index) {
    Fill(x, y, w, thickness, index);
    Fill(x, y + h - thickness, w, thickness, index);
    Fill(x, y, thickness, h, index);
    Fill(x + w - thickness, y, thickness, h, index);
}

// Three fills stacked from back to front: dark over everything, light without the last `edge`
// columns and rows, then the inset body. An 8x8 tile with edge 1 gets 7x7 of light and 6x6 of
// body, and its top-right and bottom-left corners stay dark.
void Cell::Tile(int x, int y, int w, int h, int edge, uint8_t light, uint8_t body, uint8_t dark) {
    Fill(x, y, w, h, dark);
    Fill(x, y, w - edge, h - edge, light);
    Fill(x + edge, y + edge, w - 2 * edge, h - 2 * edge, body);
}

void Cell::Ring(int cx2, int cy2, double rInner, double rOuter, uint8_t index) {
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            // Distances run from pixel centres, hence the 0.5. A cx2 of 16 puts the centre on the
            // border between columns 7 and 8, while 17 puts it in the middle of column 8.
            const double dx = x + 0.5 - cx2 / 2.0, dy = y + 0.5 - cy2 / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy);
            // The inner radius is included and the outer is not, so two rings sharing a radius
            // neither overlap nor leave a gap. An inner radius of 0 gives a filled disc.
            if (d >= rInner && d < rOuter) {
                Put(x, y, index);
            }
        }
    }
}

void Cell::Line(int x1, int y1, int x2, int y2, uint8_t index) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    // One pixel per step along the longer axis keeps the line free of gaps. When both ends
    // coincide there are 0 steps, and the loop still draws that one point.
    const int steps = std::max(dx, dy);
    for (int i = 0; i <= steps; ++i) {
        // Rounds to the nearest pixel in whole numbers. Division truncates towards zero, so the
        // added half takes the sign of the direction: going from 0 to -3 in 4 steps, step 1 gives
        // (-6 - 4) / 8 = -1. Exact halves round away from the start, so a line drawn from its
        // other end can differ.
        const int x = steps ? x1 + ((x2 - x1) * i * 2 + (x2 > x1 ? steps : -steps)) / (2 * steps) : x1;
        const int y = steps ? y1 + ((y2 - y1) * i * 2 + (y2 > y1 ? steps : -steps)) / (2 * steps) : y1;
        Put(x, y, index);
    }
}

void Cell::Text(int x, int y, std::string_view text, BitmapFont font, uint8_t index, int scale, int pitch,
                Edge edge, uint8_t edgeIndex) {
    const FontShape shape = ShapeOf(font);
    const int step = PitchOf(font, scale, pitch);
    // The whole text is drawn once per edge copy, not glyph by glyph, so the edge of one letter
    // cannot cover the ink of its neighbour. The edge stays one pixel wide at any scale.
    WithEdge(edge, edgeIndex, index, [&](int dx, int dy, uint8_t colour) {
        int gx = x + dx;
        for (char c : text) {
            if (const Glyph* g = FindGlyph(font, c)) {
                for (int r = 0; r < shape.height; ++r) {
                    for (int col = 0; col < shape.width; ++col) {
                        if (g->rows[static_cast<size_t>(r)][col] == '#') {
                            Fill(gx + col * scale, y + dy + r * scale, scale, scale, colour);
                        }
                    }
                }
            }
            // The advance also happens for a character without a glyph, which makes the gap and
            // keeps the layout in step with TextWidth. It counts bytes, so a multi-byte character
            // leaves several gaps.
            gx += step;
        }
    });
}

void Cell::Mask(int x, int y, int w, int h, const std::vector<uint8_t>& mask, uint8_t index, Edge edge,
                uint8_t edgeIndex) {
    WithEdge(edge, edgeIndex, index, [&](int dx, int dy, uint8_t colour) {
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const size_t i = static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c);
                // Any value but 0 counts as ink, and pixels past the end of a short mask count as
                // clear.
                if (i < mask.size() && mask[i]) {
                    Put(x + dx + c, y + dy + r, colour);
                }
            }
        }
    });
}

int TextWidth(std::string_view text, BitmapFont font, int scale, int pitch) {
    // An empty text needs its own case, because size() - 1 would wrap round below zero.
    if (text.empty()) {
        return 0;
    }
    // The last glyph adds its ink but no gap: "COMPLETE" in the large font at scale 2 is 12 * 7 +
    // 10 = 94 pixels. Edge pixels are not counted.
    return PitchOf(font, scale, pitch) * static_cast<int>(text.size() - 1) + ShapeOf(font).width * scale;
}

} // namespace forge
