// Screenshots: the screen as an uncompressed 8-bit 640x480 bitmap file.
#pragma once

#include <cstdint>

// The folder of the automatic names.
inline constexpr const char* SNAP_FOLDER = "SNAP";

// Writes the back surface (fromCapture 0) or the display's screen-capture surface (non-zero) to name, or
// with a null name to "SNAP/VLT<milliseconds>.bmp". The file is written under a temporary name and renamed
// into place, so a failed shot leaves an older file of that name as it was. 0 when written, -1 on failure
// (logged).
int32_t SnapShot(const char* name, int fromCapture);
