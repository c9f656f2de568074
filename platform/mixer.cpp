/*
 * Mixes the attached voices and the MIDI synth into the 16-bit stereo output that the backend's
 * audio callback asks for. Voices form a linked list headed by m_voices; Render walks it, lets
 * each voice add itself to a 32-bit sum, adds the synth's output and saturates at the end. The
 * mixer owns the synth but neither the voices nor the sequencers. What Render reads is changed
 * under MixerLock, while Render itself takes no lock.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/midi_sequencer.h"
#include "platform/sound_buffer.h"

namespace platform {

namespace {

// Both widths come out in 16-bit scale. Unsigned 8-bit samples have silence at 128, so 0 gives
// -32768 and 255 gives 32512. The 16-bit ones are put together from bytes, low byte first, so p
// needs no alignment.
template <int Bits> int32_t SampleAt(const uint8_t* p) {
    if constexpr (Bits == 8) {
        return (static_cast<int32_t>(p[0]) - 128) * 256;
    } else {
        return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    }
}

// Adds n resampled frames of a voice into acc; false when a one-shot voice ran off its end.
template <int Channels, int Bits>
bool MixFrames(const uint8_t* data, uint32_t frames, uint64_t& pos, uint64_t step, bool looping, int32_t gain,
               int32_t* acc, int n) {
    constexpr int kBytes = Bits / 8;
    constexpr int kAlign = Channels * kBytes;
    const uint64_t end = static_cast<uint64_t>(frames) << 32;
    for (int i = 0; i < n; ++i) {
        const uint32_t f = static_cast<uint32_t>(pos >> 32);
        // pos has the frame in its upper 32 bits and the fraction below. Only 15 bits of the
        // fraction are used, so that the largest sample difference, 65535 * 32767, still fits an
        // int32_t. At position 2.5 frac is 16384, and samples 100 and 200 give 150.
        const int32_t frac = static_cast<int32_t>((pos >> 17) & 0x7FFF);
        uint32_t g = f + 1;
        // The last frame has no successor: a loop blends into its first frame, a one-shot voice
        // repeats the last one instead of reading past the data.
        if (g >= frames) {
            g = looping ? 0 : f;
        }
        const uint8_t* a = data + static_cast<size_t>(f) * kAlign;
        const uint8_t* b = data + static_cast<size_t>(g) * kAlign;
        const int32_t l0 = SampleAt<Bits>(a);
        const int32_t l1 = SampleAt<Bits>(b);
        const int32_t l = l0 + (((l1 - l0) * frac) >> 15);
        int32_t r = l;
        if constexpr (Channels == 2) {
            const int32_t r0 = SampleAt<Bits>(a + kBytes);
            const int32_t r1 = SampleAt<Bits>(b + kBytes);
            r = r0 + (((r1 - r0) * frac) >> 15);
        }
        acc[2 * i] += (l * gain) >> 15;
        acc[2 * i + 1] += (r * gain) >> 15;
        pos += step;
        if (pos >= end) {
            if (!looping) {
                // Back at the start, so a later Play without rewind begins the sound again.
                pos = 0;
                return false;
            }
            // Keeps the part of the step beyond the end, so the loop's pitch stays even, and copes
            // with a step longer than the whole sound.
            pos %= end;
        }
    }
    return true;
}

int16_t Saturate(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

// The synthesiser's float output in the mixer's scale; NaN and wild values are held at twice full scale.
int32_t FromFloat(float v) {
    // Written as a negation because NaN fails every comparison and so lands here too; converting
    // it or a value out of range to an integer would be undefined.
    if (!(v >= -2.0f)) {
        v = -2.0f;
    } else if (v > 2.0f) {
        v = 2.0f;
    }
    return static_cast<int32_t>(v * 32767.0f);
}

} // namespace

int32_t GainFromVolume(int32_t hundredthsDb) {
    const int32_t v = std::clamp(hundredthsDb, kVolumeMin, kVolumeMax);
    if (v <= kVolumeMin) {
        return 0;
    }
    // 2000 hundredths of a decibel are a factor of ten: -2000 gives a tenth of unity, -600 about
    // half. The minimum is exact silence, handled above.
    return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, v / 2000.0)));
}

// --- MixerLock ---

MixerLock::MixerLock(Mixer* mixer) : m_backend(mixer ? mixer->GetBackend() : nullptr) {
    if (m_backend) {
        m_backend->LockAudio();
    }
}

MixerLock::~MixerLock() {
    if (m_backend) {
        m_backend->UnlockAudio();
    }
}

// --- PcmVoice ---

PcmVoice::~PcmVoice() {
    // Without this the callback would walk into a destroyed voice.
    Detach();
}

void PcmVoice::Attach(Mixer* mixer) {
    if (mixer == m_mixer) {
        return;
    }
    Detach();
    if (!mixer) {
        return;
    }
    MixerLock lock(mixer);
    // Goes in at the head of the list; Detach has left m_prev null, as the head needs.
    m_next = mixer->m_voices;
    if (m_next) {
        m_next->m_prev = this;
    }
    mixer->m_voices = this;
    m_mixer = mixer;
}

void PcmVoice::Detach() {
    if (!m_mixer) {
        return;
    }
    MixerLock lock(m_mixer);
    if (m_prev) {
        m_prev->m_next = m_next;
    } else {
        m_mixer->m_voices = m_next;
    }
    if (m_next) {
        m_next->m_prev = m_prev;
    }
    m_prev = m_next = nullptr;
    m_mixer = nullptr;
}

void PcmVoice::SetData(const uint8_t* data, uint32_t frames, const WaveFormat& format) {
    MixerLock lock(m_mixer);
    // Stopped and rewound because the old position may lie outside the new data. The samples are
    // not copied: they must stay alive until they are replaced or the voice is detached.
    m_playing = false;
    m_pos = 0;
    m_data = data;
    m_frames = data ? frames : 0;
    m_channels = format.channels;
    m_bits = format.bitsPerSample;
    // Source frames per output frame in 32.32 fixed point: a sound at half of kMixRate gets
    // 0x80000000, half a frame a step.
    m_step = (static_cast<uint64_t>(format.samplesPerSec) << 32) / kMixRate;
}

void PcmVoice::Play(bool looping, bool rewind) {
    MixerLock lock(m_mixer);
    if (rewind) {
        m_pos = 0;
    }
    // An empty voice never starts. The paused flag is left alone, so a paused voice stays silent
    // until SetPaused(false).
    m_playing = m_frames > 0;
    m_looping = looping;
}

void PcmVoice::Stop() {
    MixerLock lock(m_mixer);
    m_playing = false;
}

void PcmVoice::SetPaused(bool paused) {
    MixerLock lock(m_mixer);
    m_paused = paused;
}

void PcmVoice::SetVolume(int32_t hundredthsDb) {
    // Worked out before the lock is taken, to keep the power function out of the time the callback
    // may have to wait.
    const int32_t gain = GainFromVolume(hundredthsDb);
    MixerLock lock(m_mixer);
    m_volume = std::clamp(hundredthsDb, kVolumeMin, kVolumeMax);
    m_gain = gain;
}

void PcmVoice::SetFrame(uint32_t frame) {
    MixerLock lock(m_mixer);
    // A frame at or past the end goes to the start, which keeps the position inside the data as
    // MixFrames requires.
    m_pos = frame < m_frames ? static_cast<uint64_t>(frame) << 32 : 0;
}

bool PcmVoice::IsPlaying() const {
    MixerLock lock(m_mixer);
    return m_playing;
}

bool PcmVoice::IsLooping() const {
    MixerLock lock(m_mixer);
    return m_looping;
}

bool PcmVoice::IsPaused() const {
    MixerLock lock(m_mixer);
    return m_paused;
}

uint32_t PcmVoice::Frame() const {
    MixerLock lock(m_mixer);
    return static_cast<uint32_t>(m_pos >> 32);
}

void PcmVoice::MixInto(int32_t* acc, int frames) {
    // Zero frames must not get through, as a looping voice would then take a modulo by zero.
    if (!m_playing || m_paused || !m_data || m_frames == 0) {
        return;
    }
    bool more = true;
    if (m_channels == 2) {
        more = m_bits == 16
                   ? MixFrames<2, 16>(m_data, m_frames, m_pos, m_step, m_looping, m_gain, acc, frames)
                   : MixFrames<2, 8>(m_data, m_frames, m_pos, m_step, m_looping, m_gain, acc, frames);
    } else {
        more = m_bits == 16
                   ? MixFrames<1, 16>(m_data, m_frames, m_pos, m_step, m_looping, m_gain, acc, frames)
                   : MixFrames<1, 8>(m_data, m_frames, m_pos, m_step, m_looping, m_gain, acc, frames);
    }
    m_playing = more;
}

// --- Mixer ---

Mixer::~Mixer() {
    Close();
}

bool Mixer::Open(Backend& backend) {
    // Also detaches voices and sequencers added earlier, so they have to be attached after Open,
    // even when it fails.
    Close();
    if (!backend.OpenAudio(kMixRate, [this](int16_t* out, int frames) { Render(out, frames); })) {
        return false;
    }
    m_backend = &backend;
    return true;
}

void Mixer::Close() {
    if (m_backend) {
        // Comes first, so that the lists and the synth can be taken apart without a lock; with
        // m_backend null, Detach below takes none.
        m_backend->CloseAudio(); // no callback runs after this
        m_backend = nullptr;
    }
    while (m_voices) {
        m_voices->Detach();
    }
    m_sequencers.fill(nullptr);
    m_sequencerCount = 0;
    m_synth.reset();
    // Lets the next Open try for a synth again.
    m_synthTried = false;
}

void Mixer::Render(int16_t* out, int frames) {
    while (frames > 0) {
        // The work buffers are of fixed size, so longer requests are done in chunks.
        const int n = std::min(frames, kChunk);
        std::fill_n(m_acc, n * 2, 0);
        for (PcmVoice* v = m_voices; v; v = v->m_next) {
            v->MixInto(m_acc, n);
        }
        // Without a synth the sequencers are not run at all, so their positions stand still.
        if (m_synth) {
            std::fill_n(m_midi, n * 2, 0.0f);
            RenderMidi(*m_synth, m_sequencers.data(), m_sequencerCount, m_midi, n);
            for (int i = 0; i < n * 2; ++i) {
                m_acc[i] += FromFloat(m_midi[i]);
            }
        }
        for (int i = 0; i < n * 2; ++i) {
            // Clipping waits for the full sum: 30000 + 10000 - 15000 comes out as 25000, where
            // clipping along the way would give 17767.
            out[i] = Saturate(m_acc[i]);
        }
        out += n * 2;
        frames -= n;
    }
}

HRESULT Mixer::CreateSoundBuffer(const DSBUFFERDESC& desc, std::unique_ptr<SoundBuffer>& buffer) {
    // Cleared first, so the caller holds no buffer after any failure.
    buffer.reset();
    if (!desc.lpwfxFormat || desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX) {
        return DSERR_INVALIDPARAM;
    }
    const WaveFormat& format = *desc.lpwfxFormat;
    if (!IsPlayablePcm(format)) {
        return DSERR_BADFORMAT;
    }
    // The size must be whole frames: with 4-byte frames, 1002 bytes are refused.
    if (desc.dwBufferBytes % format.blockAlign != 0) {
        return DSERR_INVALIDPARAM;
    }
    buffer = std::make_unique<SoundBuffer>(this, format, desc.dwBufferBytes);
    return DS_OK;
}

MidiSynth* Mixer::PrepareSynth() {
    // One attempt for each opening, even if it fails. Creation runs outside the lock so that a
    // slow one does not hold up the callback; only the handover is locked.
    if (!m_synth && !m_synthTried && m_backend) {
        m_synthTried = true;
        // The backend says once why it has none (no sound font, for instance); MIDI is then silent.
        std::unique_ptr<MidiSynth> synth = m_backend->CreateMidiSynth(kMixRate);
        MixerLock lock(this);
        m_synth = std::move(synth);
    }
    return m_synth.get();
}

bool Mixer::AddSequencer(MidiSequencer* sequencer) {
    MixerLock lock(this);
    const auto end = m_sequencers.begin() + m_sequencerCount;
    // A sequencer listed twice would be advanced twice a step and play too fast.
    if (std::find(m_sequencers.begin(), end, sequencer) != end) {
        return true;
    }
    if (m_sequencerCount == kMaxSequencers) {
        return false;
    }
    m_sequencers[static_cast<size_t>(m_sequencerCount++)] = sequencer;
    return true;
}

// Must be called before a listed sequencer is destroyed, as only its pointer is kept. An unknown
// one is ignored.
void Mixer::RemoveSequencer(MidiSequencer* sequencer) {
    MixerLock lock(this);
    const auto end = m_sequencers.begin() + m_sequencerCount;
    const auto it = std::find(m_sequencers.begin(), end, sequencer);
    if (it != end) {
        // Closes the gap, because RenderMidi uses the first m_sequencerCount entries without a
        // null check.
        std::copy(it + 1, end, it);
        m_sequencers[static_cast<size_t>(--m_sequencerCount)] = nullptr;
    }
}

} // namespace platform
