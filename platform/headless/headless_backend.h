// The in-memory backend: a virtual clock that sleeping advances, scripted window events and input,
// a readable copy of every presented picture, and audio mixed synchronously on request.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/instance_lock.h"
#include "platform/key_latch.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // --- Backend ---
    uint64_t NowMicros() override { return m_now; }
    void SleepMicros(uint64_t micros) override { m_now += micros; }

    bool CreateWindow(const std::string& title, bool fullScreen, int width, int height) override;
    void DestroyWindow() override;
    bool HasWindow() const override { return m_window; }
    void ShowWindow(bool visible) override { m_visible = visible; }
    bool SetWindowTitle(const std::string& title) override;
    void SetFullScreen(bool fullScreen) override { m_fullScreen = fullScreen; }
    void ShowCursor(bool visible) override { m_cursor = visible; }

    bool PollEvent(WindowEvent& event) override;
    bool WaitEvent(WindowEvent& event) override;

    bool OpenDisplay(int width, int height) override;
    void CloseDisplay() override { m_displayOpen = false; }
    void Present(const uint8_t* pixels, int pitch, int width, int height, const Rgb palette[256]) override;

    void MessageBox(const std::string& caption, const std::string& text) override;

    bool OpenKeyboard() override;
    void CloseKeyboard() override { m_keyboardOpen = false; }
    void ReadKeyboard(uint8_t state[256]) override;

    bool OpenJoystick() override;
    void CloseJoystick() override { m_joystickOpen = false; }
    void ReadJoystick(JoystickState& state) override;

    bool OpenAudio(int rate, AudioCallback callback) override;
    void CloseAudio() override;
    void LockAudio() override {}
    void UnlockAudio() override {}
    std::unique_ptr<MidiSynth> CreateMidiSynth(int rate) override;

    bool AcquireInstanceLock() override;
    bool InstanceHolderSilent() const override;

    // --- Scripting for tests and tools/sim ---
    void PushEvent(WindowEventKind kind) { m_events.push_back({kind}); }
    // Called when WaitEvent finds the queue empty (e.g. to inject the reactivation); may push events.
    std::function<void()> onIdleWait;
    // A key that goes down is seen by the next read even when it is up again by then.
    void SetKey(int code, bool down);
    void ClearKeys();
    JoystickState joystick;
    // Advances the clock without a frame (tests of timers).
    void Advance(uint64_t micros) { m_now += micros; }
    // Mixes `frames` stereo frames through the audio callback (nothing when no device is open).
    std::vector<int16_t> RenderAudio(int frames);

    // Every present stands for one frame of 1/60 s: while the audio device is open, that much of the mix
    // is rendered there and then, so what would be heard follows the frames exactly.
    static constexpr int kFramesPerSecond = 60;
    // The mix of the last presented frame (interleaved stereo; empty while no device is open).
    std::vector<int16_t> frameAudio;
    // Stereo frames mixed at presents so far.
    uint64_t mixedAudioFrames = 0;
    // When set, every frame's mix is appended to heardAudio as well (off by default: long runs would
    // otherwise keep minutes of sound).
    bool keepHeardAudio = false;
    std::vector<int16_t> heardAudio;

    // Stands for the window being minimised: it loses the focus (a deactivation is queued).
    void Minimize();
    bool minimized() const { return m_minimized; }
    // Times a second copy brought the window to the front (restoring it first when it was minimised).
    int raiseCount = 0;
    // When set, AcquireInstanceLock takes the real lock on this file, so that tests can run a second copy in
    // another process; else instanceTaken decides. A second copy's request is handled by the next poll.
    std::string instanceLockFile;
    // Requests of second copies that have arrived and not been handled yet.
    int PendingSummons() const { return m_summons.load(); }

    // Failure injection.
    bool failWindow = false;
    bool failDisplay = false;
    bool failKeyboard = false;
    bool failJoystick = true; // no joystick unless a test asks for one
    bool failAudio = false;
    bool instanceTaken = false;
    bool instanceHolderSilent = false; // with instanceTaken: the copy that holds the lock does not answer

    // What happened.
    struct Box {
        std::string caption, text;
    };
    std::vector<Box> boxes;
    uint64_t presentCount = 0;
    int presentedWidth = 0, presentedHeight = 0;
    std::vector<uint8_t> presentedPixels; // width x height palette indices of the last present
    Rgb presentedPalette[256]{};
    std::string title;
    bool visible() const { return m_visible; }
    bool fullScreen() const { return m_fullScreen; }
    bool cursorVisible() const { return m_cursor; }
    bool audioOpen() const { return static_cast<bool>(m_audio); }
    int audioRate() const { return m_audioRate; }

private:
    void MixFrameAudio();
    void HandleSummons();
    uint64_t m_now = 1000000; // one second in, so a zero reading never looks like "unset"
    bool m_window = false;
    bool m_visible = false;
    bool m_fullScreen = true;
    bool m_cursor = true;
    bool m_displayOpen = false;
    bool m_keyboardOpen = false;
    bool m_joystickOpen = false;
    std::deque<WindowEvent> m_events;
    uint8_t m_keys[256]{};
    KeyLatch m_taps;
    bool m_minimized = false;
    std::atomic<int> m_summons{0};
    std::unique_ptr<InstanceLock> m_lock;
    AudioCallback m_audio;
    int m_audioRate = 0;
    int m_audioRemainder = 0; // sixtieths of a device frame carried over to the next present
};

} // namespace platform
