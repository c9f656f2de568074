// Locking a surface for direct pixel work.
#pragma once

#include <cstdint>

#include "platform/surface.h"

// Locks the surface (whole when rect is null) with flags | DDLOCK_WAIT: 0 with bits and pitch set, or -1
// after logging "SurfaceLockでSurfaceのLockに失敗".
int SurfaceLock(CSurface* surface, uint8_t** bits, int* pitch, const RECT* rect, uint32_t flags);
HRESULT SurfaceUnlock(CSurface* surface, const RECT* rect);
