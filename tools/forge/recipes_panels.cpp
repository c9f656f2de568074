// The panel screens' entries of the graphic archive: the palette and plane of the configuration screen
// (which the collection shows too) and the mission board's two sheets.
//
// Every pixel is one of the 64 common colours or 255 (transparent), so the pictures look the same under
// the common palette, the panel palette and, for the board's sheets, a stage palette that replaces
// entries 64..191. The art is flat: bevelled frames, tesserae and rows that repeat.
#include <string>
#include <vector>

#include "frontend/config_scene.h"
#include "tools/forge/common_palette.h"
#include "tools/forge/glyph_renderer.h"
#include "tools/forge/pixel_art.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

// Common colours: eight ramps of eight (grey from black to white; every other hue from a pale tint
// through the pure hue to near black).
enum Hue : int { GREY = 0, RED, CYAN, GOLD, BLUE, GREEN, VIOLET, ORANGE };
constexpr uint8_t Ink(Hue hue, int level) {
    return static_cast<uint8_t>(hue * 8 + level);
}
constexpr uint8_t kBlack = Ink(GREY, 0);
constexpr uint8_t kWhite = Ink(GREY, 7);

// A bevelled panel: an outer light-and-dark rim, a dark body and an inner line.
void DrawPanel(Cell& c, Hue hue) {
    const int w = c.Width(), h = c.Height();
    c.Tile(0, 0, w, h, 4, Ink(hue, 0), Ink(hue, 6), Ink(hue, 7));
    c.Outline(8, 8, w - 16, h - 16, 2, Ink(hue, 2));
    c.Fill(10, 10, w - 20, h - 20, Ink(GREY, 1));
}

// A backdrop tile: a bevelled tessera on the left and a smaller one below it, the rest transparent so the
// region's fill shows.
void DrawTile(Cell& c, Hue hue) {
    c.Tile(8, 8, 64, 40, 3, Ink(hue, 3), Ink(hue, 4), Ink(hue, 6));
    c.Tile(40, 72, 40, 40, 3, Ink(hue, 3), Ink(hue, 5), Ink(hue, 7));
}

// The configuration plane: the panel at (0, 0), the two tiles at (512, 0) and (512, 128), and the
// collection's three colours of ten large digits from (480, 384).
Bytes ConfigPlane() {
    Canvas canvas(640, 480);
    Cell panel(canvas, RECT{0, 0, CONFIG_PANEL_WIDTH, CONFIG_PANEL_HEIGHT});
    DrawPanel(panel, BLUE);
    for (int i = 0; i < 2; ++i) {
        const int y = CONFIG_TILE_SIZE * i;
        Cell tile(canvas, RECT{CONFIG_TILE_X, y, CONFIG_TILE_X + CONFIG_TILE_SIZE, y + CONFIG_TILE_SIZE});
        DrawTile(tile, i == 0 ? BLUE : VIOLET);
    }
    GlyphRenderer digits(platform::FontFace::Sans, 22, true);
    static constexpr uint8_t kDigitInk[3] = {kWhite, Ink(GREY, 3), Ink(GOLD, 1)};
    for (int d = 0; d < 10; ++d) {
        const std::vector<uint8_t> mask =
            digits.Render(std::string(1, static_cast<char>('0' + d)), 16, 32, 5, 14);
        for (int colour = 0; colour < 3; ++colour) {
            const int x = 480 + 16 * d, y = 384 + 32 * colour;
            Cell cell(canvas, RECT{x, y, x + 16, y + 32});
            cell.Mask(0, 0, 16, 32, mask, kDigitInk[colour], Edge::Outline, kBlack);
        }
    }
    return canvas.Bytes();
}

} // namespace

void RegisterPanelRecipes(Forge& forge) {
    forge.Require(CONFIG_PALETTE_ENTRY, "panel palette", Need::Palette());
    forge.Recipe(CONFIG_PALETTE_ENTRY, "panel palette", PACKED_PALETTE, MakeCommonPalette);
    forge.Require(CONFIG_PLANE_ENTRY, "panel plane", Need::Picture());
    forge.Recipe(CONFIG_PLANE_ENTRY, "panel plane", PACKED_PICTURE, ConfigPlane);
}

} // namespace forge
