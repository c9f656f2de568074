// The sound devices: the sound device with its mixer, the wave effects (CSound) and the MIDI output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/midi_sequencer.h"
#include "platform/mixer.h"
#include "platform/sound_buffer.h"
#include "platform/wav_file.h"

// A secondary buffer of the sound device.
using IDirectSoundBuffer = platform::SoundBuffer;

class CDirectSound {
public:
    CDirectSound() = default;
    ~CDirectSound();
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    // Device interface: opens the backend's audio device; 0 on success. Without it the game runs silent.
    int Initialize();
    void Terminate();
    bool IsOpen() const { return m_mixer != nullptr; }

    // The open sound device's mixer (null while no device is open): where sounds play and secondary
    // buffers are made.
    static platform::Mixer* m_lpDirectSound;

private:
    std::unique_ptr<platform::Mixer> m_mixer;
};

// One wave effect: a RIFF/WAVE image in memory played by one voice of the mixer.
class CSound {
public:
    CSound();
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Takes the image (the sound keeps it) and readies the voice; false, with a log line, when it is not a
    // playable wave (PCM, 8 or 16 bits, mono or stereo, or Microsoft or IMA ADPCM, decoded here).
    bool LoadWaveFile(std::unique_ptr<uint8_t[]> image, size_t size);
    bool IsLoaded() const { return m_image != nullptr; }

    // Plays from the start (restarting it when it sounds already).
    void Play();
    void Stop();
    // Hundredths of a decibel: 0 full, -10000 silent (clamped to that range).
    void SetVolume(int32_t hundredthsDb);
    int32_t GetVolume() const { return m_voice.Volume(); }
    bool IsPlaying() const;

    // Pause and resume exactly the effect voices that were playing.
    static void PauseAll();
    static void RestartAll();

private:
    std::unique_ptr<uint8_t[]> m_image;
    std::vector<uint8_t> m_decoded; // the frames of a compressed image, decoded at load
    platform::PcmVoice m_voice;
    bool m_pausedByAll = false;
    CSound* m_prev = nullptr;
    CSound* m_next = nullptr;
};

// The MIDI player: a standard MIDI file played on the sound device's synthesiser.
class CMIDIOutput {
public:
    CMIDIOutput();
    ~CMIDIOutput();
    CMIDIOutput(const CMIDIOutput&) = delete;
    CMIDIOutput& operator=(const CMIDIOutput&) = delete;

    // Device interface: readies the synthesiser; 0 when there is one.
    int Initialize();
    void Terminate();
    bool IsOpen() const { return m_open; }

    // Reads a song (the caller keeps the memory while the player lives); false, with a log line, when it is
    // not a song this player reads. Playback starts with Play.
    bool Open(const uint8_t* song, size_t size);
    void Close();
    bool IsLoaded() const { return m_sequencer.IsLoaded(); }

    // From the start of the song.
    void Play();
    // Halts with every note released.
    void Stop();
    // Goes on from where Stop halted it, when it was playing then.
    void Restart();
    bool IsPlaying() const;

    // Loop at the end of the song (the default) or play it once.
    void SetLoop(bool loop);
    bool GetLoop() const;
    // The volume offset added to every channel volume, sent at once.
    void SendVolume(int offset);
    int GetVolumeOffset() const { return m_sequencer.VolumeOffset(); }

private:
    platform::MidiSequencer m_sequencer;
    bool m_open = false;
    bool m_stoppedWhilePlaying = false;
};
