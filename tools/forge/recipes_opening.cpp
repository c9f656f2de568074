// The opening logo's entries of the graphic archive: its palette and the logo plane.
//
// The opening reads only the logo cell at the top-left of the plane, and the room before the next entry is
// too small for a whole packed picture, so the entry holds just the cell's rows. Every pixel around the
// logo is the transparent 255; index 0 is the black the opening fills the screen with, and the logo's
// colours follow it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "frontend/opening_scene.h"
#include "tools/forge/logo_art.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kPitch = 640; // the plane's rows
constexpr uint8_t kFirstLogoIndex = 1;

Bytes LogoPalette() {
    Bytes bytes(PACKED_PALETTE_SIZE, 0); // everything unused stays black
    const std::vector<PALETTEENTRY> colours = LogoColours();
    for (size_t i = 0; i < colours.size(); ++i) {
        uint8_t* e = &bytes[4 * (kFirstLogoIndex + i)];
        e[0] = colours[i].peRed;
        e[1] = colours[i].peGreen;
        e[2] = colours[i].peBlue;
    }
    return bytes;
}

Bytes LogoPlaneRows() {
    const Canvas cell = DrawLogo(OPENING_LOGO_WIDTH, OPENING_LOGO_HEIGHT, 4, kFirstLogoIndex);
    Bytes rows(static_cast<size_t>(kPitch * OPENING_LOGO_HEIGHT), kClear);
    for (int y = 0; y < OPENING_LOGO_HEIGHT; ++y) {
        std::copy_n(cell.Bytes().begin() + y * OPENING_LOGO_WIDTH, OPENING_LOGO_WIDTH,
                    rows.begin() + y * kPitch);
    }
    return rows;
}

} // namespace

void RegisterOpeningRecipes(Forge& forge) {
    forge.Require(OPENING_PALETTE_ENTRY, "opening palette", Need::Palette());
    forge.Recipe(OPENING_PALETTE_ENTRY, "opening palette", PACKED_PALETTE, LogoPalette);
    // The opening cuts its logo from the plane's top rows; the plane takes an entry of any number of rows.
    forge.Require(OPENING_LOGO_ENTRY, "opening logo plane",
                  Need::Between(OPENING_LOGO_HEIGHT * kPitch, PACKED_PICTURE_SIZE));
    forge.Recipe(OPENING_LOGO_ENTRY, "opening logo plane", PACKED_EXPLICIT, LogoPlaneRows);
}

} // namespace forge
