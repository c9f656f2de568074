// Plain types the game shares with its platform: rectangles, points, palette entries and result codes.
#pragma once

#include <cstdint>

// A rectangle of pixels; right and bottom are exclusive.
struct RECT {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct POINT {
    int32_t x = 0, y = 0;
};

// One palette entry: red, green, blue, flags (four bytes, as stored in palette entries of the archives).
struct PALETTEENTRY {
    uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};
static_assert(sizeof(PALETTEENTRY) == 4);

// Result codes of the surface operations.
using HRESULT = int32_t;
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AEu);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x887601E6u);

// Lock flags; waiting is what every lock does here anyway.
constexpr uint32_t DDLOCK_WAIT = 0x00000001;
constexpr uint32_t DDLOCK_READONLY = 0x00000010;
constexpr uint32_t DDLOCK_WRITEONLY = 0x00000020;

// The colour key of every plane: index 255 is transparent.
constexpr uint8_t COLOR_KEY = 255;
