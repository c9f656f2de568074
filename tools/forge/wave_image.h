// RIFF/WAVE images as the game reads them: a PCM format chunk, the data chunk and, to bring the image to an
// exact size, a chunk of zeros that every reader skips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace forge {

struct PcmFormat {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16; // 8 (unsigned) or 16 (signed little-endian)

    uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * bits / 8); }
};

// Bytes of an image around its data: the RIFF header, the format chunk and the data chunk's header.
inline constexpr size_t kWaveHeaderSize = 44;
// The head of the filling chunk.
inline constexpr size_t kFillChunkHead = 8;

// The image of data in format. totalSize 0: just the three chunks (the data's pad byte after an odd
// length). Otherwise the image is exactly totalSize bytes: the data chunk, then a filling chunk of zeros
// named "fill" that takes the rest (its own pad byte left out at the very end, as readers accept); when
// less than a chunk head is left, the data chunk takes the rest as silence instead. Throws ForgeError when
// the data alone does not fit.
std::vector<uint8_t> WaveImage(const PcmFormat& format, const std::vector<uint8_t>& data,
                               size_t totalSize = 0);

// Samples (-1 .. 1, clipped) in the format's sample coding.
void AppendSample(std::vector<uint8_t>& out, const PcmFormat& format, double value);
// The byte pattern of silence.
uint8_t SilenceByte(const PcmFormat& format);

// Appends a 32- or 16-bit little-endian value.
void PutLe32(std::vector<uint8_t>& out, uint32_t v);
void PutLe16(std::vector<uint8_t>& out, uint16_t v);

} // namespace forge
