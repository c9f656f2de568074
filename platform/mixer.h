// The software mixer behind the sound device: one stereo 16-bit stream at 44,100 Hz, filled inside the
// backend's audio callback from every playing voice and the MIDI synthesiser.
//
// Threads: the callback runs on the audio thread. Whatever it reads (the voice list, each voice's state, the
// sequencers and the synthesiser) is changed on the main thread only while the backend's audio lock is held
// (MixerLock). The callback itself never allocates, never waits and only reads memory its owners keep alive.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/backend.h"
#include "platform/types.h"
#include "platform/wav_file.h"

namespace platform {

constexpr int kMixRate = 44100;

// Volumes are in hundredths of a decibel, as DirectSound counts them: 0 is full, -10000 silent.
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kVolumeMin = -10000;
// A gain of 1.0 in the mixer's fixed point.
constexpr int32_t kUnityGain = 32768;
// The linear gain of a volume (clamped to kVolumeMin .. kVolumeMax; kVolumeMin and below are silence).
int32_t GainFromVolume(int32_t hundredthsDb);

class Mixer;
class MidiSequencer;
class SoundBuffer;
struct DSBUFFERDESC;

// Holds the mixer's lock for its lifetime (nothing when the mixer is null or closed).
class MixerLock {
public:
    explicit MixerLock(Mixer* mixer);
    ~MixerLock();
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;

private:
    Backend* m_backend = nullptr;
};

// One PCM voice: a block of sample frames in a playable PCM format, read at its own rate and resampled
// to the device (linear interpolation). It sounds while it is attached to an open mixer, playing and not
// paused. The sample memory belongs to the voice's owner and must stay valid while the voice is attached.
class PcmVoice {
public:
    PcmVoice() = default;
    ~PcmVoice();
    PcmVoice(const PcmVoice&) = delete;
    PcmVoice& operator=(const PcmVoice&) = delete;

    void Attach(Mixer* mixer);
    void Detach();
    Mixer* GetMixer() const { return m_mixer; }

    // Main thread. Each takes the mixer's lock.
    // Stops the voice and points it at new sample frames (format must satisfy IsPlayablePcm).
    void SetData(const uint8_t* data, uint32_t frames, const WaveFormat& format);
    // Starts (from the first frame when rewind is set, else from where it stands).
    void Play(bool looping, bool rewind);
    void Stop();
    void SetPaused(bool paused);
    void SetVolume(int32_t hundredthsDb);
    void SetFrame(uint32_t frame);
    bool IsPlaying() const;
    bool IsLooping() const;
    bool IsPaused() const;
    uint32_t Frame() const;
    int32_t Volume() const { return m_volume; }

    // The callback: adds `frames` interleaved stereo frames into acc and moves on.
    void MixInto(int32_t* acc, int frames);

private:
    friend class Mixer;
    Mixer* m_mixer = nullptr;
    PcmVoice* m_prev = nullptr;
    PcmVoice* m_next = nullptr;

    const uint8_t* m_data = nullptr;
    uint32_t m_frames = 0;
    uint16_t m_channels = 1;
    uint16_t m_bits = 16;
    uint64_t m_step = 1ull << 32; // source frames per device frame, 32.32 fixed point
    uint64_t m_pos = 0;           // source frame, 32.32 fixed point
    int32_t m_volume = 0;
    int32_t m_gain = kUnityGain;
    bool m_playing = false;
    bool m_looping = false;
    bool m_paused = false;
};

class Mixer {
public:
    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the backend's audio device with this mixer as its callback.
    bool Open(Backend& backend);
    // Closes the device and lets go of every voice, sequencer and the synthesiser.
    void Close();
    bool IsOpen() const { return m_backend != nullptr; }
    Backend* GetBackend() const { return m_backend; }

    // The device callback: writes `frames` stereo frames (saturated, never wrapping).
    void Render(int16_t* out, int frames);

    // A secondary buffer in a playable PCM format (DirectSound's CreateSoundBuffer).
    HRESULT CreateSoundBuffer(const DSBUFFERDESC& desc, std::unique_ptr<SoundBuffer>& buffer);

    // Main thread. Asks the backend for the General MIDI synthesiser on the first call; null when it has
    // none (and then MIDI stays silent).
    MidiSynth* PrepareSynth();
    // The synthesiser when it has been made.
    MidiSynth* Synth() const { return m_synth.get(); }
    // Sequencers whose events drive the synthesiser inside the callback (at most kMaxSequencers).
    bool AddSequencer(MidiSequencer* sequencer);
    void RemoveSequencer(MidiSequencer* sequencer);

    static constexpr int kMaxSequencers = 8;

private:
    friend class PcmVoice;
    static constexpr int kChunk = 256;

    Backend* m_backend = nullptr;
    PcmVoice* m_voices = nullptr;
    std::array<MidiSequencer*, kMaxSequencers> m_sequencers{};
    int m_sequencerCount = 0;
    std::unique_ptr<MidiSynth> m_synth;
    bool m_synthTried = false;
    int32_t m_acc[kChunk * 2]{};
    float m_midi[kChunk * 2]{};
};

} // namespace platform
