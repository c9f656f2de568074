// An offscreen 8-bit plane with colour key 255, rebuilt through its restore function.
#pragma once

#include <functional>
#include <memory>

#include "platform/surface.h"

class CPlane {
public:
    using RestoreFunc = std::function<void(CPlane&)>;

    CPlane() = default;
    CPlane(const CPlane&) = delete;
    CPlane& operator=(const CPlane&) = delete;

    void SetSystemMemoryUse(bool systemMemory) { m_systemMemory = systemMemory; }
    // (Re)creates the surface, filled with index 0.
    HRESULT CreatePlane(int width, int height);
    // Registers the function that fills the plane; it runs at once and whenever the surface is rebuilt.
    void SetRestoreFunc(RestoreFunc restore);
    // Runs the restore function again.
    void Restore();

    // The surface, or null when none was created.
    CSurface* GetSurface() { return m_surface.get(); }
    const CSurface* GetSurface() const { return m_surface.get(); }
    int Width() const { return m_surface ? m_surface->Width() : 0; }
    int Height() const { return m_surface ? m_surface->Height() : 0; }

    // Exchanges this plane's surface with the display's back surface, so drawing goes into the plane;
    // a second call swaps back.
    void SwapWithSecondary();

private:
    bool m_systemMemory = true;
    std::unique_ptr<CSurface> m_surface;
    RestoreFunc m_restore;
};
