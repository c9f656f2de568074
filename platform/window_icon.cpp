/*
 * Turns a 16x16 picture made of characters into the window's 32x32 ARGB icon, each character
 * becoming a 2x2 block. ProgramIcon builds the image on its first call and hands out the same one
 * afterwards.
 */
#include "platform/window_icon.h"

#include <cstring>

namespace platform {

namespace {

constexpr int kArtSize = 16;
constexpr int kScale = 2;

// A mosaic of tiles, one character a pixel: '.' transparent, 'k' the joints, the rest the tiles' colours.
constexpr const char* kArt[kArtSize] = {
    "................", //
    ".kkkkkkkkkkkkkk.", //
    ".kbbbbkccckyyyk.", //
    ".kbbbbkccckyyyk.", //
    ".kbbbbkccckyyyk.", //
    ".kkkkkkkkkkyyyk.", //
    ".kcccckrrrkkkkk.", //
    ".kcccckrrrkbbbk.", //
    ".kcccckrrrkbbbk.", //
    ".kkkkkkkkkkbbbk.", //
    ".kyyykbbbbbkkkk.", //
    ".kyyykbbbbbkrrk.", //
    ".kyyykbbbbbkrrk.", //
    ".kyyykbbbbbkrrk.", //
    ".kkkkkkkkkkkkkk.", //
    "................", //
};

uint32_t Colour(char c) {
    switch (c) {
    case 'k':
        return 0xFF202028;
    case 'b':
        return 0xFF2860D0;
    case 'c':
        return 0xFF30C0D0;
    case 'y':
        return 0xFFF0D030;
    case 'r':
        return 0xFFD03040;
    // '.' and any character without a colour end up fully transparent.
    default:
        return 0x00000000;
    }
}

IconImage Build() {
    IconImage icon;
    icon.width = kArtSize * kScale;
    icon.height = kArtSize * kScale;
    icon.argb.assign(static_cast<size_t>(icon.width) * icon.height, 0);
    for (int y = 0; y < icon.height; ++y) {
        // Dividing by the scale repeats rows and columns: y 0 and 1 both read row 0, y 31 reads
        // row 15.
        const char* row = kArt[y / kScale];
        const size_t length = std::strlen(row);
        for (int x = 0; x < icon.width; ++x) {
            const size_t column = static_cast<size_t>(x / kScale);
            // A row shorter than the picture is filled up with transparent pixels instead of being
            // read past its terminator.
            icon.argb[static_cast<size_t>(y) * icon.width + x] = column < length ? Colour(row[column]) : 0;
        }
    }
    return icon;
}

} // namespace

const IconImage& ProgramIcon() {
    static const IconImage icon = Build();
    return icon;
}

} // namespace platform
