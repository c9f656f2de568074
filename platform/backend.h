// The backend seam of the platform layer. Everything the game kit took from the operating system (the
// window and its events, the screen, the clock, keys, joystick, audio device, fonts, message boxes, the
// single-instance lock) is reached through one Backend object. The SDL backend (platform/sdl) runs the real
// program; the headless backend (platform/headless) runs tests and tools/sim in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// One palette entry as the display shows it.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// What the window system tells the frame.
enum class WindowEventKind {
    Close,         // close box, Alt+F4, SIGINT, SIGTERM: the WM_CLOSE path
    Activate,      // focus gained, restored from minimised
    Deactivate,    // focus lost, minimised
    Maximize,      // the window was maximised: back to full screen
    SwitchDisplay, // Alt+Enter: from full screen to a window, or back
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Close;
};

// The state of the first joystick or game controller.
struct JoystickState {
    bool connected = false;
    int axisX = 0; // -32768 .. 32767
    int axisY = 0;
    uint32_t buttons = 0; // bit i = button i + 1
};

// Mixes signed 16-bit interleaved stereo frames at the device rate into out (frames × 2 samples).
using AudioCallback = std::function<void(int16_t* out, int frames)>;

// A General MIDI synthesiser that renders into the mixer.
class MidiSynth {
public:
    virtual ~MidiSynth() = default;
    // A channel message: status byte with channel, and up to two data bytes.
    virtual void Send(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // Adds frames × 2 interleaved stereo samples (float, -1 .. 1) of the synth's output into out.
    virtual void Render(float* out, int frames) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Clock: microseconds on a monotonic clock (a virtual one headless), and waiting on it.
    virtual uint64_t NowMicros() = 0;
    virtual void SleepMicros(uint64_t micros) = 0;

    // Window. CreateWindow returns false when no window could be made (no display, for instance).
    virtual bool CreateWindow(const std::string& title, bool fullScreen, int width, int height) = 0;
    virtual void DestroyWindow() = 0;
    virtual bool HasWindow() const = 0;
    virtual void ShowWindow(bool visible) = 0;
    virtual bool SetWindowTitle(const std::string& title) = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual void ShowCursor(bool visible) = 0;

    // Events: PollEvent returns false when none is waiting; WaitEvent blocks until one arrives (it may
    // return false when the backend has nothing to wait for, e.g. headless with an empty queue).
    virtual bool PollEvent(WindowEvent& event) = 0;
    virtual bool WaitEvent(WindowEvent& event) = 0;

    // Screen: readies the renderer for a 640x480 8-bit picture; Present shows one picture through its
    // palette (the brightness is already applied to the palette).
    virtual bool OpenDisplay(int width, int height) = 0;
    virtual void CloseDisplay() = 0;
    virtual void Present(const uint8_t* pixels, int pitch, int width, int height, const Rgb palette[256]) = 0;

    // A modal message box (works before the window exists; headless: the log).
    virtual void MessageBox(const std::string& caption, const std::string& text) = 0;

    // Keyboard: 256 DirectInput key codes, 0x80 for a key that is down.
    virtual bool OpenKeyboard() = 0;
    virtual void CloseKeyboard() = 0;
    virtual void ReadKeyboard(uint8_t state[256]) = 0;

    // Joystick.
    virtual bool OpenJoystick() = 0;
    virtual void CloseJoystick() = 0;
    virtual void ReadJoystick(JoystickState& state) = 0;

    // Audio: one stereo device at 44,100 Hz whose callback the mixer fills. LockAudio/UnlockAudio keep the
    // callback out while the main thread changes what it reads.
    virtual bool OpenAudio(int rate, AudioCallback callback) = 0;
    virtual void CloseAudio() = 0;
    virtual void LockAudio() = 0;
    virtual void UnlockAudio() = 0;
    // A General MIDI synthesiser at the given rate, or null when none is available.
    virtual std::unique_ptr<MidiSynth> CreateMidiSynth(int rate) = 0;

    // The single-instance lock: true when this is the only running copy of the program. While it holds the
    // lock, a second copy's request brings its window to the front (restored first when minimised); false
    // means another copy runs, and it has been sent that request.
    virtual bool AcquireInstanceLock() = 0;
    // After AcquireInstanceLock answered false: whether the copy that holds the lock did not answer (this
    // one gave up on it, a start that did not happen) rather than coming to the front.
    virtual bool InstanceHolderSilent() const { return false; }
};

// The backend in use. The program, the tests and the tools install one before anything else runs.
Backend* GetBackend();
void SetBackend(Backend* backend);

} // namespace platform
