#include "runtime/plane_loader.h"

#include "runtime/archive.h"

std::unique_ptr<CPlane> LoadPlane(int archive, uint32_t offset) {
    auto plane = std::make_unique<CPlane>();
    // Runs at once and again whenever the surface has to be rebuilt. Every plane keys index 255.
    plane->SetRestoreFunc([archive, offset](CPlane& p) { RestorePlane(p, archive, offset); });
    return plane;
}

void RestorePlane(CPlane& plane, int archive, uint32_t offset) {
    plane.SetSystemMemoryUse(true);
    if (plane.CreatePlane(640, 480) != DD_OK) {
        return;
    }
    if (offset != 0) {
        ReadPackedToSurface(offset, plane.GetSurface(), archive);
    }
}
