/*
 * Keeps the sound twice: in a ring that the voice plays and in a staging copy that the owner
 * writes. Lock only hands out pointers into the staging copy, and Unlock carries the bytes over to
 * the ring under the mixer's lock. Positions are bytes for the caller but whole frames in the
 * voice, so they are converted by the block size.
 */
#include "platform/sound_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

// Silence is 0x80 in unsigned 8-bit PCM, else 0. The staging copy is built from the ring, so the
// ring must be declared first.
SoundBuffer::SoundBuffer(Mixer* mixer, const WaveFormat& format, uint32_t bytes)
    : m_format(format), m_ring(bytes, format.bitsPerSample == 8 ? 0x80 : 0), m_staging(m_ring) {
    m_voice.SetData(m_ring.data(), bytes / format.blockAlign, format);
    m_voice.Attach(mixer);
}

SoundBuffer::~SoundBuffer() {
    m_voice.Detach();
}

HRESULT SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** ptr1, uint32_t* bytes1, void** ptr2,
                          uint32_t* bytes2) {
    const uint32_t size = Size();
    if (!ptr1 || !bytes1 || offset >= size || bytes == 0 || bytes > size) {
        return DSERR_INVALIDPARAM;
    }
    // With a ring of 1000 bytes, offset 900 and 300 bytes, the first region gets 100 and the
    // second 200 from the start. A wrapping range is refused unless the caller can take both.
    const uint32_t first = std::min(bytes, size - offset);
    if (first < bytes && (!ptr2 || !bytes2)) {
        return DSERR_INVALIDPARAM;
    }
    *ptr1 = m_staging.data() + offset;
    *bytes1 = first;
    if (ptr2 && bytes2) {
        *ptr2 = first < bytes ? m_staging.data() : nullptr;
        *bytes2 = bytes - first;
    }
    return DS_OK;
}

// The pointer's distance from the staging start gives the ring offset. A null or empty region
// counts as success, as the second one is when nothing wraps; a range reaching outside the staging
// copy is refused and copies nothing.
bool SoundBuffer::CopyBack(const void* ptr, uint32_t bytes) {
    if (!ptr || bytes == 0) {
        return true;
    }
    const uintptr_t p = reinterpret_cast<uintptr_t>(ptr);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(m_staging.data());
    if (p < begin || p - begin > m_staging.size() || bytes > m_staging.size() - (p - begin)) {
        return false;
    }
    const size_t offset = p - begin;
    std::memcpy(m_ring.data() + offset, m_staging.data() + offset, bytes);
    return true;
}

HRESULT SoundBuffer::Unlock(void* ptr1, uint32_t bytes1, void* ptr2, uint32_t bytes2) {
    MixerLock lock(m_voice.GetMixer());
    // The first result is stored so that the second region is copied even when the first is
    // refused.
    const bool ok = CopyBack(ptr1, bytes1);
    return CopyBack(ptr2, bytes2) && ok ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT SoundBuffer::Play(uint32_t flags) {
    m_voice.Play((flags & DSBPLAY_LOOPING) != 0, false);
    return DS_OK;
}

HRESULT SoundBuffer::Stop() {
    m_voice.Stop();
    return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
    // The mixer reads under the lock, so nothing from the play cursor on has been consumed yet.
    const uint32_t cursor = m_voice.Frame() * m_format.blockAlign;
    if (play) {
        *play = cursor;
    }
    if (write) {
        *write = cursor;
    }
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(uint32_t offset) {
    if (offset >= Size()) {
        return DSERR_INVALIDPARAM;
    }
    // Rounds down to a whole frame: offset 10 with 4-byte blocks gives frame 2, byte 8.
    m_voice.SetFrame(offset / m_format.blockAlign);
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(uint32_t* status) const {
    if (!status) {
        return DSERR_INVALIDPARAM;
    }
    *status = 0;
    if (m_voice.IsPlaying()) {
        *status = DSBSTATUS_PLAYING | (m_voice.IsLooping() ? DSBSTATUS_LOOPING : 0);
    }
    return DS_OK;
}

HRESULT SoundBuffer::SetVolume(int32_t hundredthsDb) {
    if (hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax) {
        return DSERR_INVALIDPARAM;
    }
    m_voice.SetVolume(hundredthsDb);
    return DS_OK;
}

HRESULT SoundBuffer::GetVolume(int32_t* hundredthsDb) const {
    if (!hundredthsDb) {
        return DSERR_INVALIDPARAM;
    }
    *hundredthsDb = m_voice.Volume();
    return DS_OK;
}

} // namespace platform
