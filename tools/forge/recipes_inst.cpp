// The instructions demo's entries (its palette, the head's hit-mask picture, its four planes) and its input
// file "inst.dat": a scripted play that fixes the start rectangle, cuts one loop beside the silhouette
// while holding the bomb, and so clears the demo's 30 %, pressing D now and then to page the text on.
//
// The art is flat shapes in the common colours (entries 0..63), each plane holding only the rows its cells
// reach.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/inst_objects.h"
#include "frontend/inst_scene.h"
#include "runtime/input_pad.h"
#include "tools/forge/common_palette.h"
#include "tools/forge/pixel_art.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kW = 640;

constexpr uint8_t Shade(int hue, int level) {
    return static_cast<uint8_t>(hue * 8 + level);
}

void Disc(Cell& c, double cx, double cy, double r, uint8_t index) {
    c.Ring(static_cast<int>(cx * 2), static_cast<int>(cy * 2), 0.0, r, index);
}

// A presenter: a body, a head and an arm whose height follows the cell.
void Presenter(Canvas& canvas, int x, int y, int hue, int pose) {
    constexpr int P = INST_PRESENTER_SIZE;
    Cell c(canvas, RECT{x, y, x + P, y + P});
    c.Fill(44, 60, 40, 60, Shade(hue, 3));
    Disc(c, 64, 40, 20, Shade(0, 6));
    c.Fill(56, 36, 4, 4, Shade(0, 0));
    c.Fill(68, 36, 4, 4, Shade(0, 0));
    const int arm = 60 + 6 * (pose % 5);
    c.Fill(84, arm, 24, 8, Shade(hue, 4));
    c.Fill(20, 64 + 4 * (pose % 2), 24, 8, Shade(hue, 4));
}

Bytes Plane0() {
    constexpr int S = INST_SMALL_SIZE;
    Canvas canvas(kW, INST_MARKER_Y + S);
    for (int i = 0; i < INST_PRESENTER_A_CELLS; ++i) {
        Presenter(canvas, INST_PRESENTER_SIZE * (i % 5), INST_PRESENTER_SIZE * (i / 5), 2, i);
    }
    for (int i = 0; i < INST_PRESENTER_B_CELLS; ++i) {
        Presenter(canvas, INST_PRESENTER_SIZE * i, INST_PRESENTER_B_Y, 6, i);
    }
    for (int i = 0; i < 2 * INST_MARKER_CELLS; ++i) {
        Cell c(canvas, RECT{S * i, INST_MARKER_Y, S * (i + 1), INST_MARKER_Y + S});
        if (i >= INST_MARKER_CELLS) {
            c.Ring(S, S, 11.0, 14.0, Shade(2, 6));
        }
        const int k = i % INST_MARKER_CELLS;
        for (int d = 0; d <= 7; ++d) { // a diamond whose inner square turns with the cell
            c.Fill(16 - d, 9 + d, 2 * d + 1, 1, Shade(0, 7));
            c.Fill(16 - d, 23 - d, 2 * d + 1, 1, Shade(0, 7));
        }
        c.Fill(13 + (k & 1), 13 + (k >> 1 & 1), 5, 5, Shade(1, 5));
    }
    return canvas.Bytes();
}

Bytes Plane1() {
    constexpr int S = INST_SMALL_SIZE;
    Canvas canvas(kW, INST_BLAST_Y + S);
    for (int t = 0; t < 2; ++t) {
        Cell c(canvas, RECT{INST_TILE_SIZE * t, 0, INST_TILE_SIZE * (t + 1), INST_TILE_SIZE});
        c.Fill(48, 48, 32, 32, Shade(t == 0 ? 4 : 0, t == 0 ? 2 : 3));
        c.Outline(40, 40, 48, 48, 2, Shade(t == 0 ? 4 : 0, t == 0 ? 3 : 4));
    }
    for (int i = 0; i < INST_ROW_CELLS; ++i) {
        Cell a(canvas, RECT{S * i, INST_SHOT_A_Y, S * (i + 1), INST_SHOT_A_Y + S});
        Disc(a, 16, 16, 6, Shade(1, 6));
        Disc(a, 16, 16, 3, Shade(0, 7));
        Cell b(canvas, RECT{S * i, INST_SHOT_B_Y, S * (i + 1), INST_SHOT_B_Y + S});
        Disc(b, 16, 16, 6, Shade(2, 6));
        Disc(b, 16, 16, 3, Shade(0, 7));
        Cell chip(canvas, RECT{S * i, INST_CHIP_Y, S * (i + 1), INST_CHIP_Y + S});
        const int w = 2 + std::abs(8 - i) * 10 / 8; // the chip spins: its width swings
        chip.Fill(16 - w, 6, 2 * w, 20, Shade(3, 6));
        Cell blast(canvas, RECT{S * i, INST_BLAST_Y, S * (i + 1), INST_BLAST_Y + S});
        blast.Ring(S, S, i * 0.8, i * 0.8 + 2.0, Shade(7, 7 - i / 3));
    }
    return canvas.Bytes();
}

Bytes Plane2() {
    constexpr int B = INST_SERPENT_SIZE;
    Canvas canvas(kW, INST_BODY_Y + B);
    for (int i = 0; i < INST_HEAD_CELLS; ++i) {
        Cell c(canvas, RECT{B * (i % 6), B * (i / 6), B * (i % 6 + 1), B * (i / 6 + 1)});
        const bool right = i >= 7;
        const int jaw = (i % 7) * 2;
        Disc(c, 48, 48, 30, Shade(5, 4));
        c.Fill(right ? 56 : 24, 46 - jaw / 2, 16, 4 + jaw, Shade(1, 2));
        Disc(c, right ? 60 : 36, 38, 5, Shade(0, 7));
    }
    for (int i = 0; i < 2 + INST_TAIL_CELLS; ++i) {
        Cell c(canvas, RECT{B * i, INST_BODY_Y, B * (i + 1), INST_BODY_Y + B});
        if (i < 2) {
            Disc(c, 48, 48, 24, Shade(5, i == 0 ? 3 : 5));
        } else {
            const int k = i - 2;
            for (int d = 0; d < 30; ++d) { // a fin pointing right, waving with the cell
                c.Fill(30 + d, 48 - (30 - d) / 2 + (k - 1), 1, 30 - d, Shade(5, 4));
            }
        }
    }
    return canvas.Bytes();
}

// The spare cell's room; the demo turns its pieces into it.
Bytes Plane3() {
    return Canvas(kW, INST_SERPENT_SIZE).Bytes();
}

Bytes Mask() {
    Canvas canvas(kW, INST_MASK_ROWS, 0);
    Cell head(canvas, RECT{0, 0, INST_SERPENT_SIZE, INST_SERPENT_SIZE});
    Disc(head, 48, 48, 26, 1);
    return canvas.Bytes();
}

} // namespace

// The recorded play, by running frame of the demo. The start chooser's pulse is at phase 0 (its smallest
// rectangle, (160, 216)-(192, 248)) when A comes at frame 63; the marker walks up to the rectangle's top
// edge, cuts up, right, down and back left into the rectangle's right edge with the bomb held, and the
// box it closes holds more than 30 % of the silhouette.
Bytes MakeInstLog() {
    Bytes log(INST_LOG_SIZE, 0);
    struct Span {
        int from, to;
        int pad;
    };
    const Span spans[] = {
        {63, 63, PAD_A},
        {70, 79, PAD_UP},
        {80, 115, PAD_A | PAD_B | PAD_UP},
        {116, 170, PAD_A | PAD_B | PAD_RIGHT},
        {171, 213, PAD_A | PAD_B | PAD_DOWN},
        {214, 290, PAD_A | PAD_B | PAD_LEFT},
    };
    for (const Span& s : spans) {
        for (int f = s.from; f <= s.to; ++f) {
            log[static_cast<size_t>(f)] = static_cast<uint8_t>(s.pad);
        }
    }
    // D pages the text on; a byte with D is played in a frozen frame first, so none is near the A.
    for (int f = 20; f < 1200; f += 60) {
        log[static_cast<size_t>(f)] |= static_cast<uint8_t>(PAD_D);
    }
    return log;
}

void RegisterInstRecipes(Forge& forge) {
    forge.Require(INST_PALETTE_ENTRY, "instructions palette", Need::Palette());
    forge.Recipe(INST_PALETTE_ENTRY, "instructions palette", PACKED_PALETTE, MakeCommonPalette);
    const uint32_t maskSize = static_cast<uint32_t>(INST_MASK_ROWS * kW);
    forge.Require(INST_MASK_ENTRY, "instructions hit-mask picture",
                  Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(INST_MASK_ENTRY, "instructions hit-mask picture", PACKED_EXPLICIT, Mask);
    using Maker = Bytes (*)();
    const Maker planes[4] = {Plane0, Plane1, Plane2, Plane3};
    for (int p = 0; p < 4; ++p) {
        const std::string name = "instructions plane " + std::to_string(p);
        forge.Require(INST_PLANE_ENTRY[p], name, Need::Between(kW, PACKED_PICTURE_SIZE));
        forge.Recipe(INST_PLANE_ENTRY[p], name, PACKED_EXPLICIT, planes[p]);
    }
    forge.File(INST_LOG_FILE, MakeInstLog);
}

} // namespace forge
