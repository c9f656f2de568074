// The one place where the game plays sound: 56 reference-counted effects unpacked from the music archive,
// and one music track at a time, as a standard MIDI file or as a wave file streamed from the "wave" folder.
// The settings word decides whether effects sound, which kind of music plays, and both volumes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/sound_device.h"
#include "runtime/wave_stream.h"

inline constexpr int SOUND_EFFECT_COUNT = 56;
inline constexpr int MUSIC_TRACK_COUNT = 21;

// An effect: a complete wave file image in the music archive.
struct SoundEntry {
    uint32_t mOffset; // byte offset of the entry in "music.vt"
    uint32_t mSize;   // its unpacked size
};
// A music track: its standard MIDI file in the music archive and its wave file in the "wave" folder.
struct MusicEntry {
    uint32_t mOffset;
    uint32_t mSize;
    const char* mWaveFile; // "01.wav" .. "21.wav"
};

extern const SoundEntry gaSoundTable[SOUND_EFFECT_COUNT];
extern const MusicEntry gaMusicTable[MUSIC_TRACK_COUNT];

class SoundManager {
public:
    SoundManager() = default;
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Effects.
    int LoadSound(int id); // the new reference count
    void PlaySound(int id);
    void StopSound(int id);
    void ReleaseSound(int id);
    void FreeSound(int id);

    // Music.
    void LoadMusic(int track);
    void PlayMusic();
    void UpdateMusic();
    void StopMusic();
    void SetMusicLoop(int flag);
    // While the window is inactive no scene refills the wave stream: it is held, and goes on at activation.
    // MIDI music plays on.
    void PauseStream();
    void ResumeStream();

    // What the manager holds.
    int RefCount(int id) const;
    const CSound* Sound(int id) const;
    CMIDIOutput* Midi() const { return mMidi.get(); }
    WaveStream* Stream() const { return mStream.get(); }

private:
    std::unique_ptr<WaveStream> mStream;
    std::unique_ptr<uint8_t[]> mSong; // the MIDI player's song, freed after the player
    std::unique_ptr<CMIDIOutput> mMidi;
    std::unique_ptr<CSound> mSounds[SOUND_EFFECT_COUNT];
    int32_t mRefCount[SOUND_EFFECT_COUNT] = {};
};

namespace vlt {
extern SoundManager* mSoundManager;
} // namespace vlt
