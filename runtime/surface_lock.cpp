/*
 * Locks a surface for direct pixel access and releases it afterwards, logging only failed locks.
 */
#include "runtime/surface_lock.h"

#include "platform/error_log.h"

int SurfaceLock(CSurface* surface, uint8_t** bits, int* pitch, const RECT* rect, uint32_t flags) {
    if (!surface || surface->Lock(rect, bits, pitch, flags | DDLOCK_WAIT) != DD_OK) {
        CErrorLog::Out("SurfaceLockでSurfaceのLockに失敗");
        return -1;
    }
    return 0;
}

// The rectangle is ignored; a null surface returns an error code.
HRESULT SurfaceUnlock(CSurface* surface, const RECT*) {
    return surface ? surface->Unlock() : DDERR_INVALIDPARAMS;
}
