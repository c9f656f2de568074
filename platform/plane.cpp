/*
 * Holds one offscreen surface and a stored function that redraws it on request.
 */
#include "platform/plane.h"

#include "platform/direct_draw.h"
#include "platform/error_log.h"

HRESULT CPlane::CreatePlane(int width, int height) {
    if (width <= 0 || height <= 0) {
        // A bad size also drops the old surface, so Width and Height then return 0 and GetSurface
        // null.
        m_surface.reset();
        return DDERR_INVALIDPARAMS;
    }
    m_surface = std::make_unique<CSurface>(width, height);
    return DD_OK;
}

void CPlane::SetRestoreFunc(RestoreFunc restore) {
    m_restore = std::move(restore);
    Restore();
}

void CPlane::Restore() {
    if (m_restore) {
        m_restore(*this);
    }
}

void CPlane::SwapWithSecondary() {
    if (!m_lpDraw || !m_lpDraw->SwapSecondary(m_surface)) {
        CErrorLog::Out("CPlane::SwapWithSecondary 裏画面と交換できない");
    }
}
