// The palette as loaded and the working copy that the display shows, and brightness over a range of it.
#pragma once

#include "platform/types.h"
#include "runtime/archive.h"

namespace vlt {
extern PALETTEENTRY gaBasePalette[256]; // the colours as loaded
extern PALETTEENTRY gaPalette[256];     // what is handed to CDirectDraw::SetPalette
} // namespace vlt

// Sets red, green and blue of gaPalette[from .. to - 1] to those of gaBasePalette scaled by k / 256
// (256 unchanged, 0 black, larger values brighten up to 255). Flags are left alone; the range is kept to
// the 256 entries, and an empty range changes nothing.
void SetPaletteBrightness(int k, int from, int to);

// Reads a palette entry of the archives (256 entries of red, green, blue, flags) into palette. An entry that
// cannot be read or is not 1,024 bytes leaves palette as it was; false then (logged).
bool ReadPalette(ArchiveEntry entry, PALETTEENTRY* palette);
