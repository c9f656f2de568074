// Compressed wave data: Microsoft ADPCM and IMA ADPCM blocks decoded to signed 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wav_file.h"

namespace platform {

constexpr uint16_t WAVE_FORMAT_ADPCM = 0x0002;
constexpr uint16_t WAVE_FORMAT_IMA_ADPCM = 0x0011;

// Whether the format is one of the compressed formats DecodeAdpcm reads.
bool IsAdpcm(const WaveFormat& format);

// Decodes the data chunk of an ADPCM wave into interleaved 16-bit frames with the format's channels and
// rate; pcmFormat describes them. A short last block gives the frames it holds. False, with the reason,
// when the format record or a block header is not one the format allows.
bool DecodeAdpcm(const WaveFormat& format, const uint8_t* data, size_t size, std::vector<int16_t>& pcm,
                 WaveFormat& pcmFormat, std::string& error);

} // namespace platform
