/*
 * Draws a CP932 string twice into the secondary surface through an installed rasteriser, which
 * gRaster owns. Text is converted to UTF-8 first, and both colours become indices into the current
 * palette on every call, so a palette change takes effect with the next draw.
 */
#include "frontend/shadow_text.h"

#include <string>

#include "platform/direct_draw.h"
#include "platform/text.h"
#include "runtime/palette.h"

namespace {

std::unique_ptr<platform::TextRaster> gRaster;

} // namespace

std::unique_ptr<platform::TextRaster> SetShadowTextRaster(std::unique_ptr<platform::TextRaster> raster) {
    // The swap hands the previous rasteriser to the caller, who then owns it; passing null
    // switches the drawing off.
    std::swap(raster, gRaster);
    return raster;
}

void DrawShadowText(const char* text, int x, int y, int height, int italic, uint32_t colour) {
    CSurface* surface = m_lpDraw ? m_lpDraw->GetSecondary() : nullptr;
    if (!gRaster || !surface || !text || height <= 0) {
        return;
    }
    const std::string utf8 = platform::Cp932ToUtf8(text);
    platform::TextStyle style{platform::FontFace::Gothic, height, true, (italic & 0xFF) != 0};
    if (!gRaster->HasFace(style.face)) {
        style.face = platform::FontFace::Sans;
    }
    const uint8_t black = platform::NearestPaletteIndex(vlt::gaPalette, 0, 0, 0);
    // Red sits in the low byte: 0x000000FF asks for red 255, green 0, blue 0.
    const uint8_t ink = platform::NearestPaletteIndex(vlt::gaPalette, static_cast<uint8_t>(colour & 0xFF),
                                                      static_cast<uint8_t>((colour >> 8) & 0xFF),
                                                      static_cast<uint8_t>((colour >> 16) & 0xFF));
    // The shadow goes first so that the coloured text covers it where they overlap.
    gRaster->Draw(surface->Data(), surface->Pitch(), surface->Width(), surface->Height(), x + 1, y + 1, utf8,
                  style, black);
    gRaster->Draw(surface->Data(), surface->Pitch(), surface->Width(), surface->Height(), x, y, utf8, style,
                  ink);
}
