/*
 * Draws one string several times into the back surface, each pass at its own offset and in the
 * nearest palette colour. The rasteriser is a single shared object that has to be installed first;
 * until then the drawing calls return without effect. The text is converted to UTF-8 once, and one
 * surface lock spans all passes.
 */
#include "frontend/surface_text.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/direct_draw.h"
#include "runtime/surface_lock.h"

namespace {

std::unique_ptr<platform::TextRaster>& Installed() {
    static std::unique_ptr<platform::TextRaster> raster;
    return raster;
}

} // namespace

void SetSurfaceTextRaster(std::unique_ptr<platform::TextRaster> raster) {
    Installed() = std::move(raster);
}

platform::TextRaster* GetSurfaceTextRaster() {
    return Installed().get();
}

void DrawSurfaceText(const char* cp932, int x, int y, const platform::TextStyle& style,
                     const TextPass* passes, int count) {
    if (!cp932 || !*cp932 || !m_lpDraw || !passes || count <= 0) {
        return;
    }
    CSurface* surface = m_lpDraw->GetSecondary();
    platform::TextRaster* raster = GetSurfaceTextRaster();
    if (!surface || !raster || !raster->HasFace(style.face)) {
        return;
    }
    const std::string utf8 = platform::Cp932ToUtf8(cp932);
    uint8_t* bits = nullptr;
    int pitch = 0;
    // Each early return comes before the lock or on its failure, so the unlock below pairs with a
    // successful lock.
    if (SurfaceLock(surface, &bits, &pitch, nullptr, 0) != 0) {
        return;
    }
    const PALETTEENTRY* palette = m_lpDraw->GetPalette();
    for (int i = 0; i < count; ++i) {
        // Red is the low byte: 0x0000FF gives red 255, green 0 and blue 0.
        const ColorRef c = passes[i].colour;
        const uint8_t index = platform::NearestPaletteIndex(palette, static_cast<uint8_t>(c & 0xFF),
                                                            static_cast<uint8_t>((c >> 8) & 0xFF),
                                                            static_cast<uint8_t>((c >> 16) & 0xFF));
        raster->Draw(bits, pitch, surface->Width(), surface->Height(), x + passes[i].dx, y + passes[i].dy,
                     utf8, style, index);
    }
    SurfaceUnlock(surface, nullptr);
}

void DrawGothicShadowText(const char* cp932, int x, int y, int height, bool italic, ColorRef colour) {
    // Passes are drawn in order, so the coloured text lands over its black shadow.
    const TextPass passes[] = {{1, 1, COLOR_BLACK}, {0, 0, colour}};
    const platform::TextStyle style{platform::FontFace::Gothic, height, true, italic};
    DrawSurfaceText(cp932, x, y, style, passes, 2);
}
