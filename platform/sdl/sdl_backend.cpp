#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>

#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "platform/instance_lock.h"
#include "platform/key_latch.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/fluid_synth.h"
#include "platform/sdl/game_pad.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_subsystem.h"
#include "platform/text.h"
#include "platform/window_icon.h"

namespace platform::sdl {

Box LetterboxBox(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        return {};
    }
    const int64_t ow = outputWidth, oh = outputHeight, pw = pictureWidth, ph = pictureHeight;
    Box box;
    if (ow * ph <= oh * pw) {
        box.w = outputWidth; // as wide as the output: bars above and below
        box.h = static_cast<int>(ow * ph / pw);
    } else {
        box.h = outputHeight; // as high as the output: bars left and right
        box.w = static_cast<int>(oh * pw / ph);
    }
    box.x = (outputWidth - box.w) / 2;
    box.y = (outputHeight - box.h) / 2;
    return box;
}

void ConvertToArgb(const uint8_t* src, int pitch, int width, int height, const Rgb palette[256],
                   uint32_t* dst, int dstPitch) {
    uint32_t argb[256];
    for (int i = 0; i < 256; ++i) {
        argb[i] = 0xFF000000u | (uint32_t{palette[i].r} << 16) | (uint32_t{palette[i].g} << 8) | palette[i].b;
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * pitch;
        uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) +
                                                  static_cast<ptrdiff_t>(y) * dstPitch);
        for (int x = 0; x < width; ++x) {
            d[x] = argb[s[x]];
        }
    }
}

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// SDL as a whole: the last backend to go shuts SDL down completely.
class SdlLibrary {
public:
    SdlLibrary() { ++s_users; }
    ~SdlLibrary() {
        if (--s_users == 0) {
            SDL_Quit();
        }
    }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

private:
    static inline int s_users = 0;
};

// SDL's video drivers that show something, as a list for SDL_HINT_VIDEODRIVER.
std::string DisplayDrivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name != "offscreen" && name != "dummy") {
            list += (list.empty() ? "" : ",") + name;
        }
    }
    return list.empty() ? std::string("none") : list;
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The icon built into the program, for the window's caption and the task bar.
void SetProgramIcon(SDL_Window* window) {
    const IconImage& icon = ProgramIcon();
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.argb.data()), icon.width, icon.height,
                                           32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (surface) {
        SDL_SetWindowIcon(window, surface.get()); // SDL copies the pixels
    }
}

// The pause message in the proportional gothic (DejaVu when there is no Japanese font), in the index the
// display gives.
class PauseTextDrawer {
public:
    PauseTextDrawer() : m_raster(CreateTextRaster()) {}

    void operator()(CSurface& surface, int x, int y, const std::string& text, uint8_t index) {
        for (const FontFace face : {FontFace::PGothic, FontFace::Sans}) {
            const TextStyle style{face, kPixelHeight, false, false};
            if (m_raster->Draw(surface.Data(), surface.Pitch(), surface.Width(), surface.Height(), x, y, text,
                               style, index) >= 0) {
                return;
            }
        }
    }

private:
    static constexpr int kPixelHeight = 16;
    std::unique_ptr<TextRaster> m_raster;
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlKeyState keyState)
        : m_keyState(keyState ? std::move(keyState) : SdlKeyboardState), m_events(SDL_INIT_EVENTS),
          m_summonEvent(RegisterSummonEvent()), m_lock(InstanceLock::ProgramFile()),
          m_pauseText(std::make_shared<PauseTextDrawer>()) {
        // Installed while the backend lives; a drawer left behind by a backend that is gone draws nothing.
        std::weak_ptr<PauseTextDrawer> drawer = m_pauseText;
        CDirectDraw::SetPauseTextDrawer(
            [drawer](CSurface& surface, int x, int y, const std::string& text, uint8_t index) {
                if (const auto d = drawer.lock()) {
                    (*d)(surface, x, y, text, index);
                }
            });
    }
    ~SdlBackend() override {
        CloseAudio();
        m_pad.reset();
        DestroyWindow();
    }
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool Started() const { return static_cast<bool>(m_events); }

    // --- Clock ---
    uint64_t NowMicros() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
    }

    void SleepMicros(uint64_t micros) override {
        // The system sleep may overshoot by a fraction of a millisecond; sleep all but the last one and
        // yield through the rest.
        constexpr uint64_t kSpin = 1000;
        const uint64_t until = NowMicros() + micros;
        if (micros > kSpin) {
            std::this_thread::sleep_for(std::chrono::microseconds(micros - kSpin));
        }
        while (NowMicros() < until) {
            std::this_thread::yield();
        }
    }

    // --- Window ---
    bool CreateWindow(const std::string& title, bool fullScreen, int width, int height) override {
        if (m_window) {
            SetWindowTitle(title);
            SetFullScreen(fullScreen);
            return true;
        }
        m_windowWidth = width > 0 ? width : kDefaultWidth;
        m_windowHeight = height > 0 ? height : kDefaultHeight;
        m_fullScreen = fullScreen;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        // SDL would fall back on a driver without any display; the game must not run unseen. A driver
        // named in SDL_VIDEODRIVER still wins over this hint.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers().c_str());
        m_video = SdlSubsystem(SDL_INIT_VIDEO);
        if (!m_video) {
            CErrorLog::OutF("画面を開けない: %s", SDL_GetError());
            return false;
        }
        // Hidden until its first picture: the renderer may make the window anew, and an empty frame must not
        // be seen before the picture. A window system may map a full-screen window as an ordinary one first
        // and make it full screen after: it starts as large as the desktop and without a frame, so that
        // nothing else is seen on the way (SetFullScreen gives it back its frame and size for a window).
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                       m_windowWidth, m_windowHeight};
        if (fullScreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_Rect desktop{};
            if (SDL_GetDisplayBounds(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
                flags |= SDL_WINDOW_BORDERLESS;
                place = desktop;
            }
        }
        m_window.reset(SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags));
        if (!m_window) {
            CErrorLog::OutF("ウィンドウを作れない: %s", SDL_GetError());
            m_video.Release();
            return false;
        }
        m_shown = false;
        SetProgramIcon(m_window.get());
        SDL_ShowCursor(m_cursorVisible ? SDL_ENABLE : SDL_DISABLE);
        SDL_StopTextInput(); // the game reads keys, not text; an input method must not take them
        return true;
    }

    void DestroyWindow() override {
        CloseDisplay();
        m_window.reset();
        m_video.Release();
    }

    bool HasWindow() const override { return static_cast<bool>(m_window); }

    void ShowWindow(bool visible) override {
        if (m_window) {
            visible ? SDL_ShowWindow(m_window.get()) : SDL_HideWindow(m_window.get());
        }
    }

    bool SetWindowTitle(const std::string& title) override {
        if (!m_window) {
            return false;
        }
        SDL_SetWindowTitle(m_window.get(), title.c_str());
        return true;
    }

    void SetFullScreen(bool fullScreen) override {
        m_fullScreen = fullScreen;
        if (!m_window) {
            return;
        }
        SDL_Window* w = m_window.get();
        const Uint32 flags = SDL_GetWindowFlags(w);
        const bool now = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (fullScreen == now) {
            return;
        }
        if (fullScreen) {
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowBordered(w, SDL_TRUE);
        if (flags & SDL_WINDOW_MAXIMIZED) {
            SDL_RestoreWindow(w);
        }
        SDL_SetWindowSize(w, m_windowWidth, m_windowHeight);
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

    void ShowCursor(bool visible) override {
        m_cursorVisible = visible;
        if (m_video) {
            SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        }
    }

    // --- Events ---
    bool PollEvent(WindowEvent& event) override {
        if (m_pending.empty()) {
            Drain();
        }
        return Pop(event);
    }

    bool WaitEvent(WindowEvent& event) override {
        if (m_pending.empty()) {
            Drain();
        }
        SDL_Event e;
        while (m_pending.empty()) {
            if (!SDL_WaitEvent(&e)) {
                return false;
            }
            Handle(e);
        }
        return Pop(event);
    }

    // --- Screen ---
    bool OpenDisplay(int width, int height) override {
        CloseDisplay();
        if (!m_window) {
            CErrorLog::Out("画面を開けない: ウィンドウがない");
            return false;
        }
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, 0));
        if (!m_renderer) {
            CErrorLog::OutF("描画装置を作れない: %s", SDL_GetError());
            return false;
        }
        if (!MakeTexture(width, height)) {
            m_renderer.reset();
            return false;
        }
        return true;
    }

    void CloseDisplay() override {
        m_texture.reset();
        m_renderer.reset();
        m_textureWidth = m_textureHeight = 0;
    }

    void Present(const uint8_t* pixels, int pitch, int width, int height, const Rgb palette[256]) override {
        if (!m_renderer || !pixels || width <= 0 || height <= 0 || pitch < width) {
            return;
        }
        if (!m_texture || m_textureLost || width != m_textureWidth || height != m_textureHeight) {
            if (!MakeTexture(width, height)) {
                return;
            }
        }
        void* texels = nullptr;
        int texelPitch = 0;
        if (SDL_LockTexture(m_texture.get(), nullptr, &texels, &texelPitch) != 0) {
            return;
        }
        ConvertToArgb(pixels, pitch, width, height, palette, static_cast<uint32_t*>(texels), texelPitch);
        SDL_UnlockTexture(m_texture.get());

        Draw(width, height);
        if (!m_shown) {
            // The first picture is ready: the window appears with it, drawn again once the window is mapped
            // (what was drawn into a hidden window need not be kept).
            m_shown = true;
            SDL_ShowWindow(m_window.get());
            Draw(width, height);
        }
    }

    // --- Message boxes ---
    void MessageBox(const std::string& caption, const std::string& text) override {
        // The plainest box: no icon, one OK button.
        SDL_Window* parent = m_shown ? m_window.get() : nullptr; // a box over a hidden window would be lost
        if (SDL_ShowSimpleMessageBox(0, caption.c_str(), text.c_str(), parent) != 0) {
            std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        }
    }

    // --- Keyboard ---
    bool OpenKeyboard() override {
        m_keyboardOpen = Started();
        return m_keyboardOpen;
    }

    void CloseKeyboard() override {
        m_keyboardOpen = false;
        m_taps.Clear();
    }

    void ReadKeyboard(uint8_t state[256]) override {
        if (!m_keyboardOpen) {
            std::fill(state, state + 256, uint8_t{0});
            return;
        }
        Drain();
        const std::span<const uint8_t> keys = m_keyState();
        TranslateKeyState(keys.data(), static_cast<int>(keys.size()), state);
        m_taps.Apply(state); // a key pressed and released since the last read counts as down once
    }

    // --- Joystick ---
    bool OpenJoystick() override {
        m_pad = std::make_unique<GamePad>();
        if (!m_pad->Started()) {
            m_pad.reset();
            return false;
        }
        return true;
    }

    void CloseJoystick() override { m_pad.reset(); }

    void ReadJoystick(JoystickState& state) override {
        if (!m_pad) {
            state = JoystickState{};
            return;
        }
        Drain();
        m_pad->Read(state);
    }

    // --- Audio ---
    bool OpenAudio(int rate, AudioCallback callback) override {
        CloseAudio();
        auto device = std::make_unique<AudioDevice>(rate, std::move(callback));
        if (!device->Open()) {
            return false;
        }
        m_audio = std::move(device);
        return true;
    }

    void CloseAudio() override { m_audio.reset(); }

    void LockAudio() override {
        if (m_audio) {
            m_audio->Lock();
        }
    }

    void UnlockAudio() override {
        if (m_audio) {
            m_audio->Unlock();
        }
    }

    std::unique_ptr<MidiSynth> CreateMidiSynth(int rate) override { return CreateFluidMidiSynth(rate); }

    // --- Single instance ---
    // A second copy's request arrives on the lock's thread and comes to the main thread as an SDL event.
    bool AcquireInstanceLock() override {
        const Uint32 type = m_summonEvent;
        return m_lock.Acquire([type] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        });
    }
    bool InstanceHolderSilent() const override { return m_lock.HolderSilent(); }

private:
    static Uint32 RegisterSummonEvent() {
        const Uint32 type = SDL_RegisterEvents(1);
        return type == static_cast<Uint32>(-1) ? static_cast<Uint32>(SDL_USEREVENT) : type;
    }

    // Another copy was started: this one comes to the front, restored first when it is minimised.
    void Summoned() {
        if (!m_window) {
            return;
        }
        if (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_MINIMIZED) {
            SDL_RestoreWindow(m_window.get());
        }
        SDL_RaiseWindow(m_window.get());
    }

    // The texture, letterboxed on black, into the whole output.
    void Draw(int width, int height) {
        SDL_Renderer* r = m_renderer.get();
        int outputWidth = 0, outputHeight = 0;
        SDL_GetRendererOutputSize(r, &outputWidth, &outputHeight);
        const Box box = LetterboxBox(outputWidth, outputHeight, width, height);
        const SDL_Rect target{box.x, box.y, box.w, box.h};
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, m_texture.get(), nullptr, &target);
        SDL_RenderPresent(r);
    }

    bool MakeTexture(int width, int height) {
        m_texture.reset();
        m_textureWidth = m_textureHeight = 0;
        m_textureLost = false;
        m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!m_texture) {
            CErrorLog::OutF("画面のテクスチャを作れない: %s", SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(m_texture.get(), SDL_ScaleModeNearest);
        m_textureWidth = width;
        m_textureHeight = height;
        return true;
    }

    // Takes every waiting SDL event; window events are queued for PollEvent, so reading the keys or the
    // joystick loses none of them.
    void Drain() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            Handle(e);
        }
    }

    bool Pop(WindowEvent& event) {
        if (m_pending.empty()) {
            return false;
        }
        event = m_pending.front();
        m_pending.pop_front();
        return true;
    }

    void Handle(const SDL_Event& e) {
        if (const std::optional<WindowEventKind> kind = Translate(e)) {
            m_pending.push_back({*kind});
        }
    }

    std::optional<WindowEventKind> Translate(const SDL_Event& e) {
        if (e.type == m_summonEvent) {
            Summoned(); // the activation follows from the window events this brings
            return std::nullopt;
        }
        switch (e.type) {
        case SDL_KEYDOWN: {
            const uint8_t code = DikFromScancode(e.key.keysym.scancode);
            if (IsEnter(e.key.keysym.scancode) && (e.key.keysym.mod & KMOD_ALT)) {
                // Alt+Enter belongs to the window: Enter (B in the game) is withheld until it is up.
                m_taps.Withhold(code);
                return e.key.repeat ? std::nullopt : std::optional(WindowEventKind::SwitchDisplay);
            }
            if (m_keyboardOpen && !e.key.repeat && code) {
                m_taps.Press(code);
            }
            return std::nullopt;
        }
        case SDL_KEYUP:
            m_taps.Release(DikFromScancode(e.key.keysym.scancode));
            return std::nullopt;
        case SDL_QUIT: // also what SIGINT and SIGTERM become
            return WindowEventKind::Close;
        case SDL_WINDOWEVENT:
            if (!m_window || e.window.windowID != SDL_GetWindowID(m_window.get())) {
                return std::nullopt;
            }
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                return WindowEventKind::Close;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                return WindowEventKind::Deactivate;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                return WindowEventKind::Activate;
            case SDL_WINDOWEVENT_MAXIMIZED:
                return WindowEventKind::Maximize;
            default:
                return std::nullopt;
            }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            if (m_pad) {
                m_pad->DevicesChanged();
            }
            return std::nullopt;
        case SDL_RENDER_DEVICE_RESET:
            m_textureLost = true;
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    static bool IsEnter(SDL_Scancode scancode) {
        return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    }

    static std::span<const uint8_t> SdlKeyboardState() {
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        return {keys, static_cast<size_t>(std::max(count, 0))};
    }

    SdlKeyState m_keyState;
    // Declared first of the SDL parts, so destroyed last.
    SdlLibrary m_library;
    SdlSubsystem m_events;
    Uint32 m_summonEvent;
    SdlSubsystem m_video;
    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> m_renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> m_texture;
    int m_textureWidth = 0, m_textureHeight = 0;
    bool m_textureLost = false;
    int m_windowWidth = kDefaultWidth, m_windowHeight = kDefaultHeight;
    bool m_fullScreen = true;
    bool m_shown = false; // the window has been shown (with its first picture) since it was made
    bool m_cursorVisible = true;
    bool m_keyboardOpen = false;
    KeyLatch m_taps;
    std::deque<WindowEvent> m_pending;
    std::unique_ptr<GamePad> m_pad;
    std::unique_ptr<AudioDevice> m_audio;
    InstanceLock m_lock;
    std::shared_ptr<PauseTextDrawer> m_pauseText;
};

} // namespace
} // namespace platform::sdl

namespace platform {

std::unique_ptr<Backend> CreateSdlBackend(SdlKeyState keyState) {
    auto backend = std::make_unique<sdl::SdlBackend>(std::move(keyState));
    if (!backend->Started()) {
        std::fprintf(stderr, "SDL を初期化できない: %s\n", SDL_GetError());
        return nullptr;
    }
    return backend;
}

} // namespace platform
