// Picture planes: 640x480 offscreen planes filled from an entry of a data archive, and refilled whenever
// the platform rebuilds their surface.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/plane.h"

// A new plane that restores itself from the archive entry at offset (offset 0: a blank plane filled with
// index 0, used for work cells of rotated pictures). Whoever loads the plane deletes it after the sprite
// sets that use it.
std::unique_ptr<CPlane> LoadPlane(int archive, uint32_t offset);
// (Re)creates the plane's 640x480 surface in system memory and, when offset is not 0, unpacks that entry
// into it. An archive error leaves the plane filled with index 0.
void RestorePlane(CPlane& plane, int archive, uint32_t offset);
