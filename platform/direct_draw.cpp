/*
 * Keeps the game's picture in memory as palette indices and hands it to the backend together with
 * a palette scaled by the brightness. SetDisplayMode stores the size and depth that OpenWindow and
 * Initialize then use, so it comes before them. Initialize opens the display and creates the back
 * and capture surfaces; Terminate undoes both. The back surface's existence marks the device as
 * initialized, and drawing calls made without it do nothing.
 */
#include "platform/direct_draw.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/error_log.h"

CDirectDraw* m_lpDraw = nullptr;

namespace {
CDirectDraw::TextDrawer gPauseTextDrawer;
}

CDirectDraw::CDirectDraw() = default;
CDirectDraw::~CDirectDraw() = default;

void CDirectDraw::SetDisplayMode(bool fullScreen, int width, int height, int bitsPerPixel) {
    m_fullScreen = fullScreen;
    if (width) {
        m_width = width;
    }
    if (height) {
        m_height = height;
    }
    if (bitsPerPixel) {
        m_bpp = bitsPerPixel;
    }
    // With a window already up, the backend is told of the full-screen state alone; the depth is
    // not looked at until Initialize.
    if (platform::Backend* b = platform::GetBackend(); b && b->HasWindow()) {
        b->SetFullScreen(m_fullScreen);
    }
}

bool CDirectDraw::OpenWindow(const std::string& title) {
    platform::Backend* b = platform::GetBackend();
    if (!b || !b->CreateWindow(title, m_fullScreen, m_width, m_height)) {
        CErrorLog::Out("CGameWindowでCreateWindowに失敗。");
        return false;
    }
    return true;
}

int CDirectDraw::Initialize() {
    platform::Backend* b = platform::GetBackend();
    if (m_bpp != 8) {
        CErrorLog::Out("CDirectDraw::Initialize 8ビット以外の画面モードには対応していない");
        return -1;
    }
    if (!b || !b->OpenDisplay(m_width, m_height)) {
        CErrorLog::Out("CDirectDraw::Initialize 画面を開けない");
        return -1;
    }
    // Created after both checks, so a failed Initialize creates no surface and IsInitialized does
    // not turn true because of it.
    m_secondary = std::make_unique<CSurface>(m_width, m_height);
    m_capture = std::make_unique<CSurface>(m_width, m_height);
    return 0;
}

void CDirectDraw::Terminate() {
    // The back surface stands for an open display, so a second Terminate does not close it again.
    if (m_secondary) {
        if (platform::Backend* b = platform::GetBackend()) {
            b->CloseDisplay();
        }
    }
    m_secondary.reset();
    m_capture.reset();
}

bool CDirectDraw::SwapSecondary(std::unique_ptr<CSurface>& other) {
    // The sizes must match because Present and the capture copies use m_width and m_height for
    // whichever surface is here. On success the caller owns the former back surface, and a pointer
    // got earlier from GetSecondary refers to that one.
    if (!m_secondary || !other || other->Width() != m_secondary->Width() ||
        other->Height() != m_secondary->Height()) {
        return false;
    }
    std::swap(m_secondary, other);
    return true;
}

void CDirectDraw::SetPalette(const PALETTEENTRY* palette) {
    // Null keeps the current palette; otherwise all 256 entries are read.
    if (palette) {
        std::copy(palette, palette + 256, m_palette);
    }
}

void CDirectDraw::Present() {
    platform::Backend* b = platform::GetBackend();
    if (!m_secondary || !b) {
        return;
    }
    if (m_captureEnabled && m_captureRequested) {
        // The picture is kept for the pause menu and shown as well, so the screen does not stand still.
        m_captureRequested = false;
        const RECT all{0, 0, m_width, m_height};
        m_capture->BltFast(0, 0, *m_secondary, all, false);
    }
    platform::Rgb shown[256];
    // The brightness is a fixed-point factor in which 256 means unchanged. At 128 a component of
    // 200 becomes 200 * 128 >> 8 = 100; at 512 it would be 400 and is capped at 255. A negative
    // brightness counts as 0, which is black.
    const int k = std::max(m_brightness, 0);
    auto scale = [k](uint8_t c) -> uint8_t {
        const int v = (c * k) >> 8;
        return static_cast<uint8_t>(std::min(v, 255));
    };
    for (int i = 0; i < 256; ++i) {
        shown[i] = {scale(m_palette[i].peRed), scale(m_palette[i].peGreen), scale(m_palette[i].peBlue)};
    }
    b->Present(m_secondary->Data(), m_secondary->Pitch(), m_width, m_height, shown);
}

void CDirectDraw::Clear() {
    if (m_secondary) {
        m_secondary->ColorFill(nullptr, static_cast<uint8_t>(m_fillColor & 0xFF));
    }
}

void CDirectDraw::DrawPauseMessage() {
    platform::Backend* b = platform::GetBackend();
    if (!m_secondary) {
        return;
    }
    // This overwrites the game's picture in the back surface; a captured copy can be put back with
    // DrawScreenCapture.
    m_secondary->ColorFill(nullptr, kPauseBackgroundIndex);
    if (gPauseTextDrawer) {
        gPauseTextDrawer(*m_secondary, 160, 230, kPauseText, kPauseTextIndex);
    }
    if (!b) {
        return;
    }
    // Shown through colours of its own: a fade may have left the game's palette or brightness black.
    platform::Rgb shown[256]{};
    // All other entries stay zero, so the background index shows as black.
    shown[kPauseTextIndex] = {255, 255, 255};
    b->Present(m_secondary->Data(), m_secondary->Pitch(), m_width, m_height, shown);
}

void CDirectDraw::ShowMouseCursor(bool visible) {
    if (platform::Backend* b = platform::GetBackend()) {
        b->ShowCursor(visible);
    }
}

void CDirectDraw::EnableScreenCapture(bool enable) {
    m_captureEnabled = enable;
    if (!enable) {
        m_captureRequested = false;
    }
}

void CDirectDraw::RequestScreenCapture() {
    // The copy is made by the next Present that finds capture enabled; disabling capture drops the
    // request.
    m_captureRequested = true;
}

void CDirectDraw::DrawScreenCapture() {
    if (m_secondary && m_capture) {
        const RECT all{0, 0, m_width, m_height};
        m_secondary->BltFast(0, 0, *m_capture, all, false);
    }
}

void CDirectDraw::SetPauseTextDrawer(TextDrawer drawer) {
    // One drawer serves every CDirectDraw; with an empty one the pause screen appears without
    // text.
    gPauseTextDrawer = std::move(drawer);
}
