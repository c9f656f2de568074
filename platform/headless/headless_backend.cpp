/*
 * Stands in for a real window, display, input and sound by keeping their state in plain members
 * that a test can set and read. Events come from a queue, and second copies' requests are turned
 * into events when that queue is polled. Each Present stores the picture and mixes the sound
 * belonging to that frame, so nothing depends on real time passing.
 */
#include "platform/headless/headless_backend.h"

#include <cstdio>
#include <cstring>

#include "platform/error_log.h"

namespace platform {

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() {
    m_lock.reset(); // its listener reaches into this object
}

bool HeadlessBackend::CreateWindow(const std::string& t, bool fullScreen, int, int) {
    if (failWindow) {
        return false;
    }
    title = t;
    m_window = true;
    m_visible = true;
    m_fullScreen = fullScreen;
    return true;
}

void HeadlessBackend::DestroyWindow() {
    m_window = false;
    m_visible = false;
}

bool HeadlessBackend::SetWindowTitle(const std::string& t) {
    if (!m_window) {
        return false;
    }
    title = t;
    return true;
}

bool HeadlessBackend::PollEvent(WindowEvent& event) {
    HandleSummons();
    if (m_events.empty()) {
        return false;
    }
    event = m_events.front();
    m_events.pop_front();
    return true;
}

bool HeadlessBackend::WaitEvent(WindowEvent& event) {
    HandleSummons();
    // This never blocks: the hook gets one chance to push events, and if the queue is still empty
    // the caller gets false.
    if (m_events.empty() && onIdleWait) {
        onIdleWait();
    }
    return PollEvent(event);
}

bool HeadlessBackend::OpenDisplay(int, int) {
    if (failDisplay) {
        return false;
    }
    m_displayOpen = true;
    return true;
}

void HeadlessBackend::Present(const uint8_t* pixels, int pitch, int width, int height,
                              const Rgb palette[256]) {
    ++presentCount;
    presentedWidth = width;
    presentedHeight = height;
    // Rows are stored without the pitch's padding, so pixel (x, y) is at y * width + x.
    presentedPixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(presentedPixels.data() + static_cast<size_t>(y) * width,
                    pixels + static_cast<size_t>(y) * pitch, static_cast<size_t>(width));
    }
    std::memcpy(presentedPalette, palette, sizeof presentedPalette);
    MixFrameAudio();
}

void HeadlessBackend::MixFrameAudio() {
    if (!m_audio || m_audioRate <= 0) {
        frameAudio.clear();
        return;
    }
    // rate / 60 device frames, the remainder carried so that any rate keeps to the clock.
    const int total = m_audioRate + m_audioRemainder;
    // At a rate of 22050 the first present mixes 367 frames and carries 30; the next has 22080 /
    // 60 = 368 and carries 0, which makes 735 frames in two presents.
    const int frames = total / kFramesPerSecond;
    m_audioRemainder = total % kFramesPerSecond;
    frameAudio = RenderAudio(frames);
    mixedAudioFrames += static_cast<uint64_t>(frames);
    if (keepHeardAudio) {
        heardAudio.insert(heardAudio.end(), frameAudio.begin(), frameAudio.end());
    }
}

void HeadlessBackend::MessageBox(const std::string& caption, const std::string& text) {
    boxes.push_back({caption, text});
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

bool HeadlessBackend::OpenKeyboard() {
    if (failKeyboard) {
        return false;
    }
    m_keyboardOpen = true;
    return true;
}

void HeadlessBackend::SetKey(int code, bool down) {
    // The code wraps into 0..255, so 256 sets key 0.
    m_keys[code & 255] = down ? 0x80 : 0;
    // Presses made while the keyboard is closed are not latched, so they cannot show up after it
    // opens.
    if (down && m_keyboardOpen) {
        m_taps.Press(static_cast<uint8_t>(code & 255));
    }
}

void HeadlessBackend::ReadKeyboard(uint8_t state[256]) {
    if (m_keyboardOpen) {
        std::memcpy(state, m_keys, 256);
        // Applied after the copy, which would otherwise overwrite the latched presses.
        m_taps.Apply(state);
    } else {
        std::memset(state, 0, 256);
    }
}

void HeadlessBackend::ClearKeys() {
    std::memset(m_keys, 0, sizeof m_keys);
    m_taps.Clear();
}

void HeadlessBackend::Minimize() {
    m_minimized = true;
    PushEvent(WindowEventKind::Deactivate);
}

bool HeadlessBackend::AcquireInstanceLock() {
    if (instanceLockFile.empty()) {
        return !instanceTaken;
    }
    if (!m_lock) {
        // The lock is made once and kept, so a later change of instanceLockFile to another name
        // does not move it.
        m_lock = std::make_unique<InstanceLock>(instanceLockFile);
    }
    // The handler runs on the lock's listening thread. It touches the atomic counter alone and
    // leaves the event queue to HandleSummons on the polling side.
    return m_lock->Acquire([this] { ++m_summons; });
}

bool HeadlessBackend::InstanceHolderSilent() const {
    if (instanceLockFile.empty()) {
        return instanceTaken && instanceHolderSilent;
    }
    return m_lock && m_lock->HolderSilent();
}

void HeadlessBackend::HandleSummons() {
    // Taking the count and zeroing it is one step, so a request arriving during the loop waits for
    // the next poll. Three requests to a minimized window queue one Activate but add 3 to
    // raiseCount.
    for (int n = m_summons.exchange(0); n > 0; --n) {
        if (m_minimized) {
            m_minimized = false;
            PushEvent(WindowEventKind::Activate);
        }
        ++raiseCount;
    }
}

bool HeadlessBackend::OpenJoystick() {
    if (failJoystick) {
        return false;
    }
    m_joystickOpen = true;
    return true;
}

void HeadlessBackend::ReadJoystick(JoystickState& state) {
    state = m_joystickOpen ? joystick : JoystickState{};
}

bool HeadlessBackend::OpenAudio(int rate, AudioCallback callback) {
    if (failAudio) {
        return false;
    }
    m_audio = std::move(callback);
    m_audioRate = rate;
    // A newly opened device starts without the fraction left over from the previous rate.
    m_audioRemainder = 0;
    return true;
}

void HeadlessBackend::CloseAudio() {
    m_audio = nullptr;
    m_audioRate = 0;
}

std::unique_ptr<MidiSynth> HeadlessBackend::CreateMidiSynth(int) {
    return nullptr;
}

std::vector<int16_t> HeadlessBackend::RenderAudio(int frames) {
    // Two samples per frame, starting as silence, so with no callback the result still has its
    // full length.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    if (m_audio && frames > 0) {
        m_audio(out.data(), frames);
    }
    return out;
}

} // namespace platform
