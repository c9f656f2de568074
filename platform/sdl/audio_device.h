// The SDL audio device: signed 16-bit stereo at the asked rate, filled by the mixer's callback on SDL's
// audio thread.
#pragma once

#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_subsystem.h"

namespace platform::sdl {

class AudioDevice {
public:
    // Opens and starts the device; Open() tells whether that worked (the reason is in the log if not).
    AudioDevice(int rate, AudioCallback callback);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool Open() const { return m_device != 0; }
    void Lock();
    void Unlock();

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes);

    AudioCallback m_callback;
    SdlSubsystem m_audio;
    SDL_AudioDeviceID m_device = 0;
};

} // namespace platform::sdl
