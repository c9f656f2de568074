// A DirectSound-like secondary buffer: a ring of bytes in one PCM format that the mixer plays from its play
// cursor, once or looping, at its own volume. The owner writes into it through Lock/Unlock, which may hand
// out two regions when the locked range crosses the end of the ring.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mixer.h"
#include "platform/types.h"
#include "platform/wav_file.h"

namespace platform {

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);

constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr uint32_t DSBPLAY_LOOPING = 0x00000001;
constexpr uint32_t DSBSTATUS_PLAYING = 0x00000001;
constexpr uint32_t DSBSTATUS_LOOPING = 0x00000004;

// Sizes a secondary buffer may have.
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

struct DSBUFFERDESC {
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    const WaveFormat* lpwfxFormat = nullptr;
};

class SoundBuffer {
public:
    // Made by Mixer::CreateSoundBuffer, which has checked the format and the size.
    SoundBuffer(Mixer* mixer, const WaveFormat& format, uint32_t bytes);
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Hands out `bytes` bytes from `offset`: the part up to the end of the ring in (ptr1, bytes1) and the
    // part continued from the start in (ptr2, bytes2) (null and 0 when the range does not wrap). The memory
    // holds what the ring holds; what is written there reaches the ring at Unlock.
    HRESULT Lock(uint32_t offset, uint32_t bytes, void** ptr1, uint32_t* bytes1, void** ptr2,
                 uint32_t* bytes2);
    HRESULT Unlock(void* ptr1, uint32_t bytes1, void* ptr2, uint32_t bytes2);

    HRESULT Play(uint32_t flags); // DSBPLAY_LOOPING or 0 (the buffer then stops at its end)
    HRESULT Stop();               // keeps the play cursor where it is
    // The play cursor and the write cursor (the first byte the mixer has not read yet), in bytes.
    HRESULT GetCurrentPosition(uint32_t* play, uint32_t* write) const;
    HRESULT SetCurrentPosition(uint32_t offset);
    HRESULT GetStatus(uint32_t* status) const;
    HRESULT SetVolume(int32_t hundredthsDb); // kVolumeMin .. kVolumeMax, else DSERR_INVALIDPARAM
    HRESULT GetVolume(int32_t* hundredthsDb) const;

    uint32_t Size() const { return static_cast<uint32_t>(m_ring.size()); }
    const WaveFormat& Format() const { return m_format; }

private:
    bool CopyBack(const void* ptr, uint32_t bytes);

    WaveFormat m_format;
    std::vector<uint8_t> m_ring;    // what the mixer plays
    std::vector<uint8_t> m_staging; // what Lock hands out: the ring's image on the main thread
    PcmVoice m_voice;
};

} // namespace platform
