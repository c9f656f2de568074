// The display device: a 640x480 8-bit back surface in memory, a 256-entry palette with a brightness
// factor, present through the backend, screen capture for the pause menu.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/surface.h"
#include "platform/types.h"

class CDirectDraw {
public:
    CDirectDraw();
    ~CDirectDraw();

    // Configuration before the window exists (0 keeps the stored width, height and depth).
    void SetDisplayMode(bool fullScreen, int width, int height, int bitsPerPixel);
    void SetSystemMemoryUse(bool systemMemory) { m_systemMemory = systemMemory; }
    void SetUseFlip(bool useFlip) { m_useFlip = useFlip; }
    bool IsFullScreen() const { return m_fullScreen; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Has the backend create the window (the kit's game window); false when none could be made.
    bool OpenWindow(const std::string& title);
    // Device interface: 0 on success. Creates the back surface and the capture surface.
    int Initialize();
    void Terminate();
    bool IsInitialized() const { return m_secondary != nullptr; }

    // The back surface the game draws into (null before Initialize).
    CSurface* GetSecondary() { return m_secondary.get(); }
    // Exchanges the back surface with another surface of the same size (CPlane::SwapWithSecondary).
    bool SwapSecondary(std::unique_ptr<CSurface>& other);

    // The palette the game last handed over (without the brightness factor), and the factor 0..256+.
    void SetPalette(const PALETTEENTRY* palette);
    const PALETTEENTRY* GetPalette() const { return m_palette; }
    void SetBrightness(int brightness) { m_brightness = brightness; }
    int GetBrightness() const { return m_brightness; }

    // Shows the back surface (after RequestScreenCapture with capture enabled, it is copied into the capture
    // surface first).
    void Present();
    // Fills the back surface with the fill colour (its low byte is the palette index).
    void Clear();
    uint32_t GetFillColor() const { return m_fillColor; }
    void SetFillColor(uint32_t color) { m_fillColor = color; }

    // Clears the back surface, writes the pause text and shows it at once, white on black whatever the
    // palette and the brightness are.
    void DrawPauseMessage();
    void FlipToGDISurface() {}
    void ShowMouseCursor(bool visible);

    void EnableScreenCapture(bool enable);
    void RequestScreenCapture();
    // Copies the captured picture onto the back surface.
    void DrawScreenCapture();
    CSurface* GetCaptureSurface() { return m_capture.get(); }
    bool IsCaptureEnabled() const { return m_captureEnabled; }

    // The text layer draws system-font text for the pause message in one palette index; installed by
    // whoever has fonts.
    using TextDrawer = std::function<void(CSurface&, int x, int y, const std::string& text, uint8_t index)>;
    static void SetPauseTextDrawer(TextDrawer drawer);

    static constexpr const char* kPauseText = "Game is paused... This is not a bug !!";
    // The pause screen's indices: its own colours show them black and white.
    static constexpr uint8_t kPauseBackgroundIndex = 0;
    static constexpr uint8_t kPauseTextIndex = 1;

private:
    bool m_fullScreen = true;
    int m_width = 640;
    int m_height = 480;
    int m_bpp = 8;
    bool m_systemMemory = true;
    bool m_useFlip = false;
    uint32_t m_fillColor = 0;
    int m_brightness = 256;
    bool m_captureEnabled = false;
    bool m_captureRequested = false;
    PALETTEENTRY m_palette[256]{};
    std::unique_ptr<CSurface> m_secondary;
    std::unique_ptr<CSurface> m_capture;
};

// The display device the frame publishes.
extern CDirectDraw* m_lpDraw;
