/*
 * Connects the game's sound classes to the platform mixer. CDirectSound owns the mixer and
 * publishes it through a static pointer, which the other classes look up when they need the
 * device. CSound hands its voice a wave image or decoded ADPCM frames, and must keep that memory
 * alive while the voice uses it. CMIDIOutput drives a sequencer that the mixer also uses, so its
 * playback state is touched under the mixer's lock.
 */
#include "platform/sound_device.h"

#include <string>
#include <vector>

#include "platform/adpcm.h"
#include "platform/backend.h"
#include "platform/error_log.h"

// Does not own the mixer; it is null while no device is open.
platform::Mixer* CDirectSound::m_lpDirectSound = nullptr;

namespace {
CSound* gSounds = nullptr; // every live CSound, for PauseAll and RestartAll

platform::Mixer* Device() {
    return CDirectSound::m_lpDirectSound;
}
// The synthesiser of the open device, or null.
platform::MidiSynth* Synth() {
    return Device() ? Device()->Synth() : nullptr;
}
// Has the device's synthesiser play the sequencer's events; false when there is none to play them on.
bool Join(platform::MidiSequencer& sequencer) {
    if (!Device() || !Device()->PrepareSynth()) {
        return false;
    }
    if (!Device()->AddSequencer(&sequencer)) {
        CErrorLog::Out("CMIDIOutput 同時に鳴らせるMIDIの数を超えた");
        return false;
    }
    return true;
}
} // namespace

// --- CDirectSound ---

CDirectSound::~CDirectSound() {
    Terminate();
}

int CDirectSound::Initialize() {
    // The old device goes first, so a failed call leaves this object without one.
    Terminate();
    platform::Backend* backend = platform::GetBackend();
    auto mixer = std::make_unique<platform::Mixer>();
    if (!backend || !mixer->Open(*backend)) {
        CErrorLog::Out("CDirectSound::Initialize サウンドデバイスを開けない");
        return -1;
    }
    m_mixer = std::move(mixer);
    m_lpDirectSound = m_mixer.get();
    return 0;
}

void CDirectSound::Terminate() {
    // Another CDirectSound may have published its own mixer since, and that pointer must stay.
    // Ours is cleared before the mixer is destroyed, so that it never dangles.
    if (m_mixer && m_lpDirectSound == m_mixer.get()) {
        m_lpDirectSound = nullptr;
    }
    m_mixer.reset();
}

// --- CSound ---

CSound::CSound() {
    m_next = gSounds;
    if (gSounds) {
        gSounds->m_prev = this;
    }
    gSounds = this;
}

CSound::~CSound() {
    // The voice leaves the mixer before the members holding its frames are destroyed.
    m_voice.Detach();
    if (m_prev) {
        m_prev->m_next = m_next;
    } else {
        gSounds = m_next;
    }
    if (m_next) {
        m_next->m_prev = m_prev;
    }
}

// Takes over the image. The current sound is replaced only once the new one has proved playable;
// on any earlier failure the new image is freed and the old sound stays as it was.
bool CSound::LoadWaveFile(std::unique_ptr<uint8_t[]> image, size_t size) {
    platform::MemorySource source(image.get(), image ? size : 0);
    platform::WaveLayout layout;
    std::string error;
    if (!platform::ReadWaveLayout(source, layout, error)) {
        CErrorLog::OutF("CSound::LoadWaveFile WAVEデータが読めない (%s)", error.c_str());
        return false;
    }
    const platform::WaveFormat& f = layout.format;
    if (platform::IsAdpcm(f)) {
        // Compressed effects are decoded once, here; the voice plays the decoded frames.
        std::vector<int16_t> pcm;
        platform::WaveFormat pcmFormat;
        if (!platform::DecodeAdpcm(f, image.get() + layout.dataOffset, layout.dataSize, pcm, pcmFormat,
                                   error)) {
            CErrorLog::OutF("CSound::LoadWaveFile ADPCMを復号できない (%s)", error.c_str());
            return false;
        }
        std::vector<uint8_t> bytes(pcm.size() * 2); // little-endian, as a PCM data chunk holds them
        // Low byte first: the sample -2 is 0xFFFE and is stored as FE, FF.
        for (size_t i = 0; i < pcm.size(); ++i) {
            const auto v = static_cast<uint16_t>(pcm[i]);
            bytes[2 * i] = static_cast<uint8_t>(v & 0xFF);
            bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
        m_pausedByAll = false;
        // The count is in frames, not samples: 2000 stereo samples make 1000 frames. Moving the
        // vector afterwards keeps its storage, so the address given to the voice stays valid.
        m_voice.SetData(bytes.data(), static_cast<uint32_t>(pcm.size() / f.channels), pcmFormat);
        m_decoded = std::move(bytes); // the old frames go only after the voice has let go of them
        m_image = std::move(image);
        m_voice.Attach(CDirectSound::m_lpDirectSound);
        return true;
    }
    if (!platform::IsPlayablePcm(f)) {
        CErrorLog::OutF("CSound::LoadWaveFile 対応していない形式 (形式%u, %uビット, %uチャンネル, %uHz)",
                        unsigned{f.formatTag}, unsigned{f.bitsPerSample}, unsigned{f.channels},
                        unsigned{f.samplesPerSec});
        return false;
    }
    m_pausedByAll = false;
    // Plain PCM is played straight from the image without a copy, and a partial block at the end
    // is left out of the frame count. Moving the unique_ptr does not change the address.
    m_voice.SetData(image.get() + layout.dataOffset, layout.dataSize / f.blockAlign, f);
    m_image = std::move(image); // the old image goes only after the voice has let go of it
    m_decoded.clear();
    m_voice.Attach(CDirectSound::m_lpDirectSound);
    return true;
}

void CSound::Play() {
    if (m_image) {
        m_voice.Play(false, true);
    }
}

void CSound::Stop() {
    m_voice.Stop();
    // Without its mark, RestartAll passes this sound over.
    m_pausedByAll = false;
}

void CSound::SetVolume(int32_t hundredthsDb) {
    m_voice.SetVolume(hundredthsDb);
}

bool CSound::IsPlaying() const {
    return m_voice.IsPlaying();
}

void CSound::PauseAll() {
    for (CSound* s = gSounds; s; s = s->m_next) {
        // Marks only the sounds it pauses itself. One that was already paused stays so after
        // RestartAll, and a second PauseAll in a row changes nothing for those marked.
        if (!s->m_pausedByAll && s->m_voice.IsPlaying() && !s->m_voice.IsPaused()) {
            s->m_voice.SetPaused(true);
            s->m_pausedByAll = true;
        }
    }
}

void CSound::RestartAll() {
    for (CSound* s = gSounds; s; s = s->m_next) {
        if (s->m_pausedByAll) {
            s->m_voice.SetPaused(false);
            s->m_pausedByAll = false;
        }
    }
}

// --- CMIDIOutput ---

CMIDIOutput::CMIDIOutput() : m_sequencer(platform::kMixRate) {}

CMIDIOutput::~CMIDIOutput() {
    Close();
}

int CMIDIOutput::Initialize() {
    m_open = Device() && Device()->PrepareSynth();
    return m_open ? 0 : -1;
}

void CMIDIOutput::Terminate() {
    Close();
    m_open = false;
}

bool CMIDIOutput::Open(const uint8_t* song, size_t size) {
    // Closing first takes the sequencer off the device before Load changes its song. It also means
    // that a failed load does not bring the previous song back.
    Close();
    std::string error;
    if (!m_sequencer.Load(song, size, error)) {
        CErrorLog::OutF("CMIDIOutput::Open 標準MIDIファイルが読めない (%s)", error.c_str());
        return false;
    }
    // The result is not needed here: the song counts as opened even without a synthesiser, and
    // Play joins again.
    Join(m_sequencer);
    return true;
}

// The order matters: stop under the lock, take the sequencer off the device, then clear the song,
// so that the mixer is not working through a song while it is being cleared. The inner block
// releases the lock before RemoveSequencer is called.
void CMIDIOutput::Close() {
    {
        platform::MidiSynth* synth = Synth();
        platform::MixerLock lock(Device());
        m_sequencer.Stop(synth);
    }
    if (Device()) {
        Device()->RemoveSequencer(&m_sequencer);
    }
    m_sequencer.Clear();
    m_stoppedWhilePlaying = false;
}

void CMIDIOutput::Play() {
    if (!m_sequencer.IsLoaded()) {
        return;
    }
    // Joins again because the device may have been opened or replaced since Open.
    Join(m_sequencer);
    platform::MidiSynth* synth = Synth();
    platform::MixerLock lock(Device());
    m_sequencer.Start(synth);
    m_stoppedWhilePlaying = false;
}

void CMIDIOutput::Stop() {
    platform::MidiSynth* synth = Synth();
    platform::MixerLock lock(Device());
    // Must be asked before the sequencer is stopped. The mark is only set here, not cleared, so a
    // second Stop does not lose it and Restart still resumes the song.
    if (m_sequencer.IsPlaying()) {
        m_stoppedWhilePlaying = true;
    }
    m_sequencer.Stop(synth);
}

void CMIDIOutput::Restart() {
    platform::MixerLock lock(Device());
    // Resumes only a song that Stop interrupted, and only once for that stop; a song that was not
    // playing then stays silent.
    if (m_stoppedWhilePlaying) {
        m_sequencer.Resume();
        m_stoppedWhilePlaying = false;
    }
}

bool CMIDIOutput::IsPlaying() const {
    platform::MixerLock lock(Device());
    return m_sequencer.IsPlaying();
}

void CMIDIOutput::SetLoop(bool loop) {
    platform::MixerLock lock(Device());
    m_sequencer.SetLoop(loop);
}

bool CMIDIOutput::GetLoop() const {
    platform::MixerLock lock(Device());
    return m_sequencer.GetLoop();
}

// The synthesiser is passed along with the offset and is null when no device is open.
void CMIDIOutput::SendVolume(int offset) {
    platform::MidiSynth* synth = Synth();
    platform::MixerLock lock(Device());
    m_sequencer.SetVolumeOffset(offset, synth);
}
