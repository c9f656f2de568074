/*
 * Opens an SDL output stream and passes each buffer SDL asks for to the stored callback. The
 * constructor starts playback, and from then on Fill runs on SDL's audio thread until the
 * destructor closes the device. Lock and Unlock keep Fill from running while another thread
 * changes what the callback reads.
 */
#include "platform/sdl/audio_device.h"

#include <cstring>

#include "platform/error_log.h"

namespace platform::sdl {

namespace {
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
} // namespace

AudioDevice::AudioDevice(int rate, AudioCallback callback)
    : m_callback(std::move(callback)), m_audio(SDL_INIT_AUDIO) {
    if (!m_audio) {
        CErrorLog::OutF("音声装置を開けない: %s", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &AudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the callback always sees this
    // format.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        CErrorLog::OutF("音声装置を開けない: %s", SDL_GetError());
        return;
    }
    // SDL opens a device paused, so Fill is not called before this.
    SDL_PauseAudioDevice(m_device, 0);
}

AudioDevice::~AudioDevice() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device); // waits for a running callback to finish
    }
}

void AudioDevice::Lock() {
    if (m_device != 0) {
        SDL_LockAudioDevice(m_device);
    }
}

void AudioDevice::Unlock() {
    if (m_device != 0) {
        SDL_UnlockAudioDevice(m_device);
    }
}

void SDLCALL AudioDevice::Fill(void* self, Uint8* stream, int bytes) {
    // Signed 16-bit silence is 0, so a missing callback plays nothing.
    std::memset(stream, 0, static_cast<size_t>(bytes));
    auto* device = static_cast<AudioDevice*>(self);
    // A frame is 2 channels of 2 bytes, so 4096 bytes give 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(int16_t) * kChannels);
    if (device->m_callback && frames > 0) {
        device->m_callback(reinterpret_cast<int16_t*>(stream), frames);
    }
}

} // namespace platform::sdl
