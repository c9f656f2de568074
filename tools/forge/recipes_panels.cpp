// The panel screens' entries of the graphic archive: the palette and plane of the configuration screen
// (which the collection shows too) and the mission board's two sheets.
//
// Every pixel is one of the 64 common colours or 255 (transparent), so the pictures look the same under
// the common palette, the panel palette and, for the board's sheets, a stage palette that replaces
// entries 64..191. The art is flat: bevelled frames, tesserae and rows that repeat.
#include <string>
#include <vector>

#include "frontend/config_scene.h"
#include "frontend/mission_select_scene.h"
#include "frontend/presenter.h"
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

// ---- The mission board's sheets -------------------------------------------------------------------------

// The presenter: a figure of tesserae, a head over a body. Cells 0..3 bob while it looks aside; cells
// 4..9 turn its face to the front (the eyes move in from the side, the front face smiles).
void DrawPresenter(Cell& c, int cell) {
    static constexpr int kBob[4] = {0, 2, 4, 2};
    const int bob = cell < 4 ? kBob[cell] : 0;
    const int turn = cell < 4 ? 0 : cell - 4; // 0 aside .. 5 front
    c.Tile(40, 70 + bob, 48, 50 - bob, 3, Ink(ORANGE, 0), Ink(ORANGE, 2), Ink(ORANGE, 5));
    c.Tile(28, 16 + bob, 72, 56, 4, Ink(GOLD, 0), Ink(GOLD, 1), Ink(GOLD, 4));
    const int eyes = 70 - 7 * turn; // the pair's left edge: far right when aside, centred at the front
    c.Fill(eyes, 32 + bob, 8, 12, kBlack);
    c.Fill(eyes + 18, 32 + bob, 8, 12, kBlack);
    if (turn == 5) {
        c.Fill(50, 56, 28, 4, Ink(RED, 2));
    }
}

// The side animation: a tessera turning about its upright axis.
void DrawSideTessera(Cell& c, int cell) {
    static constexpr int kWidth[MISSION_SIDE_CELLS] = {96, 64, 16, 64, 96};
    const int w = kWidth[cell];
    c.Tile((MISSION_CELL - w) / 2, 16, w, 96, w > 16 ? 4 : 2, Ink(CYAN, 0), Ink(CYAN, 2), Ink(CYAN, 5));
}

Bytes MissionSheetA() {
    Canvas canvas(640, MISSION_SHEET_A_ROWS);
    for (int i = 0; i < PRESENTER_CELLS; ++i) {
        const int x = MISSION_CELL * (i % 5), y = MISSION_CELL * (i / 5);
        Cell cell(canvas, RECT{x, y, x + MISSION_CELL, y + MISSION_CELL});
        DrawPresenter(cell, i);
    }
    for (int i = 0; i < MISSION_SIDE_CELLS; ++i) {
        const int x = MISSION_CELL * i, y = 2 * MISSION_CELL;
        Cell cell(canvas, RECT{x, y, x + MISSION_CELL, y + MISSION_CELL});
        DrawSideTessera(cell, i);
    }
    return canvas.Bytes();
}

// The board frame (opaque: the board is drawn over it each frame) and the backdrop tiles.
Bytes MissionSheetB() {
    Canvas canvas(640, MISSION_SHEET_B_ROWS);
    Cell frame(canvas, RECT{0, 0, MISSION_BOARD_WIDTH, MISSION_BOARD_HEIGHT});
    DrawPanel(frame, VIOLET);
    for (int i = 0; i < 2; ++i) {
        const int y = MISSION_CELL * i;
        Cell tile(canvas, RECT{MISSION_TILE_X, y, MISSION_TILE_X + MISSION_CELL, y + MISSION_CELL});
        DrawTile(tile, i == 0 ? BLUE : VIOLET);
    }
    return canvas.Bytes();
}

} // namespace

void RegisterPanelRecipes(Forge& forge) {
    forge.Require(CONFIG_PALETTE_ENTRY, "panel palette", Need::Palette());
    forge.Recipe(CONFIG_PALETTE_ENTRY, "panel palette", PACKED_PALETTE, MakeCommonPalette);
    forge.Require(CONFIG_PLANE_ENTRY, "panel plane", Need::Picture());
    forge.Recipe(CONFIG_PLANE_ENTRY, "panel plane", PACKED_PICTURE, ConfigPlane);
    forge.Require(MISSION_SHEET_A_ENTRY, "mission board sheet A",
                  Need::Between(640 * MISSION_SHEET_A_ROWS, PACKED_PICTURE_SIZE));
    forge.Recipe(MISSION_SHEET_A_ENTRY, "mission board sheet A", PACKED_EXPLICIT, MissionSheetA);
    forge.Require(MISSION_SHEET_B_ENTRY, "mission board sheet B",
                  Need::Between(640 * MISSION_SHEET_B_ROWS, PACKED_PICTURE_SIZE));
    forge.Recipe(MISSION_SHEET_B_ENTRY, "mission board sheet B", PACKED_EXPLICIT, MissionSheetB);
}

} // namespace forge
