/*
 * Plays sound effects and music under the settings word, which is read when an effect is played
 * and when music is loaded or started. An effect is unpacked when its count leaves 0 and freed
 * when the count returns there; playing an effect nobody holds loads it first. LoadMusic clears
 * the previous music and leaves either a MIDI player with its song buffer or a wave stream;
 * PlayMusic then starts it, and UpdateMusic has to keep serving a stream while it plays.
 */
#include "runtime/sound_manager.h"

#include <cstdio>

#include "platform/error_log.h"
#include "runtime/archive.h"
#include "runtime/system_data.h"

namespace vlt {
SoundManager* mSoundManager = nullptr;
} // namespace vlt

// Indexed by effect number. Offsets count packed bytes and sizes unpacked ones, so one cannot be
// worked out from the other: entry 1 begins 3158 bytes after entry 0, which unpacks to 7808.
const SoundEntry gaSoundTable[SOUND_EFFECT_COUNT] = {
    {427843, 7808},    // 0
    {431001, 12264},   // 1
    {440410, 39080},   // 2
    {474535, 19688},   // 3
    {488290, 29960},   // 4
    {515413, 16904},   // 5
    {528163, 30600},   // 6
    {554379, 6280},    // 7
    {560662, 17688},   // 8
    {566772, 29576},   // 9
    {593949, 20680},   // 10
    {612309, 16392},   // 11
    {628461, 30600},   // 12
    {654679, 27784},   // 13
    {665364, 28328},   // 14
    {688945, 87720},   // 15
    {769829, 14856},   // 16
    {780703, 5689},    // 17
    {785471, 27000},   // 18
    {802520, 30632},   // 19
    {823174, 32872},   // 20
    {850563, 41416},   // 21
    {879537, 25512},   // 22
    {899457, 22472},   // 23
    {919657, 29723},   // 24
    {944394, 18378},   // 25
    {950677, 165684},  // 26
    {1136296, 168302}, // 27
    {1323266, 38540},  // 28
    {1366115, 52732},  // 29
    {1424159, 116748}, // 30
    {1547083, 110844}, // 31
    {1668124, 41628},  // 32
    {1714849, 15276},  // 33
    {1731631, 24028},  // 34
    {1758070, 10092},  // 35
    {1768788, 35212},  // 36
    {1807960, 89052},  // 37
    {1907274, 50172},  // 38
    {1961064, 13644},  // 39
    {1976281, 41532},  // 40
    {2022211, 108032}, // 41
    {2140157, 129244}, // 42
    {2282135, 15100},  // 43
    {2296767, 125244}, // 44
    {2434871, 143452}, // 45
    {2546452, 16908},  // 46
    {2561130, 7098},   // 47
    {2567119, 14485},  // 48
    {2578820, 20451},  // 49
    {2597825, 35005},  // 50
    {2611839, 33196},  // 51
    {2649053, 25516},  // 52
    {2675171, 66442},  // 53
    {2739519, 35880},  // 54
    {21, 488044},      // 55
};

// Indexed by track number from 0 while the wave names count from 01, so track 4 is "05.wav".
// Offsets do not rise with the index: track 8 lies at 380441, track 10 at 297786.
const MusicEntry gaMusicTable[MUSIC_TRACK_COUNT] = {
    {228291, 79949, "01.wav"}, // 0
    {242465, 55041, "02.wav"}, // 1
    {252268, 68744, "03.wav"}, // 2
    {264456, 1172, "04.wav"},  // 3
    {264850, 84685, "05.wav"}, // 4
    {277933, 22004, "06.wav"}, // 5
    {284701, 6176, "07.wav"},  // 6
    {286185, 67191, "08.wav"}, // 7
    {380441, 68308, "09.wav"}, // 8
    {391537, 58099, "10.wav"}, // 9
    {297786, 64621, "11.wav"}, // 10
    {311345, 66774, "12.wav"}, // 11
    {324809, 91148, "13.wav"}, // 12
    {336997, 64671, "14.wav"}, // 13
    {347448, 85304, "15.wav"}, // 14
    {361770, 58583, "16.wav"}, // 15
    {369633, 63544, "17.wav"}, // 16
    {401559, 41378, "18.wav"}, // 17
    {411104, 11664, "19.wav"}, // 18
    {414337, 68234, "20.wav"}, // 19
    {424688, 19007, "21.wav"}, // 20
};

namespace {

uint32_t Settings() {
    return vlt::mSystemData.mSettings;
}

enum MusicKind : uint32_t { MUSIC_NONE = 0, MUSIC_MIDI = 1, MUSIC_WAVE = 2 };

bool ValidEffect(int id) {
    if (id >= 0 && id < SOUND_EFFECT_COUNT) {
        return true;
    }
    CErrorLog::OutF("SoundManager 効果音番号%dは範囲外", id);
    return false;
}

// Unpacks an entry of the music archive into a buffer of exactly its table size; null (logged) when it
// cannot be read or unpacks to another size.
std::unique_ptr<uint8_t[]> UnpackEntry(uint32_t offset, uint32_t size, const char* what, int index) {
    auto data = std::make_unique<uint8_t[]>(size);
    uint32_t unpacked = 0;
    if (!ReadPackedData(offset, data.get(), 0, 0, ARC_MUSIC, size, &unpacked)) {
        return nullptr;
    }
    // The callers pass the table size on as the length of the data, so a mismatch must stop here.
    if (unpacked != size) {
        CErrorLog::OutF("SoundManager %s%dのデータの大きさが表と合わない (%u / %u バイト)", what, index,
                        unpacked, size);
        return nullptr;
    }
    return data;
}

} // namespace

SoundManager::~SoundManager() {
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
        mSounds[id].reset();
        mRefCount[id] = 0;
    }
    StopMusic();
}

int SoundManager::LoadSound(int id) {
    if (!ValidEffect(id)) {
        return 0;
    }
    if (mRefCount[id] == 0) {
        // A load that fails leaves the slot empty: the effect stays silent while it is held.
        const SoundEntry& entry = gaSoundTable[id];
        if (auto image = UnpackEntry(entry.mOffset, entry.mSize, "効果音", id)) {
            auto sound = std::make_unique<CSound>();
            if (sound->LoadWaveFile(std::move(image), entry.mSize)) {
                mSounds[id] = std::move(sound);
            }
        }
    }
    // The count rises even after a failed load, so the caller still owes a release, and no new
    // attempt is made until the count is back at 0.
    return ++mRefCount[id];
}

void SoundManager::PlaySound(int id) {
    const uint32_t settings = Settings();
    // The setting is tested first: with effects off nothing is loaded or counted, and a bad number
    // is not logged.
    if (!CFG_SOUND.Get(settings) || !ValidEffect(id)) {
        return;
    }
    // This reference is not given back after playing; the effect stays loaded until ReleaseSound
    // or FreeSound.
    if (mRefCount[id] == 0) {
        LoadSound(id);
    }
    if (CSound* sound = mSounds[id].get()) {
        // Setting 4 gives volume 0 and setting 2 gives -600. The cast to signed comes before the
        // subtraction so that settings below 4 turn negative.
        sound->SetVolume((static_cast<int32_t>(CFG_SOUND_VOLUME.Get(settings)) - 4) * 300);
        sound->Play();
    }
}

void SoundManager::StopSound(int id) {
    if (ValidEffect(id) && mRefCount[id] > 0 && mSounds[id]) {
        mSounds[id]->Stop();
    }
}

void SoundManager::ReleaseSound(int id) {
    if (!ValidEffect(id)) {
        return;
    }
    // Each release silences the effect, even when other references keep it loaded.
    StopSound(id);
    if (mRefCount[id] > 0 && --mRefCount[id] == 0) {
        mSounds[id].reset();
    }
}

void SoundManager::FreeSound(int id) {
    if (ValidEffect(id) && mRefCount[id] > 0) {
        // Folding all references into one lets a single ReleaseSound stop and free the effect.
        mRefCount[id] = 1;
        ReleaseSound(id);
    }
}

int SoundManager::RefCount(int id) const {
    return id >= 0 && id < SOUND_EFFECT_COUNT ? mRefCount[id] : 0;
}

const CSound* SoundManager::Sound(int id) const {
    return id >= 0 && id < SOUND_EFFECT_COUNT ? mSounds[id].get() : nullptr;
}

void SoundManager::LoadMusic(int track) {
    StopMusic(); // one player at a time, whatever the caller did before
    if (track < 0 || track >= MUSIC_TRACK_COUNT) {
        CErrorLog::OutF("SoundManager::LoadMusic 曲番号%dは範囲外", track);
        return;
    }
    const uint32_t settings = Settings();
    const MusicEntry& entry = gaMusicTable[track];
    switch (CFG_MUSIC.Get(settings)) {
    case MUSIC_MIDI: {
        auto song = UnpackEntry(entry.mOffset, entry.mSize, "曲", track);
        if (!song) {
            return;
        }
        auto midi = std::make_unique<CMIDIOutput>();
        if (!midi->Open(song.get(), entry.mSize)) {
            return;
        }
        // Setting 4 gives offset 0, setting 2 gives -20.
        const int offset = (static_cast<int>(CFG_MUSIC_VOLUME.Get(settings)) - 4) * 10;
        if (offset != midi->GetVolumeOffset()) {
            midi->SendVolume(offset);
        }
        // Moving the pointer leaves the bytes in place, so the address given to Open stays valid.
        // The members are filled only once Open has succeeded.
        mSong = std::move(song);
        mMidi = std::move(midi);
        break;
    }
    case MUSIC_WAVE: {
        char path[256];
        std::snprintf(path, sizeof path, "wave/%s", entry.mWaveFile);
        mStream = std::make_unique<WaveStream>();
        mStream->Open(path); // without the file the stream stays silent
        break;
    }
    default:
        break;
    }
}

void SoundManager::PlayMusic() {
    // The setting can only block the start here. Which kind plays depends on what LoadMusic built,
    // so a switch between MIDI and wave waits for the next load.
    if (CFG_MUSIC.Get(Settings()) == MUSIC_NONE) {
        return;
    }
    if (mMidi) {
        mMidi->Play();
    } else if (mStream) {
        mStream->Play();
    }
}

void SoundManager::UpdateMusic() {
    if (mStream) {
        mStream->Update();
    }
}

void SoundManager::StopMusic() {
    mMidi.reset();
    mSong.reset(); // after the player that reads it
    mStream.reset();
}

void SoundManager::PauseStream() {
    if (mStream) {
        mStream->Pause();
    }
}

void SoundManager::ResumeStream() {
    if (mStream) {
        mStream->Resume();
    }
}

// Only the low byte counts: 0x100 turns looping off, 0x101 turns it on. The flag is not
// remembered, so it must be set after LoadMusic has made the player.
void SoundManager::SetMusicLoop(int flag) {
    if (mMidi) {
        mMidi->SetLoop((flag & 0xFF) != 0);
    }
}
